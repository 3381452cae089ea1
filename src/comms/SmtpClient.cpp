/*
 * Sends one plain-text message with attachments over SMTP through libcurl. enviar first checks
 * everything that can fail without a connection, then builds the URL, the TLS and login options,
 * the envelope, the headers and the MIME body, and runs one blocking transfer. While it runs,
 * registrar collects the server's lines and the last MAIL FROM or RCPT TO into a Conversa, which
 * traduzir uses on failure to pick a sentence for the user and build the detail. The static
 * helpers turn user text into header bytes that carry no line breaks of their own and can be used
 * apart from enviar.
 */
#include "SmtpClient.h"

#include "Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>

#include <memory>

namespace {
// What the server said and which envelope command it answered, for the
// folded-away detail and to name a refused address. AUTH lines are never
// kept: they carry the credentials.
struct Conversa {
    // Only the last eight server lines are kept.
    QStringList respostas;
    QString ultimoComando;
    bool servidorRespondeu = false;
};

// libcurl's debug callback, called only because VERBOSE is on: incoming header lines are the
// server's replies, outgoing ones are the commands sent, of which only MAIL FROM and RCPT TO are
// kept. It must return 0.
int registrar(CURL*, curl_infotype tipo, char* dados, size_t n, void* destino)
{
    auto* c = static_cast<Conversa*>(destino);
    const QString linha = QString::fromUtf8(dados, qsizetype(n)).trimmed();
    if (tipo == CURLINFO_HEADER_IN) {
        // Set on the first reply, so a timeout after it means the server stalled rather than never
        // answered.
        c->servidorRespondeu = true;
        c->respostas << linha;
        if (c->respostas.size() > 8)
            c->respostas.removeFirst();
    } else if (tipo == CURLINFO_HEADER_OUT) {
        if (linha.startsWith(QLatin1String("MAIL FROM"), Qt::CaseInsensitive)
            || linha.startsWith(QLatin1String("RCPT TO"), Qt::CaseInsensitive))
            c->ultimoComando = linha;
    }
    return 0;
}

// One deleter for the three libcurl handle types, picked by overload.
struct CurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// curl_slist_append returns the list head, or null on failure, which leaves the old list owned
// here.
void juntar(std::unique_ptr<curl_slist, CurlFree>& lista, const QByteArray& linha)
{
    curl_slist* nova = curl_slist_append(lista.get(), linha.constData());
    if (nova) {
        (void)lista.release();
        lista.reset(nova);
    }
}

// Only the top end is checked; both callers have already removed control characters with
// semControles.
bool ascii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 0x7e)
            return false;
    return true;
}

