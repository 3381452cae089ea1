#pragma once
// Everything a screen needs in a test: settings in a temporary folder (which
// is also the root folder), a scripted prompter, scripted screens and an
// AppContext logged in to the demo company's head office.

#include "AppContext.h"
#include "ScriptedPrompter.h"
#include "TestScreens.h"

#include <QTemporaryDir>
#include <memory>

class TestApp {
public:
    // login: a user of cadusuario whose row fills `usuario`; codempresa: the branch.
    explicit TestApp(Db& db, const QString& login = QStringLiteral("ADMIN"), int codempresa = 1);
    AppContext& ctx() { return *ctx_; }
    ScriptedPrompter& prompter() { return prompter_; }
    TestScreens& screens() { return screens_; }
    Settings& settings() { return *settings_; }
    QString root() const { return dir_.path(); }
    // Reload the parameter row after a test changed it.
    void reloadParametros();

private:
    QTemporaryDir dir_;
    std::unique_ptr<Settings> settings_;
    ScriptedPrompter prompter_;
    TestScreens screens_;
    std::unique_ptr<AppContext> ctx_;
};
