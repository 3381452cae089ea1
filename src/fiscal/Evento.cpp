/*
 * Builds, checks, sends and records the events of an authorized NF-e: the cancellation and the
 * correction letter. Both public calls funnel into envia. It loads the document through
 * FiscalStore, applies RegraEvento, builds the unsigned <evento> with MontaEvento, signs infEvento
 * and wraps it in envEvento. It then validates that against the schema for the type, stores a
 * pending row before calling Sefaz, and finally marks that row with the answer. The clock is the
 * agora member, so both the 24-hour deadline and the event time can be set from outside.
 */
#include "Evento.h"

#include "Calculo.h"
#include "Chave.h"
#include "Esquema.h"
#include "Xml.h"

#include <QXmlStreamWriter>

namespace nfe {

namespace {
// Fixed text written verbatim into xCondUso of every event that is not a cancellation.
const QString kCondicaoUso = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 "
    "e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.");
} // namespace

QByteArray MontaEvento(const DadosEvento& e)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // The sequence is padded to two digits. For example, tipo 110111 and sequencia 3 give
    // "ID110111" + chave + "03".
    const QString id = QStringLiteral("ID%1%2%3").arg(e.tipo).arg(e.chave).arg(e.sequencia, 2, 10, QChar('0'));
    w.writeStartElement(QStringLiteral("evento"));
    // Declared on <evento> only; the children are written without a namespace and inherit it.
    w.writeDefaultNamespace(QString::fromLatin1(kNamespaceNFe));
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("1.00"));
    w.writeStartElement(QStringLiteral("infEvento"));
    w.writeAttribute(QStringLiteral("Id"), id);
    // cOrgao is the first two characters of the access key.
    w.writeTextElement(QStringLiteral("cOrgao"), e.chave.left(2));
    w.writeTextElement(QStringLiteral("tpAmb"), QString::number(e.tpAmb));
    w.writeTextElement(QStringLiteral("CNPJ"), SoCaracteresId(e.cnpj));
    w.writeTextElement(QStringLiteral("chNFe"), e.chave);
    w.writeTextElement(QStringLiteral("dhEvento"), DataHoraNFe(e.dhEvento));
    w.writeTextElement(QStringLiteral("tpEvento"), QString::number(e.tipo));
    w.writeTextElement(QStringLiteral("nSeqEvento"), QString::number(e.sequencia));
    w.writeTextElement(QStringLiteral("verEvento"), QStringLiteral("1.00"));
    w.writeStartElement(QStringLiteral("detEvento"));
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("1.00"));
    // Any tipo other than kCancelamento gets the correction-letter body. Both texts are
    // simplified(), the same form whose length RegraEvento counted.
    if (e.tipo == kCancelamento) {
        w.writeTextElement(QStringLiteral("descEvento"), QStringLiteral("Cancelamento"));
        w.writeTextElement(QStringLiteral("nProt"), e.nProt);
        w.writeTextElement(QStringLiteral("xJust"), e.texto.simplified());
    } else {
        w.writeTextElement(QStringLiteral("descEvento"), QStringLiteral("Carta de Correcao"));
        w.writeTextElement(QStringLiteral("xCorrecao"), e.texto.simplified());
        w.writeTextElement(QStringLiteral("xCondUso"), kCondicaoUso);
    }
    // Closes detEvento, infEvento and evento. No start or end document is written, so there is no
    // XML declaration and the bytes can be embedded inside envEvento.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    return out;
}

// Lengths are counted after simplified(), so doubled or edge spaces don't count: "  erro  no  nome
// " becomes 12 characters and is refused. The deadline applies only to cancellations with a valid
// authorization time. Exactly 24 h (86400 s) is still accepted. The correction letter has no
// deadline.
QString RegraEvento(int tipo, const QString& texto, const QDateTime& autorizadaEm, const QDateTime& agora)
{
    const int n = int(texto.simplified().size());
    if (tipo == kCancelamento) {
        if (n < 15 || n > 255) return QStringLiteral("A justificativa do cancelamento deve ter de 15 a 255 caracteres.");
        if (autorizadaEm.isValid() && autorizadaEm.secsTo(agora) > 24 * 3600)
            return QStringLiteral("Prazo de cancelamento (24 horas após a autorização) encerrado.");
        return {};
    }
    if (n < 15 || n > 1000) return QStringLiteral("O texto da carta de correção deve ter de 15 a 1000 caracteres.");
    return {};
}

Eventos::Eventos(Db& db, ConfiguracaoFiscal cfg, std::shared_ptr<Certificado> cert, Sefaz& sefaz)
    : db_(db), store_(db), cfg_(std::move(cfg)), cert_(std::move(cert)), sefaz_(sefaz)
{
}

