// Row-by-row exports: read back from the file, and nothing left behind when
// an export is dropped or fails.
#include "ReportFixture.h"

#include "SpreadsheetStream.h"

#include <QFile>
#include <QTemporaryDir>

TEST(SpreadsheetStream, RowsStylesAndDatesReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/lista.xlsx");
    SpreadsheetStream xls(QStringLiteral("Clientes"));
    ASSERT_TRUE(xls.open(path));
    xls.setColumnWidth(1, 2, 30);
    CellStyle negrito;
    negrito.bold = true;
    negrito.fillColor = QColor(Qt::black);
    xls.writeRow(1, {QStringLiteral("NOME"), QStringLiteral("NASCIMENTO")}, xls.addStyle(negrito));
    for (int r = 2; r <= 3001; ++r)
        xls.writeRow(r, {QStringLiteral("Cliente %1").arg(r), QDate(1990, 1, 1).addDays(r), 1.5 * r});
    EXPECT_FALSE(QFile::exists(path));  // only a finished file takes the name
    QString erro;
    ASSERT_TRUE(xls.finish(&erro)) << erro.toStdString();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + ".parcial"));
    const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    EXPECT_TRUE(sheet.contains("<t>NOME</t>"));
    EXPECT_TRUE(sheet.contains("<t>Cliente 3001</t>"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>%1</v>").arg(QDate(1899, 12, 30).daysTo(QDate(1990, 1, 1).addDays(2)))));
    EXPECT_TRUE(sheet.contains("<col min=\"1\" max=\"2\" width=\"30.7109375\""));
    const QString styles = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/styles.xml")});
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(styles.contains("dd/mm/yyyy"));
}

TEST(SpreadsheetStream, DroppedOrFailedLeavesNothingAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lista.xlsx");
    QFile antigo(path);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    antigo.close();
    {
        SpreadsheetStream xls;
        ASSERT_TRUE(xls.open(path));
        xls.writeRow(1, {QStringLiteral("A")});
        // the user cancels: the stream goes unfinished
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"lista.xlsx"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "antigo");

    // Rows out of order are a mistake of the caller: said at the end, nothing written.
    SpreadsheetStream fora;
    ASSERT_TRUE(fora.open(dir.filePath("fora.xlsx")));
    fora.writeRow(2, {QStringLiteral("B")});
    fora.writeRow(1, {QStringLiteral("A")});
    QString erro;
    EXPECT_FALSE(fora.finish(&erro));
    EXPECT_TRUE(erro.contains("linha 1")) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("fora.xlsx")));

    // A folder that cannot be created.
    SpreadsheetStream sem;
    EXPECT_FALSE(sem.open("/proc/naopode/lista.xlsx", &erro));
    EXPECT_FALSE(erro.isEmpty());
}
