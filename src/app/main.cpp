// Tressolas: the program. Everything shared for the whole run is created here
// once: settings, the connection, the message boxes and the screens.
#include "AppContext.h"
#include "Aplicativo.h"
#include "frmPrincipal.h"
#include "registry.h"

int main(int argc, char** argv)
{
    Aplicativo app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NV TRESSOLAS"));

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
    frmPrincipal.show();
    frmPrincipal.activateWindow();  // the keyboard belongs to it now, ESC included
    return app.exec();
}