ResultadoEvento Eventos::cancela(int idDocumento, const QString& justificativa)
{
    return envia(idDocumento, kCancelamento, justificativa);
}

ResultadoEvento Eventos::corrige(int idDocumento, const QString& correcao)
{
    return envia(idDocumento, kCartaCorrecao, correcao);
}

ResultadoEvento Eventos::envia(int idDocumento, int tipo, const QString& texto)
{
    ResultadoEvento r;
    const auto doc = store_.documento(idDocumento);
    // A missing document, or any situation other than "autorizado" (cancelled included), gets no
    // event.
    if (!doc || doc->situacao != u"autorizado") {
        r.erros << QStringLiteral("Somente uma NF-e autorizada recebe cancelamento ou carta de correção.");
        return r;
    }
    const QString regra = RegraEvento(tipo, texto, doc->dtautorizacao, agora());
    if (!regra.isEmpty()) {
        r.erros << regra;
        return r;
    }
    DadosEvento e;
    e.tipo = tipo;
    // One past the highest registered sequence of this type. A rejected or unanswered attempt
    // therefore reuses its number, and novoEvento replaces its row.
    e.sequencia = store_.proximaSequenciaEvento(idDocumento, tipo);
    e.tpAmb = doc->ambiente;
    e.chave = doc->chave;
    // The 14 characters starting at position 6 of the access key.
    e.cnpj = e.chave.mid(6, 14);
    e.nProt = doc->protocolo;
    e.texto = texto;
    e.dhEvento = agora();
    QString erro;
    // An empty result means the signature failed, and erro holds the reason.
    const QByteArray assinado = Assina(MontaEvento(e), "infEvento", *cert_, &erro);
    if (assinado.isEmpty()) {
        r.erros << erro;
        return r;
    }
    // The signed bytes are spliced in as they are rather than re-serialized, so the signed content
    // is not altered. idLote is the document id.
    const QByteArray env = "<envEvento versao=\"1.00\" xmlns=\"" + QByteArray(kNamespaceNFe) + "\"><idLote>" +
                           QByteArray::number(idDocumento) + "</idLote>" + assinado + "</envEvento>";
    // Schema errors return before anything is stored or sent.
    r.erros = ValidaEsquema(env, tipo == kCancelamento ? QStringLiteral("envEventoCancNFe_v1.00.xsd")
                                                       : QStringLiteral("envCCe_v1.00.xsd"));
    if (!r.erros.isEmpty()) return r;
    // Stored as pending before sending, so an attempt that gets no answer stays recorded under its
    // sequence.
    const int idEvento = store_.novoEvento(idDocumento, tipo, e.sequencia, e.dhEvento, e.texto, assinado);
    // Index 1 (the ws_evento_p column) when the configuration's ambiente is 1, else 0
    // (ws_evento_h). The endpoint follows cfg_, while tpAmb in the XML follows the document.
    const RespostaSefaz resp = sefaz_.evento(cfg_.wsEvento[cfg_.ambiente == 1 ? 1 : 0], assinado, idEvento);
    // No marcaEvento here: the row stays 'pendente' until a retry with the same sequence replaces
    // it.
    if (!resp.respondeu) {
        r.erros << resp.falha + QStringLiteral(" O evento fica pendente: repita-o.");
        return r;
    }
    const QByteArray ret = ElementoXml(resp.corpo, "retEvento");
    r.cStat = CampoXml(ret, QStringLiteral("cStat")).toInt();
    r.xMotivo = CampoXml(ret, QStringLiteral("xMotivo"));
    r.protocolo = CampoXml(ret, QStringLiteral("nProt"));
    // 135 registered and linked; 136 registered without link; 155 cancelled late.
    r.registrado = r.cStat == 135 || r.cStat == 136 || r.cStat == 155;
    // The stored proc pairs the signed event with retEvento only when registered; otherwise an
    // empty proc is recorded.
    const QByteArray proc = r.registrado ? "<procEventoNFe versao=\"1.00\" xmlns=\"" + QByteArray(kNamespaceNFe) + "\">" +
                                               assinado + ret + "</procEventoNFe>"
                                         : QByteArray();
    // Records the answer and, for a registered cancellation, cancels the document and its nfsaidas
    // row in the same transaction.
    store_.marcaEvento(idEvento, idDocumento, tipo, r.registrado, r.cStat, r.xMotivo, r.protocolo, proc, e.dhEvento);
    return r;
}

} // namespace nfe
