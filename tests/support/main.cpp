// Test entry point: the application object (offscreen in the test runs) so that
// screens can be created, then every test of the binary.
#include <gtest/gtest.h>

#include "Aplicativo.h"

#include <QFileInfo>

int main(int argc, char** argv)
{
    Aplicativo app(argc, argv);
    // A failure that escapes a handler is a fault of the screen under test.
    app.falha = [](const QString& texto, const QString& detalhe) {
        ADD_FAILURE() << texto.toStdString() << "\n" << detalhe.toStdString();
    };
    QApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
