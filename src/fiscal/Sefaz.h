#pragma once
// The tax authority's NF-e web services (layout 4.00): SOAP 1.2 over HTTPS,
// the A1 certificate as the client certificate (libcurl). Each call answers
// what came back, or that nothing did (time-out, connection lost): the
// caller must then treat the request as possibly received.

#include <QByteArray>
#include <QString>

namespace nfe {

struct RespostaSefaz {
    bool respondeu = false;     // an HTTP answer with a SOAP body arrived
    QString falha;              // why not, in Portuguese (no secrets)
    int http = 0;
    QByteArray corpo;           // the message inside nfeResultMsg
    int cStat = 0;
    QString xMotivo;
};

struct ConexaoSefaz {
    QByteArray pfx;             // the A1 file's bytes
    QString senha;              // its password (memory only)
    QString caminhoCA;          // CA bundle that signs the authority's servers (empty: the system's)
    int tempoLimiteSeg = 30;
};

class Sefaz {
public:
    explicit Sefaz(ConexaoSefaz c) : c_(std::move(c)) {}

    RespostaSefaz status(const QString& url, int tpAmb, int cUF);
    // Synchronous authorization of one signed NFe (indSinc 1).
    RespostaSefaz autoriza(const QString& url, const QByteArray& nfeAssinada, qint64 idLote);
    RespostaSefaz consulta(const QString& url, int tpAmb, const QString& chave);
    // envEvento with one signed <evento>.
    RespostaSefaz evento(const QString& url, const QByteArray& eventoAssinado, qint64 idLote);

    // One SOAP 1.2 call: `servico` is the WSDL's service name
    // ("NFeAutorizacao4"), `operacao` its operation ("nfeAutorizacaoLote").
    RespostaSefaz chama(const QString& url, const QString& servico, const QString& operacao, const QByteArray& dados);

private:
    ConexaoSefaz c_;
};

// The text of the first element named `nome` inside the first element named
// `dentroDe` (or anywhere when empty); namespace prefixes are ignored.
QString CampoXml(const QByteArray& xml, const QString& nome, const QString& dentroDe = {});
// The first element named `nome`, as it came (bytes kept, for nfeProc).
QByteArray ElementoXml(const QByteArray& xml, const QByteArray& nome);

} // namespace nfe
