/*
 * Looks up a CNPJ in an HTTP JSON service and turns the answer into a DadosCnpj or a message for
 * the user. consultar validates the number, fills it into the configured URL, performs one
 * blocking libcurl request whose body juntar collects under a size cap, maps the status code to a
 * message and hands a 200 body to lerResposta. lerResposta is static and can read any JSON text on
 * its own.
 */
#include "CnpjClient.h"

#include "Settings.h"
#include "TaxId.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>

namespace {
const QString kNaoExiste = QStringLiteral(
    "Não existe no Cadastro de Pessoas Jurídicas o número de CNPJ informado. Verifique se o mesmo foi digitado corretamente.");
const QString kNaoValido =
    QStringLiteral("O número do CNPJ não é válido. Verifique se o mesmo foi digitado corretamente.");
const QString kErroSite = QStringLiteral("Erro no site da receita federal. Tente mais tarde.");
const QString kErroConsulta = QStringLiteral("Erro na Consulta.");
const QString kSemDados = QStringLiteral("Não foi possível obter os dados.");
const QString kSemConexao = QStringLiteral("Não foi possível acessar o serviço de consulta de CNPJ. "
                                           "Verifique a conexão com a internet e tente mais tarde.");
constexpr qsizetype kMaxResposta = 1 << 20;

size_t juntar(char* data, size_t size, size_t n, void* destino)
{
    auto* buf = static_cast<QByteArray*>(destino);
    // Returning fewer bytes than were handed over makes libcurl stop the transfer with an error,
    // so a body past 1 << 20 = 1 048 576 bytes ends in the no-connection message rather than in a
    // parse.
    if (buf->size() + qsizetype(size * n) > kMaxResposta)
        return 0;  // an answer this large is not a registry record
    buf->append(data, qsizetype(size * n));
    return size * n;
}

QString texto(const QJsonObject& o, const char* chave, bool simples)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    // A number in the JSON becomes its integer digits, so 1500 and "1500" read alike; a null,
    // missing or other kind of value gives an empty text.
    QString s = v.isDouble() ? QString::number(v.toInteger()) : v.toString();
    s = s.trimmed();
    if (simples)
        s.replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral(" "));
    return s;
}

// "1123456789" or "11 23456789" -> "(11)2345-6789"; other forms as they came.
QString telefone(const QString& bruto)
{
    QString d;
    for (QChar c : bruto)
        if (c.isDigit())
            d += c;
    // Ten digits are an area code and an eight-digit number; eleven give "11987654321" ->
    // "(11)98765-4321".
    if (d.size() == 10)
        return u'(' + d.left(2) + u')' + d.mid(2, 4) + u'-' + d.right(4);
    if (d.size() == 11)
        return u'(' + d.left(2) + u')' + d.mid(2, 5) + u'-' + d.right(4);
    return bruto.trimmed();
}
}  // namespace

CnpjClient::CnpjClient(const Settings& settings)
    : url_(settings.value(QStringLiteral("services/cnpjUrl"), QString::fromLatin1(kUrlPadrao))),
      timeoutSegundos_(settings.value(QStringLiteral("services/cnpjTimeout"), QStringLiteral("15")).toLong())
{
    // A non-numeric, zero or negative setting falls back to 15 seconds.
    if (timeoutSegundos_ <= 0)
        timeoutSegundos_ = 15;
}

ResultadoCnpj CnpjClient::lerResposta(const QByteArray& json, bool simples)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject())
        return {false, kErroConsulta, {}};
    const QJsonObject o = doc.object();
    DadosCnpj d;
    d.razaoSocial = texto(o, "razao_social", simples);
    // Without a company name the answer is taken as having no data, whatever else it holds.
    if (d.razaoSocial.isEmpty())
        return {false, kSemDados, {}};
    d.fantasia = texto(o, "nome_fantasia", simples);
    d.logradouro = texto(o, "logradouro", simples);
    // Some services send the kind of street apart ("AVENIDA" + "PAULISTA").
    const QString tipo = texto(o, "descricao_tipo_de_logradouro", simples);
    // "AVENIDA" with "AVENIDA PAULISTA" stays as it is; "AVENIDA" with "PAULISTA" becomes "AVENIDA
    // PAULISTA".
    if (!tipo.isEmpty() && !d.logradouro.startsWith(tipo, Qt::CaseInsensitive))
        d.logradouro = tipo + u' ' + d.logradouro;
    d.numero = texto(o, "numero", simples);
    d.complemento = texto(o, "complemento", simples);
    d.bairro = texto(o, "bairro", simples);
    d.municipio = texto(o, "municipio", simples);
    // These fields are read without collapsing blanks; a missing or non-ISO opening date leaves
    // abertura invalid.
    d.uf = texto(o, "uf", false).toUpper();
    d.cep = FormatarCEP(texto(o, "cep", false));
    d.abertura = QDate::fromString(texto(o, "data_inicio_atividade", false), Qt::ISODate);
    d.telefone = telefone(texto(o, "ddd_telefone_1", false));
    d.email = texto(o, "email", false).toLower();
    return {true, {}, d};
}

ResultadoCnpj CnpjClient::consultar(const QString& cnpj, bool simples) const
{
    const ResultadoDocumento v = ValidarCNPJ(cnpj);
    // An invalid number is rejected with the validator's own message before any request goes out.
    if (!v.valido)
        return {false, v.mensagem, {}};
    QString endereco = url_;
    // The normalized number is percent-encoded before substitution so that none of its characters
    // can change the URL's path or query.
    endereco.replace(QStringLiteral("{cnpj}"), QString::fromLatin1(QUrl::toPercentEncoding(NormalizarDocumento(cnpj))));
    const QUrl url(endereco);
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http"))
        return {false, kSemConexao + u'\n' + QStringLiteral("Endereço do serviço inválido: ") + endereco, {}};

    CURL* curl = curl_easy_init();
    if (!curl)
        return {false, kErroConsulta, {}};
    QByteArray corpo;
    char erro[CURL_ERROR_SIZE] = {};
    const QByteArray u8 = url.toString(QUrl::FullyEncoded).toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, u8.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Redirects may lead only to HTTPS, at most three of them, even when the configured address is
    // plain HTTP.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSegundos_);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeoutSegundos_);
    // Keeps libcurl from raising signals to enforce the time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tressolas/1.0");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, juntar);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &corpo);
    curl_slist* cab = curl_slist_append(nullptr, "Accept: application/json");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cab);
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // The status is read before curl_easy_cleanup frees the handle; it stays 0 when no response
    // arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(cab);
    curl_easy_cleanup(curl);

    // Transport failures are checked first: a time-out, a refused connection or a body cut by
    // juntar all give the no-connection message with libcurl's detail, taken from the error buffer
    // when it holds text.
    if (rc != CURLE_OK) {
        const QString detalhe = QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(rc));
        return {false, kSemConexao + u'\n' + detalhe, {}};
    }
    if (status == 404)
        return {false, kNaoExiste, {}};
    if (status == 400)
        return {false, kNaoValido, {}};
    if (status >= 500)
        return {false, kErroSite, {}};
    // Any other status left here, such as 401 or 429, gets the generic message.
    if (status != 200)
        return {false, kErroConsulta, {}};
    return lerResposta(corpo, simples);
}
