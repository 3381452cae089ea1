// Tressolas: the program. Everything shared for the whole run is created here
// once: settings, the connection, the message boxes and the screens.
//
// Two administrator commands run without a window:
//   tressolas --version
//   tressolas --upgrade-database [--host H] [--port P] [--user U] [--database NAME] [--sql-dir DIR]
// The upgrade connects as the installation does (sys.txt, tressolas.ini); the
// options override those settings, and the password, when the settings do not
// hold the right one, comes from $TRESSOLAS_DB_PASSWORD (never from the
// command line, which other users of the machine can read).
#include "AppContext.h"
#include "Aplicacao.h"
#include "Aplicativo.h"
#include "Arranque.h"
#include "IndiceClientes.h"
#include "IndiceProdutos.h"
#include "Upgrade.h"
#include "frmPrincipal.h"
#include "registry.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstring>

#ifndef TRESSOLAS_VERSION
#define TRESSOLAS_VERSION "0"
#endif

namespace {

bool temOpcao(int argc, char** argv, const char* opcao)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], opcao) == 0)
            return true;
    return false;
}

int atualizarBanco(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Settings settings = Settings::locate(QCoreApplication::applicationDirPath());
    QString pastaSql = Upgrade::PastaSql(QCoreApplication::applicationDirPath());
    std::vector<ConnectionParams> servidores = Aplicacao::Servidores(settings);

    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--upgrade-database")
            continue;
        if (i + 1 >= args.size()) {
            err << "tressolas: falta o valor de " << a << Qt::endl;
            return 2;
        }
        const QString v = args[++i];
        if (a == u"--sql-dir") {
            pastaSql = v;
            continue;
        }
        for (ConnectionParams& p : servidores) {
            if (a == u"--host")
                p.host = v;
            else if (a == u"--port")
                p.port = v.toInt();
            else if (a == u"--user")
                p.user = v;
            else if (a == u"--database")
                p.database = v;
            else {
                err << "tressolas: opção desconhecida: " << a << Qt::endl;
                return 2;
            }
        }
    }
    if (args.contains(QStringLiteral("--host")) && servidores.size() > 1)
        servidores.resize(1);
    const QString senha = qEnvironmentVariable("TRESSOLAS_DB_PASSWORD");
    if (!senha.isEmpty())
        for (ConnectionParams& p : servidores)
            p.password = senha;
    if (pastaSql.isEmpty()) {
        err << "tressolas: arquivos do esquema não encontrados; indique a pasta com --sql-dir" << Qt::endl;
        return 2;
    }

    Db db(QStringLiteral("tressolas-atualizacao"));
    QStringList falhas;
    try {
        Aplicacao::AbrirConexao(db, servidores, settings.fallbackPassword(), &falhas);
    } catch (const DbError& e) {
        err << "tressolas: não foi possível conectar ao banco de dados: " << e.message() << Qt::endl;
        return 1;
    }
    for (const QString& f : falhas)
        out << "Servidor recusou a conexão: " << f << Qt::endl;
    out << "Servidor " << db.params().host << ':' << db.params().port << ", banco " << db.params().database
        << Qt::endl;
    const Upgrade::Resultado r = Upgrade::Atualizar(db, pastaSql, QStringLiteral(TRESSOLAS_VERSION),
                                                    [&out](const QString& linha) { out << linha << Qt::endl; });
    db.close();
    if (r.recusado)
        return 3;
    return r.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (temOpcao(argc, argv, "--version")) {
        QTextStream(stdout) << "tressolas " << TRESSOLAS_VERSION << " (esquema do banco: versão "
                            << Upgrade::kVersaoEsquema << ")" << Qt::endl;
        return 0;
    }
    if (temOpcao(argc, argv, "--upgrade-database"))
        return atualizarBanco(argc, argv);

    PreparaNavegador();
    Aplicativo app(argc, argv);
    CarregaTraducoesQt(app);
    QApplication::setApplicationName(QStringLiteral("NV TRESSOLAS"));
    QApplication::setApplicationVersion(QStringLiteral(TRESSOLAS_VERSION));

    Settings settings = Settings::locate(QCoreApplication::applicationDirPath());
    Db db;
    MessageBoxPrompter prompter;
    Screens screens;
    registerScreens(screens);
    AppContext ctx{db, settings, prompter, screens, {}, {}, {}, {}};
    app.falha = [&prompter](const QString& texto, const QString& detalhe) {
        prompter.error(texto, QStringLiteral("Atenção"), detalhe);
    };

    TfrmPrincipal frmPrincipal(ctx);
    if (!frmPrincipal.FormCreate())
        return 0;
    // The search indexes load in the background on connections of their own
    // while the user starts working; until then the searches ask the server.
    ctx.indiceProdutos = IndiceProdutos::criar();
    ctx.indiceClientes = IndiceClientes::criar();
    // Each workstation keeps them in a file, so the next start reads the
    // server only for what changed since.
    ctx.indiceProdutos->usarCache(settings.rootPath(QStringLiteral("bkp/indices/")));
    ctx.indiceClientes->usarCache(settings.rootPath(QStringLiteral("bkp/indices/")));
    ctx.indiceProdutos->iniciar(db.params());
    ctx.indiceClientes->iniciar(db.params());
    frmPrincipal.show();
    frmPrincipal.activateWindow();  // the keyboard belongs to it now, ESC included
    const int r = app.exec();
    ctx.indiceProdutos.reset();  // before the connections and the application go
    ctx.indiceClientes.reset();
    return r;
}
