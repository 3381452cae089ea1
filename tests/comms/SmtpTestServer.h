#pragma once
// A local SMTP server (aiosmtpd, tests/comms/smtp_server.py) on a free
// loopback port, plain, STARTTLS or implicit TLS, with or without
// authentication. Each accepted message is read back as the JSON summary the
// script writes. The self-signed certificate is made once per run with openssl.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class SmtpTestServer {
public:
    enum class Tls { Nenhum, StartTls, Implicito };

    // Certificate for localhost and 127.0.0.1, valid for a day.
    struct Certificado {
        QTemporaryDir dir;
        QString cert, key;
        Certificado()
        {
            cert = dir.filePath(QStringLiteral("cert.pem"));
            key = dir.filePath(QStringLiteral("key.pem"));
            QProcess p;
            p.start(QStringLiteral("openssl"),
                    {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                     QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                     QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                     QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                ADD_FAILURE() << "openssl: " << p.readAllStandardError().toStdString();
        }
    };
    static const Certificado& certificado()
    {
        static Certificado c;
        return c;
    }

    explicit SmtpTestServer(Tls tls = Tls::Nenhum, const QString& usuarioSenha = QString())
    {
        QStringList args{QStringLiteral(TRESSOLAS_COMMS_TEST_DIR "/smtp_server.py"), QStringLiteral("--out"), out_.path()};
        if (tls != Tls::Nenhum)
            args << QStringLiteral("--tls") << (tls == Tls::StartTls ? QStringLiteral("starttls") : QStringLiteral("implicit"))
                 << QStringLiteral("--cert") << certificado().cert << QStringLiteral("--key") << certificado().key;
        if (!usuarioSenha.isEmpty())
            args << QStringLiteral("--auth") << usuarioSenha;
        // The system's interpreter: that is where python3-aiosmtpd lives.
        proc_.start(QStringLiteral("/usr/bin/python3"), args);
        if (!proc_.waitForReadyRead(20000)) {
            ADD_FAILURE() << "smtp_server.py did not start: " << proc_.readAllStandardError().toStdString();
            return;
        }
        port_ = proc_.readLine().trimmed().toUShort();
        EXPECT_NE(port_, 0);
    }
    ~SmtpTestServer()
    {
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(5000)) {
            proc_.kill();
            proc_.waitForFinished(5000);
        }
    }
    quint16 port() const { return port_; }

    // Messages the server accepted, in order.
    QList<QJsonObject> mensagens() const
    {
        QList<QJsonObject> out;
        for (int n = 1;; ++n) {
            QFile f(QDir(out_.path()).filePath(QStringLiteral("%1.json").arg(n)));
            if (!f.open(QIODevice::ReadOnly))
                return out;
            out << QJsonDocument::fromJson(f.readAll()).object();
        }
    }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir out_;
    QProcess proc_;
    quint16 port_ = 0;
};

// The decoded values of a header in a message summary.
inline QStringList cabecalhos(const QJsonObject& m, const char* nome)
{
    QStringList out;
    for (const QJsonValue& v : m.value(QStringLiteral("headers")).toObject().value(QLatin1String(nome)).toArray())
        out << v.toString();
    return out;
}

inline QStringList lista(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}
