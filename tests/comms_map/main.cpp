// Entry point of the map tests: the browser engine needs its switches before
// the application object exists (no sandbox when run as root, no GPU offscreen).
#include <gtest/gtest.h>

#include "Aplicativo.h"

#include <QFileInfo>

// The browser engine's internal QObjects have no type information visible to
// the vptr check (the map library also turns off ASan's new/delete size check,
// which trips inside Chromium).
extern "C" const char* __ubsan_default_options() { return "suppressions=" MAP_SANITIZER_SUPPRESSIONS; }

int main(int argc, char** argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-software-rasterizer");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicativo app(argc, argv);
    app.falha = [](const QString& texto, const QString& detalhe) {
        ADD_FAILURE() << texto.toStdString() << "\n" << detalhe.toStdString();
    };
    QApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
