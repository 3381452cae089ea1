#pragma once
// Issuing an order's NF-e from start to end: number, document, rules,
// signature, schema, sending, and recording what the authority answered.
// A document that was sent and got no answer stays "em processamento" and
// is settled by a query by its key before anything is sent again: one order,
// one number.

#include "Certificado.h"
#include "FiscalStore.h"
#include "Sefaz.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace nfe {

struct ResultadoEmissao {
    enum class Estado { Autorizado, Rejeitado, EmProcessamento, Invalido };
    Estado estado = Estado::Invalido;
    int id = 0;              // nfe_documento
    int numero = 0;
    QString chave;
    int cStat = 0;
    QString xMotivo;
    QString protocolo;
    QStringList erros;       // rules and schema, in Portuguese; or the communication failure
    QString arquivo;         // <root>/bkp/NFe/<chave>-procNFe.xml when authorized
};

class Emissao {
public:
    // `pastaNFe`: where the nfeProc files go (<root>/bkp/NFe).
    Emissao(Db& db, ConfiguracaoFiscal cfg, std::shared_ptr<Certificado> cert, Sefaz& sefaz, QString pastaNFe);

    // For tests: fixed cNF and emission time instead of random and now.
    std::function<QString()> cnfFixo;
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };

    ResultadoEmissao emite(int numped);
    // What stops the order's document from being sent (rules, and what the
    // installed schemas refuse), before any number is taken.
    QStringList Confere(const Documento& d) const;
    // Settles a document by asking the authority about its key.
    ResultadoEmissao consulta(int idDocumento);

private:
    ResultadoEmissao envia(int id, int numero, const QString& chave, const QByteArray& assinado);
    ResultadoEmissao registraProtocolo(int id, const QString& chave, const QByteArray& assinado, const QByteArray& resposta);
    QString url(const QString (&ws)[2]) const { return ws[cfg_.ambiente == 1 ? 1 : 0]; }

    Db& db_;
    FiscalStore store_;
    ConfiguracaoFiscal cfg_;
    std::shared_ptr<Certificado> cert_;
    Sefaz& sefaz_;
    QString pastaNFe_;
};

} // namespace nfe
