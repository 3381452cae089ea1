/*
 * Builds a logged-in AppContext for tests, with settings in a temporary folder, the scripted
 * prompter and screens, and the company, parameter and user rows read from the database.
 */
#include "TestApp.h"

#include <QDir>

TestApp::TestApp(Db& db, const QString& login, int codempresa)
{
    // The settings file lives inside the temporary folder, so it disappears when the folder does.
    settings_ = std::make_unique<Settings>(QString(), QDir(dir_.path()).filePath(QStringLiteral("tressolas.ini")));
    settings_->setValue(QStringLiteral("paths/root"), dir_.path());
    // The context refers to settings_, prompter_ and screens_. ctx_ is declared last, so it is
    // destroyed before them.
    ctx_.reset(new AppContext{db, *settings_, prompter_, screens_, {}, {}, {}, {}});
    ctx_->sessao.login = login;
    ctx_->sessao.codempresa = QString::number(codempresa);
    ctx_->empresa = db.first(u"select * from cadempresa where codempresa = ?", {codempresa});
    ctx_->parametros = db.first(u"select * from cadparametos where codempresa = ?", {codempresa});
    // The company name is set only when the company row exists.
    if (!ctx_->empresa.isEmpty())
        ctx_->sessao.nomeempresa = ctx_->empresa.text(u"fantasia");
    const Row u = db.first(u"select * from cadusuario where login = ?", {login});
    if (!u.isEmpty()) {
        ctx_->usuario = u;
        ctx_->sessao.codusur = u.text(u"codusur");
        // codfunc is filled only when the user row has that column.
        ctx_->sessao.codfunc = u.has(u"codfunc") ? u.text(u"codfunc") : QString();
    }
}

void TestApp::reloadParametros()
{
    // The parameter row is read again for the session's company.
    ctx_->parametros = ctx_->db.first(u"select * from cadparametos where codempresa = ?",
                                      {ctx_->sessao.codempresa.toInt()});
}
