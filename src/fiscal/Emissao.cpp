/*
 * Takes an order's NF-e from data to a recorded outcome. emite loads the document, checks it on a
 * trial number through Confere, reserves a number, builds, signs and schema-checks the XML, marks
 * it sent and hands it to envia. envia and consulta both pass any protNFe answer to
 * registraProtocolo, which writes the nfeProc file and records authorized, denied or rejected in
 * the store. A reservation still "em processamento" is settled by consulta, and the stored XML is
 * resent rather than a new document being built.
 */
#include "Emissao.h"

#include "Calculo.h"
#include "Chave.h"
#include "Esquema.h"
#include "Xml.h"

#include <QDir>
#include <QSaveFile>

namespace nfe {

namespace {
using Estado = ResultadoEmissao::Estado;

// Authorized (100), authorized late (150); denied (110, 301, 302, 303).
bool autorizado(int c) { return c == 100 || c == 150; }
bool denegado(int c) { return c == 110 || c == 301 || c == 302 || c == 303; }
} // namespace

Emissao::Emissao(Db& db, ConfiguracaoFiscal cfg, std::shared_ptr<Certificado> cert, Sefaz& sefaz, QString pastaNFe)
    : db_(db), store_(db), cfg_(std::move(cfg)), cert_(std::move(cert)), sefaz_(sefaz), pastaNFe_(std::move(pastaNFe))
{
}

ResultadoEmissao Emissao::emite(int numped)
{
    ResultadoEmissao r;
    Documento d;
    try {
        d = store_.documentoDoPedido(numped, cfg_);
    } catch (const std::runtime_error& e) {
        r.erros << QString::fromUtf8(e.what());
        return r;
    }
    // The rules first, on a trial number: a document that cannot be sent
    // takes no number and writes nothing.
    r.erros = Confere(d);
    if (!r.erros.isEmpty()) return r;
    // Calcula runs here on the unnumbered document and again further on, once nNF, dhEmi and cNF
    // are set, so that chave, which Calcula fills, reflects them.
    Calcula(d);
    Reserva res;
    try {
        res = store_.reservaNumero(d.codfilial, cfg_.serie, cfg_.ambiente, numped, d.dest.codcli, d.dest.xNome);
    } catch (const std::runtime_error& e) {
        r.erros << QString::fromUtf8(e.what());
        return r;
    }
    r.id = res.id;
    r.numero = res.numero;

    // The freshly loaded document is set aside here. A query that got no answer keeps cStat 0 and
    // is returned as it is; only 217 in processing leads to a resend.
    if (res.situacao == u"em processamento") {
        // Sent before without an answer: ask first; send the very same
        // document again only when the authority says it never got it.
        r = consulta(res.id);
        if (r.estado != Estado::EmProcessamento || r.cStat != 217) return r;
        // Reaching this point means consulta found the record with a key, so the record is
        // present.
        const auto doc = store_.documento(res.id);
        return envia(res.id, res.numero, doc->chave, doc->xml.toUtf8());
    }

    d.nNF = res.numero;
    d.dhEmi = agora();
    // Outside tests, cNF is left empty here.
    d.cNF = cnfFixo ? cnfFixo() : QString();
    Calcula(d);
    r.chave = d.chave;
    // From here on a failure returns with a number already reserved, but nothing marked as sent.
    r.erros = Regras(d);
    if (!r.erros.isEmpty()) return r;

    QString erro;
    const QByteArray assinado = Assina(MontaXml(d), "infNFe", *cert_, &erro);
    if (assinado.isEmpty()) {
        r.erros << erro;
        return r;
    }
    // nItem in the XML counts from 1, so item n is itens[n - 1].
    r.erros = ValidaEsquema(assinado, QStringLiteral("nfe_v4.00.xsd"), [&](int n) {
        const Item& i = d.itens[size_t(n - 1)];
        return QStringLiteral("Produto %1 (%2)").arg(i.codprod).arg(i.xProd);
    });
    if (!r.erros.isEmpty()) return r;

    // Recording the key and the signed XML before sending lets a send that got no answer be
    // settled later by consulta, which resends exactly this XML.
    store_.marcaEnviado(res.id, d.chave, assinado, d.dhEmi, d.tot.vNF);
    return envia(res.id, res.numero, d.chave, assinado);
}

QStringList Emissao::Confere(const Documento& d) const
{
    // A copy with nNF 1, the current time and a fixed cNF lets Calcula and Regras run without
    // taking a number; the caller's document stays untouched.
    Documento prova = d;
    prova.nNF = 1;
    prova.dhEmi = agora();
    prova.cNF = QStringLiteral("10000001");
    Calcula(prova);
    QStringList erros = Regras(prova);
    // The alphanumeric CNPJ passes its check digits; the schemas say whether
    // the authority takes it yet. Said here plainly, not as a schema error.
    const auto cnpjRecusado = [](const QString& cnpj) { return !cnpj.isEmpty() && !EsquemaAceitaCnpj(cnpj); };
    if (cnpjRecusado(prova.dest.CNPJ))
        erros << QStringLiteral("Cliente %1 (%2): CNPJ alfanumérico %3 ainda não é aceito pelos esquemas oficiais do leiaute 4.00 "
                                "instalados (exigem 14 dígitos). A NF-e deste cliente só poderá ser emitida quando a SEFAZ "
                                "publicar os esquemas novos e eles forem instalados.")
                     .arg(prova.dest.codcli).arg(prova.dest.xNome.trimmed(), prova.dest.CNPJ);
    if (cnpjRecusado(prova.emitente.CNPJ))
        erros << QStringLiteral("Empresa: CNPJ alfanumérico %1 ainda não é aceito pelos esquemas oficiais do leiaute 4.00 instalados.")
                     .arg(prova.emitente.CNPJ);
    return erros;
}

ResultadoEmissao Emissao::envia(int id, int numero, const QString& chave, const QByteArray& assinado)
{
    ResultadoEmissao r;
    r.id = id;
    r.numero = numero;
    r.chave = chave;
    const RespostaSefaz resp = sefaz_.autoriza(url(cfg_.wsAutorizacao), assinado, id);
    // With no answer, the store is left as marked sent, so the next emite or consulta asks before
    // sending again.
    if (!resp.respondeu) {
        r.estado = Estado::EmProcessamento;
        r.erros << resp.falha + QStringLiteral(" A nota fica em processamento; consulte-a antes de emitir de novo.");
        return r;
    }
    // 104 carries the per-document protocol in the body; registraProtocolo reads it from protNFe.
    if (resp.cStat == 104) return registraProtocolo(id, chave, assinado, resp.corpo);
    r.cStat = resp.cStat;
    r.xMotivo = resp.xMotivo;
    if (resp.cStat == 103 || resp.cStat == 105) {
        // Taken for asynchronous processing: the query by key settles it.
        r.estado = Estado::EmProcessamento;
        return r;
    }
    // Any other cStat is the authority refusing the sending as a whole.
    store_.marcaResultado(id, QStringLiteral("rejeitado"), resp.cStat, resp.xMotivo);
    r.estado = Estado::Rejeitado;
    return r;
}

ResultadoEmissao Emissao::registraProtocolo(int id, const QString& chave, const QByteArray& assinado, const QByteArray& resposta)
{
    ResultadoEmissao r;
    r.id = id;
    r.chave = chave;
    const QByteArray prot = ElementoXml(resposta, "protNFe");
    // cStat, xMotivo and nProt are read from infProt inside protNFe, not from the envelope.
    r.cStat = CampoXml(prot, QStringLiteral("cStat"), QStringLiteral("infProt")).toInt();
    r.xMotivo = CampoXml(prot, QStringLiteral("xMotivo"), QStringLiteral("infProt"));
    r.protocolo = CampoXml(prot, QStringLiteral("nProt"), QStringLiteral("infProt"));
    const auto doc = store_.documento(id);
    r.numero = doc ? doc->numero : 0;
    // Duplicity: the authority already has this very key (an earlier answer
    // was lost); its query gives the protocol.
    if (r.cStat == 204) return consulta(id);
    // Without protNFe, the envelope's own cStat and xMotivo are the answer.
    if (prot.isEmpty()) {
        r.cStat = CampoXml(resposta, QStringLiteral("cStat")).toInt();
        r.xMotivo = CampoXml(resposta, QStringLiteral("xMotivo"));
        store_.marcaResultado(id, QStringLiteral("rejeitado"), r.cStat, r.xMotivo);
        r.estado = Estado::Rejeitado;
        return r;
    }
    if (autorizado(r.cStat)) {
        QByteArray nfe = assinado;
        // The signed XML's declaration is cut so it can be embedded in nfeProc; "<?xml
        // version=\"1.0\"?><NFe…" keeps everything from "<NFe".
        if (nfe.startsWith("<?xml")) nfe = nfe.mid(nfe.indexOf("?>") + 2);
        const QByteArray proc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" xmlns=\"" +
                                QByteArray(kNamespaceNFe) + "\">" + nfe + prot + "</nfeProc>";
        // An unparsable dhRecbto falls back to the current time when recording.
        const QDateTime dh = QDateTime::fromString(CampoXml(prot, QStringLiteral("dhRecbto")), Qt::ISODate);
        // The file first: a document recorded as authorized always has it.
        QDir().mkpath(pastaNFe_);
        r.arquivo = QDir(pastaNFe_).filePath(SoCaracteresId(chave) + QStringLiteral("-procNFe.xml"));
        // QSaveFile writes to a temporary file and only replaces the target on commit, so a
        // half-written nfeProc never takes the final name.
        QSaveFile f(r.arquivo);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(proc);
            f.commit();
        }
        store_.marcaAutorizado(id, r.cStat, r.xMotivo, r.protocolo, dh.isValid() ? dh : QDateTime::currentDateTime(),
                               proc, ResumoDoXml(assinado));
        r.estado = Estado::Autorizado;
    } else if (denegado(r.cStat)) {
        store_.marcaResultado(id, QStringLiteral("denegado"), r.cStat, r.xMotivo);
        r.estado = Estado::Rejeitado;
    } else {
        store_.marcaResultado(id, QStringLiteral("rejeitado"), r.cStat, r.xMotivo);
        r.estado = Estado::Rejeitado;
    }
    return r;
}