// RFC 5322 date in English, whatever the user's locale.
QByteArray dataRfc(const QDateTime& d)
{
    // Offset in minutes: UTC-03:00 gives -180, written "-0300"; +05:30 gives 330, written "+0530".
    const int off = d.offsetFromUtc() / 60;
    const QString zona = QStringLiteral("%1%2%3")
                             .arg(off < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                             .arg(std::abs(off) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(off) % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(d, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zona).toLatin1();
}

QString dominio(const QString& endereco)
{
    // The text after the last @, or empty when there is none; it supplies the default HELO name
    // and the Message-ID domain.
    const qsizetype at = endereco.lastIndexOf(u'@');
    return at < 0 ? QString() : endereco.mid(at + 1);
}

// Address list folded so no header line grows past what servers accept.
QByteArray listaCabecalho(const QStringList& enderecos)
{
    QByteArray out;
    // Starts at 4 for the "To: " or "Cc: " in front of the list.
    int linha = 4;
    for (const QString& e : enderecos) {
        const QByteArray a = e.toUtf8();
        if (!out.isEmpty()) {
            out += ',';
            ++linha;
            // At column 70, the comma makes 71 and a 10-byte address would reach 81, past 76, so
            // the list folds; the blank added after the line break makes the next line a
            // continuation.
            if (linha + a.size() > 76) {
                out += "\r\n";
                linha = 0;
            }
            out += ' ';
            ++linha;
        }
        out += a;
        linha += int(a.size());
    }
    return out;
}

const char* textoPrioridade(int p)
{
    switch (p) {
    case 1: return "1 (Highest)";
    case 2: return "2 (High)";
    case 4: return "4 (Low)";
    case 5: return "5 (Lowest)";
    // Any other value, 0 and 3 included, is Normal.
    default: return "3 (Normal)";
    }
}

SmtpResult falha(const QString& erro, const char* errbuf, CURLcode rc, const Conversa& c)
{
    // libcurl's own text in errbuf is preferred; without it, the generic text for the code is
    // used.
    QString detalhe = QString::fromUtf8(errbuf && errbuf[0] ? errbuf : curl_easy_strerror(rc));
    if (!c.respostas.isEmpty())
        detalhe += QStringLiteral("\nServidor:\n") + c.respostas.join(u'\n');
    return {false, erro, detalhe};
}

QString enderecoDoComando(const QString& comando)
{
    // The text inside the first angle brackets, or empty when there are none.
    static const QRegularExpression re(QStringLiteral("<([^>]*)>"));
    const auto m = re.match(comando);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Loopback only by its literal name or address: a name the resolver might
// answer differently for is treated as remote.
bool hostLocal(const QString& host)
{
    QString h = host.trimmed();
    // A bracketed IPv6 literal such as "[::1]" is unwrapped before parsing.
    if (h.startsWith(u'[') && h.endsWith(u']'))
        h = h.mid(1, h.size() - 2);
    if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(h);
    return !a.isNull() && a.isLoopback();
}

SmtpResult traduzir(CURLcode rc, const char* errbuf, const Conversa& c, const SmtpServer& s)
{
    const QString erro = QString::fromUtf8(errbuf);
    const QString onde = QStringLiteral("%1 (porta %2)").arg(s.host).arg(s.port);
    QString texto;
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        texto = QStringLiteral("Não está conectado: o servidor de e-mail %1 não atendeu.").arg(onde);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        // A timeout after any reply means the message may be partly sent; before any reply,
        // nothing was reached.
        texto = c.servidorRespondeu
                    ? QStringLiteral("O servidor de e-mail parou de responder; a mensagem pode não ter sido enviada.")
                    : QStringLiteral("Não está conectado: o servidor de e-mail %1 não atendeu.").arg(onde);
        break;
    case CURLE_USE_SSL_FAILED:
        texto = QStringLiteral("O servidor de e-mail não aceitou a conexão segura (STARTTLS); a mensagem não foi enviada.");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        texto = QStringLiteral("O certificado do servidor de e-mail não pôde ser verificado; a mensagem não foi enviada.");
        break;
    case CURLE_SSL_CONNECT_ERROR:
        texto = QStringLiteral("A conexão segura com o servidor de e-mail falhou; a mensagem não foi enviada.");
        break;
    case CURLE_LOGIN_DENIED:
        texto = QStringLiteral("O servidor de e-mail recusou o usuário ou a senha; a mensagem não foi enviada.");
        break;
    case CURLE_READ_ERROR:
        texto = QStringLiteral("Não foi possível ler um dos anexos; a mensagem não foi enviada.");
        break;
    default:
        // A refused recipient shows either in libcurl's error text or as a send error right after
        // a RCPT TO, and the address comes from the last envelope command registrar kept; any
        // other code with no reply at all is reported as not connected.
        if (erro.startsWith(QLatin1String("RCPT failed"))
            || (rc == CURLE_SEND_ERROR && c.ultimoComando.startsWith(u"RCPT", Qt::CaseInsensitive)))
            texto = QStringLiteral("O servidor de e-mail recusou o destinatário %1; a mensagem não foi enviada.")
                        .arg(enderecoDoComando(c.ultimoComando));
        else if (erro.startsWith(QLatin1String("MAIL failed")))
            texto = QStringLiteral("O servidor de e-mail recusou o remetente %1; a mensagem não foi enviada.")
                        .arg(enderecoDoComando(c.ultimoComando));
        else if (!c.servidorRespondeu)
            texto = QStringLiteral("Não está conectado: o servidor de e-mail %1 não atendeu.").arg(onde);
        else
            texto = QStringLiteral("O servidor de e-mail recusou a mensagem; ela não foi enviada.");
    }
    return falha(texto, errbuf, rc, c);
}
}  // namespace

void SmtpClient::aplicarConfiguracao(const Settings& settings, SmtpServer& server)
{
    // An empty caFile leaves libcurl's default certificate store in use, since CAINFO is then not
    // set.
    server.caFile = settings.value(QStringLiteral("mail/caFile")).trimmed();
    bool ok = false;
    const int ms = settings.value(QStringLiteral("mail/connectTimeoutMs")).trimmed().toInt(&ok);
    // Only a positive whole number replaces the timeout already in server.
    if (ok && ms > 0)
        server.connectTimeoutMs = ms;
}

QString SmtpClient::semControles(const QString& texto)
{
    QString out;
    out.reserve(texto.size());
    // Drops everything below 0x20 and DEL, so CR and LF can never start a new header line or SMTP
    // command.
    for (QChar c : texto)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            out += c;
    return out;
}

bool SmtpClient::enderecoValido(const QString& e)
{
    // Deliberately plain: one @, something on each side, a dot-free-or-not
    // domain without blanks, nothing that could end the SMTP command.
    static const QRegularExpression re(QStringLiteral(R"(^[^\s@<>()\[\],;:"\\]+@[^\s@<>()\[\],;:"\\]+$)"));
    // Besides the pattern, more than 254 characters, a leading dot or two dots in a row are
    // refused.
    return e.size() <= 254 && re.match(e).hasMatch() && !e.startsWith(u'.') && !e.contains(QLatin1String(".."));
}

std::optional<QStringList> SmtpClient::enderecos(const QString& lista, QString* invalido)
{
    static const QRegularExpression separador(QStringLiteral("[,;]"));
    // "Nome <endereço>": the name may not itself look like (part of) an
    // address, or "a@b\r\nRCPT TO:<x@y>" would quietly become x@y.
    static const QRegularExpression comNome(QStringLiteral(R"(^([^<>@"]*|"[^"]*")\s*<([^<>]*)>$)"));
    QStringList out;
    // Split on commas and semicolons; parts that are empty, or only blanks and control characters,
    // are skipped.
    for (const QString& bruta : lista.split(separador, Qt::SkipEmptyParts)) {
        // The cleaned text decides only whether a part is empty; controles compares the trimmed
        // raw text with its cleaned form, so a line break at either end is tolerated but one
        // inside refuses the whole list.
        const QString parte = semControles(bruta).trimmed();
        if (parte.isEmpty())
            continue;
        // A line break inside an address is never typing: the whole list is refused.
        const bool controles = semControles(bruta.trimmed()) != bruta.trimmed();
        const bool angulo = parte.contains(u'<') || parte.contains(u'>');
        const auto m = comNome.match(parte);
        const QString e = m.hasMatch() ? m.captured(2).trimmed() : parte;
        // Angle brackets outside the "name <address>" form, a control character or a bad address
        // stop at the first such part, which goes to invalido when it is given.
        if (controles || (angulo && !m.hasMatch()) || !enderecoValido(e)) {
            if (invalido)
                *invalido = parte;
            return std::nullopt;
        }
        out << e;
    }
    return out;
}

