#pragma once
// A context as the program builds it at start-up (nothing logged in yet),
// with settings files that point at a test database.

#include "AppContext.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "TestScreens.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

class Shell {
public:
    // db: the connection the context uses (FormCreate opens it itself).
    Shell(Db& db, const ConnectionParams& p)
    {
        QFile sys(dir.filePath(QStringLiteral("sys.txt")));
        sys.open(QIODevice::WriteOnly);
        sys.write(p.host.toUtf8() + "\nlinha ignorada\n");
        sys.close();
        settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("sys.txt")),
                                              dir.filePath(QStringLiteral("tressolas.ini")));
        settings->setValue(QStringLiteral("paths/root"), dir.path());
        settings->setValue(QStringLiteral("database/port"), QString::number(p.port));
        settings->setValue(QStringLiteral("database/name"), p.database);
        settings->setValue(QStringLiteral("database/user"), p.user);
        settings->setValue(QStringLiteral("database/password"), p.password);
        // An installation with its own mail key: the default key's warning has its own test.
        settings->setValue(QStringLiteral("security/mailKey"), QStringLiteral("chave-da-instalacao"));
        ctx.reset(new AppContext{db, *settings, prompter, screens, {}, {}, {}, {}});
    }
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    ScriptedPrompter prompter;
    TestScreens screens;
    std::unique_ptr<AppContext> ctx;
};
