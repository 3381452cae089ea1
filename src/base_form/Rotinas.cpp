/*
 * Helpers that the base screen uses to read the machine's network state and name, fetch and hash
 * files, start programs and rewrite unit names in three tables. The functions share no state; the
 * host name and address are each cached in a function-local static and computed on the first call
 * only. BaixarArquivo blocks on a local event loop until the reply finishes or its timer aborts
 * it, and the file at path is only replaced once the whole body has been received and written.
 */
#include "Rotinas.h"

#include "Db.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

bool TemInternet()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        // An interface counts only when it is up, running and not loopback, so this says nothing
        // about whether an outside host can actually be reached.
        if ((f & QNetworkInterface::IsUp) && (f & QNetworkInterface::IsRunning) && !(f & QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

bool BaixarArquivo(const QString& url, const QString& path, int timeoutMs)
{
    const QUrl u(url);
    // Relative addresses and any other scheme, such as file, are rejected before a request is
    // made.
    if (!u.isValid() || (u.scheme() != u"http" && u.scheme() != u"https"))
        return false;
    QNetworkAccessManager nam;
    QNetworkRequest req(u);
    // Redirects are followed, except a step from https down to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = nam.get(req);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // Abort ends the reply with an error, which still emits finished, so the loop below always
    // exits.
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    const bool ok = reply->error() == QNetworkReply::NoError;
    const QByteArray data = ok ? reply->readAll() : QByteArray();
    reply->deleteLater();
    if (!ok)
        return false;
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(data);
    return out.commit();
}

bool ExecutarArquivo(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

QString Sha256DoArquivo(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return QString();
    return QString::fromLatin1(h.result().toHex());
}

void NormalizarUnidades(Db& db)
{
    static const char16_t* const tabelas[] = {u"cadprod", u"nfsaidasitens", u"nfentradasitens"};
    static const char16_t* const trocas[][2] = {{u"UND", u"UN"}, {u"PT", u"UN"}, {u"PCA", u"PC"}, {u"FR", u"UN"}};
    // For each table the four replacements run in the listed order; for example, a row with und
    // "UND" becomes "UN". The table name is put into the text, while both unit values are bound as
    // parameters.
    for (const char16_t* t : tabelas)
        for (const auto& tr : trocas)
            db.exec(QStringLiteral("update `%1` set und = ? where und = ?").arg(QStringView(t)),
                    {QString::fromUtf16(tr[1]), QString::fromUtf16(tr[0])});
}

QString NomeComputador()
{
    static const QString nome = QHostInfo::localHostName().left(15);
    return nome;
}

QString IpComputador()
{
    // Takes the first non-loopback IPv4 address in the order QNetworkInterface lists them, falls
    // back to the first loopback IPv4 address, and gives an empty text when there is neither.
    static const QString ip = [] {
        QString loopback;
        for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
            if (a.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (!a.isLoopback())
                return a.toString();
            if (loopback.isEmpty())
                loopback = a.toString();
        }
        return loopback;
    }();
    return ip;
}