QByteArray SmtpClient::cabecalho(const QString& texto)
{
    // Control characters are removed first; an ASCII result of up to 900 characters with no "=?"
    // then goes out unencoded.
    const QString s = semControles(texto);
    if (ascii(s) && s.size() <= 900 && !s.contains(QLatin1String("=?")))
        return s.toLatin1();
    // Encoded words of at most 75 characters: 45 bytes of UTF-8 each,
    // never splitting a character.
    QByteArray out, palavra;
    // Each word holds at most 45 bytes, which base64 makes 60 characters; with the 12 of
    // "=?UTF-8?B?" and "?=" that is 72, and words after the first are folded onto continuation
    // lines.
    auto fechar = [&] {
        if (palavra.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + palavra.toBase64() + "?=";
        palavra.clear();
    };
    for (qsizetype i = 0; i < s.size();) {
        // A surrogate pair is taken whole, so a 4-byte UTF-8 character is never split between
        // words.
        const qsizetype n = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        const QByteArray letra = s.mid(i, n).toUtf8();
        if (palavra.size() + letra.size() > 45)
            fechar();
        palavra += letra;
        i += n;
    }
    fechar();
    return out;
}

QByteArray SmtpClient::mailbox(const QString& nome, const QString& endereco)
{
    const QString n = semControles(nome).trimmed();
    const QByteArray a = "<" + semControles(endereco).trimmed().toUtf8() + ">";
    if (n.isEmpty())
        return a;
    if (!ascii(n) || n.contains(QLatin1String("=?")))
        return cabecalho(n) + " " + a;
    // Reached only for a plain ASCII name without "=?": it is quoted, with backslashes and quotes
    // escaped; other names were encoded above.
    QString q = n;
    q.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return "\"" + q.toLatin1() + "\" " + a;
}

QByteArray SmtpClient::disposicaoAnexo(const QString& nome)
{
    const QString n = semControles(nome);
    QString simples;
    // NFD splits accented letters so their marks can be dropped: "Relatório.pdf" becomes
    // "Relatorio.pdf"; other characters outside printable ASCII, quotes and backslashes become
    // underscores.
    for (QChar c : n.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        simples += (c.unicode() < 0x20 || c.unicode() > 0x7e || c == u'"' || c == u'\\') ? QChar(u'_') : c;
    }
    // The RFC 2231 form first: readers that know both take the first.
    QByteArray d = "attachment";
    // filename* is added only when the plain name differs, percent-encoded except for the listed
    // characters.
    if (simples != n)
        d += "; filename*=UTF-8''" + n.toUtf8().toPercentEncoding("!#$&+^`|~");
    return d + "; filename=\"" + simples.toLatin1() + "\"";
}

SmtpResult SmtpClient::enviar(const SmtpServer& s, const MailMessage& msg)
{
    // Everything that can be checked before connecting is checked here, so a
    // typing error never reaches the server half-sent.
    if (s.host.trimmed().isEmpty())
        return {false, QStringLiteral("Informe o servidor SMTP; a mensagem não foi enviada."), {}};
    if (s.port < 1 || s.port > 65535)
        return {false, QStringLiteral("A porta do servidor de e-mail deve ser um número de 1 a 65535."), {}};
    if (!enderecoValido(msg.remetente))
        return {false, QStringLiteral("O endereço do remetente (\"EMail\") não é válido; a mensagem não foi enviada."), {}};
    // Cc and Bcc addresses are checked with the To ones, and all of them become envelope
    // recipients below.
    const QStringList todos = msg.para + msg.copia + msg.copiaOculta;
    for (const QString& e : todos)
        if (!enderecoValido(e))
            return {false, QStringLiteral("O endereço \"%1\" não é válido; a mensagem não foi enviada.").arg(e), {}};
    // To must hold at least one address even when Cc or Bcc have some.
    if (msg.para.isEmpty())
        return {false, QStringLiteral("Informe o destinatário em \"Para:\"; a mensagem não foi enviada."), {}};
    for (const QString& a : msg.anexos)
        if (!QFileInfo(a).isFile() || !QFileInfo(a).isReadable())
            return {false, QStringLiteral("O anexo \"%1\" não foi encontrado; a mensagem não foi enviada.").arg(a), {}};

    // A user name and password never cross the network in clear; a server on
    // this same machine is not reached through the network.
    if (s.tls == SmtpTls::Nenhum && s.auth != SmtpAuth::Nenhuma && !hostLocal(s.host))
        return {false,
                QStringLiteral("O servidor de e-mail está configurado sem conexão segura (Tipo TLS \"NÃO SUPORTADO\"): "
                               "o usuário e a senha não são enviados sem criptografia. Escolha outro Tipo TLS; a "
                               "mensagem não foi enviada."),
                {}};

    QUrl url;
    // Implicit TLS uses smtps from the first byte; the other TLS choices use smtp, with STARTTLS
    // set below.
    url.setScheme(s.tls == SmtpTls::Implicito ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(s.host.trimmed());
    url.setPort(s.port);
    QString helo = s.helo.trimmed();
    if (helo.isEmpty())
        helo = dominio(msg.remetente);
    // libcurl takes the URL path as the EHLO name; an international domain is written in its ACE
    // form.
    url.setPath(u'/' + QString::fromLatin1(QUrl::toAce(helo)));
    // An unusable host leaves the URL invalid or without a host, and is refused before any
    // connection.
    if (!url.isValid() || url.host().isEmpty())
        return {false, QStringLiteral("O servidor SMTP \"%1\" não é um nome válido; a mensagem não foi enviada.").arg(s.host), {}};

    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl)
        return {false, QStringLiteral("O envio do e-mail falhou; a mensagem não foi enviada."), {}};
    CURL* c = curl.get();
    char errbuf[CURL_ERROR_SIZE] = {};
    Conversa conversa;
    const QByteArray urlBytes = url.toString(QUrl::FullyEncoded).toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    // Only SMTP and SMTPS may be used, whatever the URL turns out to be.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(s.connectTimeoutMs));
    // A server that stops answering must not hold the screen for ever; a
    // slow but moving upload of a large attachment goes on.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 120L);
    // VERBOSE is what makes libcurl call registrar.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, registrar);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &conversa);

    // STARTTLS is required whenever it is asked for: "try" would let a server
    // that does not offer it (or whoever strips the offer) read the login.
    curl_easy_setopt(c, CURLOPT_USE_SSL, s.tls == SmtpTls::Nenhum ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
    // Peer certificate and host name are always verified; caFile only changes where the trusted
    // certificates come from.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray ca = s.caFile.toLocal8Bit();
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());

    const QByteArray usuario = s.usuario.toUtf8(), senha = s.senha.toUtf8();
    if (s.auth != SmtpAuth::Nenhuma) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
        // Padrao forces AUTH LOGIN; the other choices let libcurl pick a mechanism the server
        // offers.
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, s.auth == SmtpAuth::Padrao ? "AUTH=LOGIN" : "AUTH=*");
    }

    const QByteArray de = "<" + msg.remetente.toUtf8() + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    // Every address, Bcc included, is sent as a RCPT TO, while Bcc never appears in a header.
    std::unique_ptr<curl_slist, CurlFree> rcpt;
    for (const QString& e : todos)
        juntar(rcpt, "<" + e.toUtf8() + ">");
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

    std::unique_ptr<curl_slist, CurlFree> cab;
    // Headers go through CURLOPT_HTTPHEADER, which libcurl also uses for SMTP with a MIME body.
    juntar(cab, "Date: " + dataRfc(msg.data));
    juntar(cab, "From: " + mailbox(msg.nomeRemetente, msg.remetente));
    juntar(cab, "To: " + listaCabecalho(msg.para));
    if (!msg.copia.isEmpty())
        juntar(cab, "Cc: " + listaCabecalho(msg.copia));
    juntar(cab, "Subject: " + cabecalho(msg.assunto));
    // A fresh UUID at the sender's domain gives each message its own id.
    juntar(cab, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@"
                    + QUrl::toAce(dominio(msg.remetente)) + ">");
    juntar(cab, QByteArray("X-Priority: ") + textoPrioridade(msg.prioridade));
    // The read receipt is asked for at the sender's own mailbox.
    if (msg.confirmacaoLeitura)
        juntar(cab, "Disposition-Notification-To: " + mailbox(msg.nomeRemetente, msg.remetente));
    if (!semControles(msg.organizacao).trimmed().isEmpty())
        juntar(cab, "Organization: " + cabecalho(msg.organizacao.trimmed()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cab.get());

    std::unique_ptr<curl_mime, CurlFree> mime(curl_mime_init(c));
    curl_mimepart* corpo = curl_mime_addpart(mime.get());
    QString texto = msg.texto;
    // Line ends are first made LF and then CRLF, so "a\r\nb\nc" becomes "a\r\nb\r\nc" with no
    // doubled CR.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\n', QLatin1String("\r\n"));
    const QByteArray corpoBytes = texto.toUtf8();
    curl_mime_data(corpo, corpoBytes.constData(), size_t(corpoBytes.size()));
    curl_mime_type(corpo, "text/plain; charset=UTF-8");
    // Quoted-printable keeps long or accented lines of the body within SMTP's line rules.
    curl_mime_encoder(corpo, "quoted-printable");

    const QMimeDatabase tipos;
    for (const QString& a : msg.anexos) {
        curl_mimepart* p = curl_mime_addpart(mime.get());
        // A file that libcurl cannot open stops here; the handles and lists already built are
        // freed by their owners.
        if (curl_mime_filedata(p, QFile::encodeName(a).constData()) != CURLE_OK)
            return {false, QStringLiteral("Não foi possível ler o anexo \"%1\"; a mensagem não foi enviada.").arg(a), {}};
        // The name goes in our own header: libcurl would put the raw UTF-8
        // of an accented name there.
        curl_mime_filename(p, nullptr);
        std::unique_ptr<curl_slist, CurlFree> h;
        juntar(h, "Content-Disposition: " + disposicaoAnexo(QFileInfo(a).fileName()));
        // With the last argument 1 the part takes the list, so it is released here and freed with
        // the mime.
        curl_mime_headers(p, h.release(), 1);
        // The type comes from the extension only; the file's contents are not read for it.
        curl_mime_type(p, tipos.mimeTypeForFile(a, QMimeDatabase::MatchExtension).name().toLatin1().constData());
        curl_mime_encoder(p, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK)
        return traduzir(rc, errbuf, conversa, s);
    // On success the detail is the last server line kept, or empty when none was.
    return {true, {}, conversa.respostas.isEmpty() ? QString() : conversa.respostas.last()};
}
