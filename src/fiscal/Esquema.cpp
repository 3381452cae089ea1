/*
 * Validates NF-e XML against the installed XSD files with libxml2 and turns each error into a
 * Portuguese message naming the field and the part of the note. PastaEsquemas finds the schema
 * folder, esquema parses each XSD once and caches it under a mutex, and ValidaEsquema collects
 * errors through erroEstruturado into a Coleta. EsquemaAceitaCnpj reads the TCnpj pattern from the
 * same folder once per run.
 */
#include "Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QStandardPaths>
#include <mutex>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#ifndef TRESSOLAS_NFE_SCHEMAS_DEFAULT
// An empty default is skipped by the folder search.
#define TRESSOLAS_NFE_SCHEMAS_DEFAULT ""
#endif

namespace nfe {

QString PastaEsquemas()
{
    // Searched in order: environment variable, system folder, user cache, build default; the first
    // holding nfe_v4.00.xsd wins, and none gives an empty string.
    QStringList candidatas;
    const QString env = qEnvironmentVariable("TRESSOLAS_NFE_SCHEMAS");
    if (!env.isEmpty()) candidatas << env;
    candidatas << QStringLiteral("/usr/share/tressolas/nfe-schemas")
               << QDir::homePath() + QStringLiteral("/.cache/tressolas/nfe-schemas/1.1.7")
               << QString::fromUtf8(TRESSOLAS_NFE_SCHEMAS_DEFAULT);
    for (const QString& c : candidatas)
        if (!c.isEmpty() && QFileInfo::exists(c + QStringLiteral("/nfe_v4.00.xsd"))) return c;
    return {};
}

namespace {

// Parsed schemas are kept for the run: parsing the NF-e's takes longer than
// validating a document. libxml2's validation contexts are per call.
struct Esquemas {
    std::mutex m;
    QHash<QString, xmlSchemaPtr> porArquivo;
};
Esquemas& cache()
{
    static Esquemas e;
    return e;
}

xmlSchemaPtr esquema(const QString& caminho)
{
    auto& c = cache();
    // The lock also covers parsing, so two threads cannot parse the same file at once. A failed
    // parse is not cached and is tried again on the next call.
    std::lock_guard lock(c.m);
    if (auto it = c.porArquivo.find(caminho); it != c.porArquivo.end()) return it.value();
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(QFile::encodeName(caminho).constData());
    // Parser messages are discarded; a failure shows only as a null schema.
    xmlSchemaSetParserStructuredErrors(pc, [](void*, xmlErrorPtr) {}, nullptr);
    xmlSchemaPtr s = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    if (s) c.porArquivo.insert(caminho, s);
    return s;
}

struct Coleta {
    QStringList erros;
    // Points at the caller's function, so a Coleta is valid only during its ValidaEsquema call.
    const std::function<QString(int)>* nomeDoItem;
};

QString ondeEsta(xmlNodePtr no, const std::function<QString(int)>* nomeDoItem)
{
    // Climbs element ancestors up to the document node; the first recognised one names the
    // section, e.g. an error under det nItem="3" gives "item 3 — " plus the caller's product name.
    for (xmlNodePtr n = no; n && n->type == XML_ELEMENT_NODE; n = n->parent) {
        const QByteArray nome(reinterpret_cast<const char*>(n->name));
        if (nome == "det") {
            xmlChar* item = xmlGetProp(n, BAD_CAST "nItem");
            const int k = item ? atoi(reinterpret_cast<const char*>(item)) : 0;
            xmlFree(item);
            QString r = QStringLiteral("item %1").arg(k);
            if (nomeDoItem && *nomeDoItem) r += QStringLiteral(" — ") + (*nomeDoItem)(k);
            return r;
        }
        if (nome == "emit") return QStringLiteral("emitente (cadastro da empresa)");
        if (nome == "dest") return QStringLiteral("destinatário (cadastro do cliente)");
        if (nome == "ide") return QStringLiteral("identificação da nota");
        if (nome == "total") return QStringLiteral("totais");
        if (nome == "pag") return QStringLiteral("pagamento do pedido");
        if (nome == "transp") return QStringLiteral("transporte");
        if (nome == "infAdic") return QStringLiteral("informações adicionais");
    }
    return QStringLiteral("documento");
}

void erroEstruturado(void* dados, xmlErrorPtr e)
{
    auto* c = static_cast<Coleta*>(dados);
    if (!e) return;
    xmlNodePtr no = static_cast<xmlNodePtr>(e->node);
    const QString campo = no && no->name ? QString::fromUtf8(reinterpret_cast<const char*>(no->name)) : QString();
    const QString msg = QString::fromUtf8(e->message ? e->message : "").trimmed();
    // Takes the quoted value from libxml2's message, e.g. "value 'AB1'" gives AB1; with no match
    // the text shows empty quotes.
    static const QRegularExpression reValor(QStringLiteral("value '([^']*)'"));
    const auto m = reValor.match(msg);
    QString texto;
    if (msg.contains(u"is not accepted by the pattern") || msg.contains(u"is not an element of the set")
        || msg.contains(u"length") || msg.contains(u"not a valid value"))
        texto = QStringLiteral("valor \"%1\" fora do formato do leiaute").arg(m.hasMatch() ? m.captured(1) : QString());
    else if (msg.contains(u"Missing child element"))
        texto = QStringLiteral("falta um campo obrigatório");
    else if (msg.contains(u"This element is not expected"))
        texto = QStringLiteral("campo fora de ordem ou não previsto");
    else
        texto = QStringLiteral("não aceito pelo esquema");
    // libxml2's own message is kept in brackets after the plain-language text.
    c->erros << QStringLiteral("Campo %1 (%2): %3. [%4]").arg(campo, ondeEsta(no, c->nomeDoItem), texto, msg);
}

} // namespace

QStringList ValidaEsquema(const QByteArray& xml, const QString& arquivoXsd,
                          const std::function<QString(int)>& nomeDoItem)
{
    const QString pasta = PastaEsquemas();
    if (pasta.isEmpty())
        return {QStringLiteral("Esquemas da NF-e não instalados (scripts/nfe-schemas); nada foi enviado.")};
    xmlSchemaPtr s = esquema(pasta + u'/' + arquivoXsd);
    if (!s) return {QStringLiteral("Esquema %1 não pôde ser lido em %2.").arg(arquivoXsd, pasta)};

    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "nfe.xml", nullptr, XML_PARSE_NONET);
    if (!doc) return {QStringLiteral("XML mal formado.")};
    Coleta c{{}, &nomeDoItem};
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s);
    xmlSchemaSetValidStructuredErrors(vc, erroEstruturado, &c);
    const int r = xmlSchemaValidateDoc(vc, doc);
    xmlSchemaFreeValidCtxt(vc);
    xmlFreeDoc(doc);
    // A failed validation that reported no error through the callback still yields one message.
    if (r != 0 && c.erros.isEmpty()) c.erros << QStringLiteral("XML não aceito pelo esquema %1.").arg(arquivoXsd);
    return c.erros;
}

bool EsquemaAceitaCnpj(const QString& cnpj)
{
    // Read once per process, from the first pattern inside the simpleType named TCnpj; an
    // unreadable file gives an empty pattern.
    static const QString padrao = [] {
        QFile f(PastaEsquemas() + QStringLiteral("/tiposBasico_v4.00.xsd"));
        if (!f.open(QIODevice::ReadOnly)) return QString();
        QXmlStreamReader x(&f);
        bool noTipo = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"simpleType")
                noTipo = x.attributes().value(QLatin1String("name")) == u"TCnpj";
            else if (noTipo && x.isStartElement() && x.name() == u"pattern")
                return x.attributes().value(QLatin1String("value")).toString();
            else if (x.isEndElement() && x.name() == u"simpleType")
                noTipo = false;
        }
        return QString();
    }();
    // Without the schema the validation itself refuses the document.
    if (padrao.isEmpty()) return true;
    // anchoredPattern requires the whole CNPJ to match, as an XSD pattern does.
    return QRegularExpression(QRegularExpression::anchoredPattern(padrao)).match(cnpj).hasMatch();
}

} // namespace nfe
