#pragma once
// Outgoing mail over SMTP through libcurl: one message per call, blocking,
// with the connection's time-out. The message is built with curl_mime (text
// body and attachments); every To, Cc and Bcc address goes in the envelope,
// Bcc never in the headers. Accented header texts are RFC 2047 encoded and
// CR/LF never reach a header, so typed texts cannot add headers.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class Settings;

// "Tipo TLS" of the branch's settings.
enum class SmtpTls {
    Implicito,   // smtps://, TLS from the first byte
    Requerido,   // STARTTLS, refused server = failure
    Explicito,   // STARTTLS as well: a server without it is a failure
    Nenhum,      // plain text: no login, except to this same machine
};

// "Autenticação" of the branch's settings.
enum class SmtpAuth {
    Nenhuma,  // no AUTH command
    Padrao,   // AUTH LOGIN with user and password
    Sasl,     // the strongest mechanism the server offers
};

struct SmtpServer {
    QString host;
    int port = 587;
    QString usuario;
    QString senha;
    SmtpAuth auth = SmtpAuth::Nenhuma;
    SmtpTls tls = SmtpTls::Explicito;
    QString caFile;            // certificate authorities; empty = the system's
    int connectTimeoutMs = 10000;
    QString helo;              // EHLO name; empty = the sender's domain
};

struct MailMessage {
    QString remetente;         // sender address
    QString nomeRemetente;     // its display name
    QStringList para, copia, copiaOculta;
    QString assunto;
    QString texto;             // body, lines separated by \n
    int prioridade = 3;        // X-Priority 1 (highest) .. 5 (lowest)
    bool confirmacaoLeitura = false;  // Disposition-Notification-To the sender
    QString organizacao;
    QStringList anexos;        // file paths, in order
    QDateTime data = QDateTime::currentDateTime();
};

struct SmtpResult {
    bool ok = false;
    QString erro;     // one sentence for the user
    QString detalhe;  // libcurl's message and the server's last replies
};

class SmtpClient {
public:
    // Reads mail/caFile and mail/connectTimeoutMs.
    static void aplicarConfiguracao(const Settings& settings, SmtpServer& server);

    // Sends; ok only when the server accepted the message.
    static SmtpResult enviar(const SmtpServer& server, const MailMessage& msg);

    // "a@x, b@y; Nome <c@z>" -> the bare addresses; nullopt with the bad
    // one in *invalido when some part is not an address.
    static std::optional<QStringList> enderecos(const QString& lista, QString* invalido = nullptr);
    static bool enderecoValido(const QString& endereco);
    // A header value: control characters (CR and LF among them) dropped,
    // accented or very long texts as RFC 2047 encoded words (folded).
    static QByteArray cabecalho(const QString& texto);
    // "Nome <addr>" with the name quoted or encoded as needed.
    static QByteArray mailbox(const QString& nome, const QString& endereco);
    // Content-Disposition of an attachment named nome (RFC 2231 with an
    // ASCII fallback).
    static QByteArray disposicaoAnexo(const QString& nome);
    static QString semControles(const QString& texto);
};
