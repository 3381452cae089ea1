/*
 * Sends NF-e web-service requests as SOAP 1.2 posts over libcurl, authenticating with the PKCS#12
 * bytes held in ConexaoSefaz. status, autoriza, consulta and evento only build the request's root
 * element and pass it to chama. chama does the transfer and pulls nfeResultMsg, cStat and xMotivo
 * out of the answer with ElementoXml and CampoXml. Any failure before such an answer leaves
 * respondeu false and explains itself in falha.
 */
#include "Sefaz.h"

#include "Xml.h"

#include <QXmlStreamReader>
#include <curl/curl.h>
#include <mutex>

namespace nfe {

namespace {

// libcurl's write callback: appends each chunk to the QByteArray set as CURLOPT_WRITEDATA and
// returns s*n, since any other count makes libcurl abort the transfer.
size_t junta(char* p, size_t s, size_t n, void* dados)
{
    static_cast<QByteArray*>(dados)->append(p, qsizetype(s * n));
    return s * n;
}

// Strips an XML declaration: the message goes inside the SOAP body.
QByteArray semDeclaracao(QByteArray x)
{
    // A declaration may only open a document, so one left inside nfeDadosMsg would break the
    // envelope: <?xml version="1.0"?> followed by <NFe>... leaves just <NFe>....
    x = x.trimmed();
    if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2).trimmed();
    return x;
}

} // namespace

QString CampoXml(const QByteArray& xml, const QString& nome, const QString& dentroDe)
{
    QXmlStreamReader r(xml);
    // -1 means outside any dentroDe element, otherwise its depth; with an empty dentroDe it starts
    // at 0, which no end element matches since depths there are at least 1, so every element
    // counts as inside.
    int profundidadeDentro = dentroDe.isEmpty() ? 0 : -1;
    int profundidade = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++profundidade;
            // r.name() is the local name, so prefixes do not matter; an element named nome met
            // before any dentroDe is skipped.
            if (profundidadeDentro < 0 && r.name() == dentroDe) profundidadeDentro = profundidade;
            else if (profundidadeDentro >= 0 && r.name() == nome) return r.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (r.isEndElement()) {
            // Leaving the container returns to -1, so a later element named dentroDe can be
            // searched again.
            if (profundidade == profundidadeDentro) profundidadeDentro = -1;
            --profundidade;
        }
    }
    return {};
}

QByteArray ElementoXml(const QByteArray& xml, const QByteArray& nome)
{
    // By position in the bytes, so the element travels exactly as signed.
    qsizetype ini = -1;
    // Tests every '<': end tags give an empty name because it stops at '/', and a prefix before
    // ':' is dropped, so <ns2:nfeResultMsg> matches nfeResultMsg.
    for (qsizetype p = xml.indexOf('<'); p >= 0; p = xml.indexOf('<', p + 1)) {
        qsizetype q = p + 1;
        const qsizetype fimNome = [&] {
            qsizetype e = q;
            while (e < xml.size() && !QByteArrayView(" >/\t\r\n").contains(xml[e])) ++e;
            return e;
        }();
        QByteArray n = xml.mid(q, fimNome - q);
        if (const qsizetype dp = n.indexOf(':'); dp >= 0) n = n.mid(dp + 1);
        if (n == nome) { ini = p; break; }
    }
    if (ini < 0) return {};
    // The closing tag repeats the name as written: for <ns2:nfeResultMsg xmlns=...> fecha is
    // </ns2:nfeResultMsg>, and the first one after the start ends the slice.
    const QByteArray prefixo = [&] {
        const qsizetype e = ini + 1;
        qsizetype f = e;
        while (f < xml.size() && !QByteArrayView(" >/\t\r\n").contains(xml[f])) ++f;
        return xml.mid(e, f - e);
    }();
    const QByteArray fecha = "</" + prefixo + ">";
    const qsizetype fim = xml.indexOf(fecha, ini);
    if (fim < 0) return {};
    return xml.mid(ini, fim + fecha.size() - ini);
}

