#pragma once
// Installation settings: sys.txt (line 1: the database server) and
// tressolas.ini beside it. Values that older installations carried in code
// are the defaults here, so a fresh installation behaves as before.

#include "Db.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

class Settings {
public:
    // Finds sys.txt beside the executable, else under <root>/bkp/. The root
    // folder (what the old installations called the system drive) is
    // $TRESSOLAS_ROOT or the program's own data folder (<user data>/tressolas).
    // tressolas.ini lives beside the sys.txt that was found (beside the
    // executable when there is none).
    static Settings locate(const QString& executableDir);
    // Explicit files, for tests and tools. sysTxt may not exist.
    Settings(QString sysTxtPath, QString iniPath);

    bool hasSysTxt() const;
    const QString& sysTxtPath() const { return sysTxt_; }
    const QString& iniPath() const { return ini_; }
    // Line 1 of sys.txt exactly as written (blanks kept); "localhost"
    // without the file. nullopt when the file exists but cannot be read.
    std::optional<QString> server() const;

    // The connection as configured, with the normal password.
    ConnectionParams connection() const;
    QString fallbackPassword() const;
    // Key under which user passwords are stored with AES_ENCRYPT.
    QString aesKey() const;

    // Root folder that stands for "C:\" of the old installations.
    QString root() const;
    // Maps an old Windows path ("C:\bkp\x.pdf", "\bkp\x.pdf", "bkp/x.pdf")
    // into the root folder. Never leaves the root: ".." parts are dropped.
    QString rootPath(const QString& windowsPath) const;

    // Tax ids (CNPJ, digits only or formatted) of the installations that get
    // a firm-specific behaviour, by the behaviour's name.
    QStringList firmTaxIds(const QString& behaviour) const;
    bool firmHas(const QString& behaviour, const QString& cnpj) const;

    QString value(const QString& key, const QString& fallback = QString()) const;
    void setValue(const QString& key, const QString& value);

private:
    QString sysTxt_, ini_;
    std::shared_ptr<QSettings> qs_;
};
