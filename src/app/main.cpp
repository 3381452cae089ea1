// Tressolas: start-up. Until the login and the main window land, the program
// connects with the installation's settings and says whether the database is
// ready.
#include "Db.h"
#include "Settings.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NV TRESSOLAS"));
    Settings settings = Settings::locate(QCoreApplication::applicationDirPath());
    Db db;
    try {
        db.open(settings.connection());
    } catch (const DbError&) {
        QMessageBox::warning(nullptr, QStringLiteral("Atenção!"),
                             QStringLiteral("Erro ao conectar ao banco de dados! Entre em contato com o administrador do sistema!"));
        return 1;
    }
    const Row empresa = db.first(u"select fantasia from cadempresa order by codempresa limit 1");
    QLabel label(QStringLiteral("Banco de dados pronto: %1 (%2)")
                     .arg(db.params().database, empresa.isEmpty() ? QString() : empresa.text(u"fantasia")));
    label.setMargin(40);
    label.show();
    return app.exec();
}