RespostaSefaz Sefaz::chama(const QString& url, const QString& servico, const QString& operacao, const QByteArray& dados)
{
    // curl_global_init runs once per process, even when several threads arrive at once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    RespostaSefaz r;
    // Other schemes fail here before any connection is made; CURLOPT_PROTOCOLS_STR below also
    // limits libcurl to https.
    if (!url.startsWith(u"https://", Qt::CaseInsensitive)) {
        r.falha = QStringLiteral("Endereço do serviço deve começar com https:// (configuração fiscal).");
        return r;
    }
    // Body namespace and SOAP action both derive from servico: NFeAutorizacao4 with
    // nfeAutorizacaoLote gives an action ending in /wsdl/NFeAutorizacao4/nfeAutorizacaoLote.
    const QByteArray ns = "http://www.portalfiscal.inf.br/nfe/wsdl/" + servico.toLatin1();
    const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
        "<soap12:Body><nfeDadosMsg xmlns=\"" + ns + "\">" + semDeclaracao(dados) +
        "</nfeDadosMsg></soap12:Body></soap12:Envelope>";

    CURL* h = curl_easy_init();
    if (!h) {
        r.falha = QStringLiteral("Não foi possível iniciar a conexão.");
        return r;
    }
    QByteArray resposta;
    const QByteArray u = url.toUtf8();
    const QByteArray senha = c_.senha.toUtf8();
    const QByteArray ca = c_.caminhoCA.toLocal8Bit();
    // CURL_BLOB_COPY makes libcurl copy the bytes when the option is set, so blob need not outlive
    // the setup.
    curl_blob blob{const_cast<char*>(c_.pfx.constData()), size_t(c_.pfx.size()), CURL_BLOB_COPY};
    curl_slist* cab = nullptr;
    cab = curl_slist_append(cab, ("Content-Type: application/soap+xml; charset=utf-8; action=\"" + ns + "/" +
                                  operacao.toLatin1() + "\"").constData());
    curl_easy_setopt(h, CURLOPT_URL, u.constData());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, cab);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, envelope.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(envelope.size()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, junta);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &resposta);
    curl_easy_setopt(h, CURLOPT_SSLCERT_BLOB, &blob);
    curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, "P12");
    curl_easy_setopt(h, CURLOPT_KEYPASSWD, senha.constData());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(c_.tempoLimiteSeg));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    const CURLcode rc = curl_easy_perform(h);
    long http = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &http);
    curl_slist_free_all(cab);
    curl_easy_cleanup(h);
    r.http = int(http);
    if (rc != CURLE_OK) {
        // A time-out gets its own message because the request may have reached the service without
        // an answer coming back.
        r.falha = rc == CURLE_OPERATION_TIMEDOUT
                      ? QStringLiteral("O serviço da SEFAZ não respondeu a tempo.")
                      : QStringLiteral("Falha na comunicação com a SEFAZ: %1.").arg(QString::fromUtf8(curl_easy_strerror(rc)));
        return r;
    }
    // A status other than 200, or a 200 without nfeResultMsg, counts as no answer; r.http keeps
    // the code for the message.
    const QByteArray corpo = ElementoXml(resposta, "nfeResultMsg");
    if (http != 200 || corpo.isEmpty()) {
        r.falha = QStringLiteral("Resposta inesperada da SEFAZ (HTTP %1).").arg(http);
        return r;
    }
    r.respondeu = true;
    r.corpo = corpo;
    // CampoXml takes the first cStat and xMotivo in document order, the outer answer's; a nested
    // one, such as a protocol's, has to be read from corpo with dentroDe.
    r.cStat = CampoXml(corpo, QStringLiteral("cStat")).toInt();
    r.xMotivo = CampoXml(corpo, QStringLiteral("xMotivo"));
    return r;
}

RespostaSefaz Sefaz::status(const QString& url, int tpAmb, int cUF)
{
    const QByteArray m = "<consStatServ versao=\"4.00\" xmlns=\"" + QByteArray(kNamespaceNFe) + "\"><tpAmb>" +
                         QByteArray::number(tpAmb) + "</tpAmb><cUF>" + QByteArray::number(cUF) +
                         "</cUF><xServ>STATUS</xServ></consStatServ>";
    return chama(url, QStringLiteral("NFeStatusServico4"), QStringLiteral("nfeStatusServicoNF"), m);
}

RespostaSefaz Sefaz::autoriza(const QString& url, const QByteArray& nfeAssinada, qint64 idLote)
{
    const QByteArray m = "<enviNFe versao=\"4.00\" xmlns=\"" + QByteArray(kNamespaceNFe) + "\"><idLote>" +
                         QByteArray::number(idLote) + "</idLote><indSinc>1</indSinc>" + semDeclaracao(nfeAssinada) +
                         "</enviNFe>";
    return chama(url, QStringLiteral("NFeAutorizacao4"), QStringLiteral("nfeAutorizacaoLote"), m);
}

RespostaSefaz Sefaz::consulta(const QString& url, int tpAmb, const QString& chave)
{
    const QByteArray m = "<consSitNFe versao=\"4.00\" xmlns=\"" + QByteArray(kNamespaceNFe) + "\"><tpAmb>" +
                         QByteArray::number(tpAmb) + "</tpAmb><xServ>CONSULTAR</xServ><chNFe>" + chave.toLatin1() +
                         "</chNFe></consSitNFe>";
    return chama(url, QStringLiteral("NFeConsultaProtocolo4"), QStringLiteral("nfeConsultaNF"), m);
}

RespostaSefaz Sefaz::evento(const QString& url, const QByteArray& eventoAssinado, qint64 idLote)
{
    const QByteArray m = "<envEvento versao=\"1.00\" xmlns=\"" + QByteArray(kNamespaceNFe) + "\"><idLote>" +
                         QByteArray::number(idLote) + "</idLote>" + semDeclaracao(eventoAssinado) + "</envEvento>";
    return chama(url, QStringLiteral("NFeRecepcaoEvento4"), QStringLiteral("nfeRecepcaoEvento"), m);
}

} // namespace nfe
