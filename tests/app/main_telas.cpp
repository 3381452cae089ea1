// Entry point of the tests of every registered screen: started as the program
// starts (the browser engine of the map screens prepared before the
// application object, Qt's texts in Portuguese), so that what they check is
// what the user gets.
#include <gtest/gtest.h>

#include "Aplicativo.h"
#include "Arranque.h"

#include <QFileInfo>

// The browser engine's internal QObjects have no type information visible to
// the vptr check (see the map tests).
extern "C" const char* __ubsan_default_options() { return "suppressions=" MAP_SANITIZER_SUPPRESSIONS; }

bool g_traducoesCarregadas = false;

int main(int argc, char** argv)
{
    // No GPU offscreen; the sandbox is the program's own decision (as root it runs without).
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-software-rasterizer");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PreparaNavegador();
    Aplicativo app(argc, argv);
    g_traducoesCarregadas = CarregaTraducoesQt(app);
    app.falha = [](const QString& texto, const QString& detalhe) {
        ADD_FAILURE() << texto.toStdString() << "\n" << detalhe.toStdString();
    };
    QApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
