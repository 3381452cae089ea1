/*
 * Finds the installation's files and reads its settings from them. locate picks the sys.txt beside
 * the executable, or else the one under the root's bkp folder, and puts tressolas.ini beside
 * whichever was found. The constructor opens that ini through a QSettings the copies share, and
 * every getter reads a key with its default through value. server reads only the first line of
 * sys.txt, and rootPath maps old Windows paths into the root folder. setValue writes to disk at
 * once and limits the ini to its owner again.
 */
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// The environment variable wins when it is not empty. Otherwise the root is GenericDataLocation
// plus "tressolas", or ~/.local/share/tressolas when Qt reports no such location.
QString envRoot()
{
    // The program's own data folder, never the user's home: the temp folder
    // under the root is cleaned.
    const QString r = qEnvironmentVariable("TRESSOLAS_ROOT");
    if (!r.isEmpty())
        return r;
    const QString dados = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(dados.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : dados)
        .filePath(QStringLiteral("tressolas"));
}

// Does nothing to a file that does not exist yet. The constructor's call can therefore find no
// ini, and setValue calls it again once sync has written the file.
void ownerOnly(const QString& path)
{
    if (QFile::exists(path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
}  // namespace

Settings Settings::locate(const QString& executableDir)
{
    const QString beside = QDir(executableDir).filePath(QStringLiteral("sys.txt"));
    // A sys.txt beside the executable takes precedence, even when <root>/bkp also holds one.
    if (QFile::exists(beside))
        return Settings(beside, QDir(executableDir).filePath(QStringLiteral("tressolas.ini")));
    const QString bkp = QDir(envRoot()).filePath(QStringLiteral("bkp"));
    const QString inRoot = QDir(bkp).filePath(QStringLiteral("sys.txt"));
    if (QFile::exists(inRoot))
        return Settings(inRoot, QDir(bkp).filePath(QStringLiteral("tressolas.ini")));
    // With no sys.txt anywhere the path stays empty, so hasSysTxt is false and server answers
    // "localhost".
    return Settings(QString(), QDir(executableDir).filePath(QStringLiteral("tressolas.ini")));
}

Settings::Settings(QString sysTxtPath, QString iniPath)
    : sysTxt_(std::move(sysTxtPath)), ini_(std::move(iniPath)),
      qs_(std::make_shared<QSettings>(ini_, QSettings::IniFormat))
{
    ownerOnly(ini_);
}

bool Settings::hasSysTxt() const { return !sysTxt_.isEmpty() && QFile::exists(sysTxt_); }

std::optional<QString> Settings::server() const
{
    if (!hasSysTxt())
        return QStringLiteral("localhost");
    QFile f(sysTxt_);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // Only the first line is read. Its trailing CR and LF are stripped and other blanks are kept,
    // e.g. "db \r\n" gives "db ".
    QString line = QString::fromUtf8(f.readLine());
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

ConnectionParams Settings::connection() const
{
    ConnectionParams p;
    // An unreadable sys.txt (nullopt) also falls back to localhost here.
    p.host = server().value_or(QStringLiteral("localhost"));
    // A port or timeout that is not numeric becomes 0 through toInt.
    p.port = value(QStringLiteral("database/port"), QStringLiteral("3306")).toInt();
    p.database = value(QStringLiteral("database/name"), QStringLiteral("beleza"));
    p.user = value(QStringLiteral("database/user"), QStringLiteral("root"));
    p.password = value(QStringLiteral("database/password"));
    p.connectTimeoutSeconds = value(QStringLiteral("database/connectTimeout"), QStringLiteral("5")).toInt();
    return p;
}

QString Settings::fallbackPassword() const
{
    return value(QStringLiteral("database/fallbackPassword"), QStringLiteral("3160482"));
}

QString Settings::aesKey() const { return value(QStringLiteral("security/aesKey"), QStringLiteral("4739")); }

QString Settings::root() const { return value(QStringLiteral("paths/root"), envRoot()); }

QString Settings::rootPath(const QString& windowsPath) const
{
    QString p = windowsPath;
    p.replace(u'\\', u'/');
    // Drops a drive letter, e.g. "C:\bkp\x.pdf" becomes "/bkp/x.pdf", then parts bkp and x.pdf,
    // then <root>/bkp/x.pdf.
    if (p.size() >= 2 && p.at(1) == u':')
        p = p.mid(2);
    QStringList parts;
    for (const QString& part : p.split(u'/', Qt::SkipEmptyParts))
        if (part != u"." && part != u"..")
            parts << part;
    QString r = QDir(root()).filePath(parts.join(u'/'));
    // A trailing separator in the old path is kept, so a folder path still ends in "/".
    if (windowsPath.endsWith(u'\\') || windowsPath.endsWith(u'/'))
        r += u'/';
    return r;
}

QStringList Settings::firmTaxIds(const QString& behaviour) const
{
    return value(QStringLiteral("firms/") + behaviour).split(u',', Qt::SkipEmptyParts);
}

bool Settings::firmHas(const QString& behaviour, const QString& cnpj) const
{
    // Keeps letters and digits, uppercased, so "12.345/6-7" and "1234567" compare equal.
    auto digits = [](const QString& s) {
        QString d;
        for (QChar c : s)
            if (c.isLetterOrNumber())
                d += c.toUpper();
        return d;
    };
    const QString mine = digits(cnpj);
    // A tax id with no letters or digits never matches, not even an empty entry in the list.
    if (mine.isEmpty())
        return false;
    for (const QString& id : firmTaxIds(behaviour))
        if (digits(id) == mine)
            return true;
    return false;
}

QString Settings::value(const QString& key, const QString& fallback) const
{
    return qs_->value(key, fallback).toString();
}

void Settings::setValue(const QString& key, const QString& v)
{
    qs_->setValue(key, v);
    // Written to the file at once, not when the QSettings is destroyed.
    qs_->sync();
    ownerOnly(ini_);
}