ResultadoEmissao Emissao::consulta(int idDocumento)
{
    ResultadoEmissao r;
    r.id = idDocumento;
    const auto doc = store_.documento(idDocumento);
    if (!doc || doc->chave.isEmpty()) {
        r.erros << QStringLiteral("Documento sem chave: ainda não foi enviado.");
        return r;
    }
    r.numero = doc->numero;
    r.chave = doc->chave;
    // A document already authorized locally is answered from the store without asking the
    // authority.
    if (doc->situacao == u"autorizado") {
        r.estado = Estado::Autorizado;
        r.cStat = doc->cstat;
        r.xMotivo = doc->xmotivo;
        r.protocolo = doc->protocolo;
        return r;
    }
    const RespostaSefaz resp = sefaz_.consulta(url(cfg_.wsConsulta), cfg_.ambiente, doc->chave);
    // The state stays in processing unless the answer carries a protocol.
    r.estado = Estado::EmProcessamento;
    if (!resp.respondeu) {
        r.erros << resp.falha;
        return r;
    }
    r.cStat = resp.cStat;
    r.xMotivo = resp.xMotivo;
    // The stored XML, not a rebuilt one, goes into the nfeProc.
    if (!ElementoXml(resp.corpo, "protNFe").isEmpty())
        return registraProtocolo(idDocumento, doc->chave, doc->xml.toUtf8(), resp.corpo);
    // 217: the authority has no such document; it may be sent again as it is.
    return r;
}

} // namespace nfe
