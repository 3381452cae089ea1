#pragma once
// Events of an authorized NF-e: cancellation (110111, a justification of at
// least 15 characters, within 24 hours of the authorization) and the
// correction letter (110110, CC-e). Each is signed, checked against its
// published schema, sent, and stored with the authority's answer; a
// cancellation marks the document and its nfsaidas row cancelled.

#include "Certificado.h"
#include "FiscalStore.h"
#include "Sefaz.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

namespace nfe {

inline constexpr int kCancelamento = 110111;
inline constexpr int kCartaCorrecao = 110110;

struct DadosEvento {
    int tipo = kCancelamento;
    int sequencia = 1;
    int tpAmb = 2;
    QString chave, cnpj, nProt, texto;
    QDateTime dhEvento;
};

// The <evento> element, unsigned.
QByteArray MontaEvento(const DadosEvento& e);
// What is wrong with the request, in Portuguese; empty when it may be sent.
QString RegraEvento(int tipo, const QString& texto, const QDateTime& autorizadaEm, const QDateTime& agora);

struct ResultadoEvento {
    bool registrado = false;
    int cStat = 0;
    QString xMotivo, protocolo;
    QStringList erros;
};

class Eventos {
public:
    Eventos(Db& db, ConfiguracaoFiscal cfg, std::shared_ptr<Certificado> cert, Sefaz& sefaz);
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };

    ResultadoEvento cancela(int idDocumento, const QString& justificativa);
    ResultadoEvento corrige(int idDocumento, const QString& correcao);

private:
    ResultadoEvento envia(int idDocumento, int tipo, const QString& texto);
    Db& db_;
    FiscalStore store_;
    ConfiguracaoFiscal cfg_;
    std::shared_ptr<Certificado> cert_;
    Sefaz& sefaz_;
};

} // namespace nfe
