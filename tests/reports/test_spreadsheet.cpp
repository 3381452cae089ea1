// Spreadsheet exports read back from the .xlsx file itself (its XML parts).
#include "ReportFixture.h"

#include "Spreadsheet.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QXmlStreamReader>
#include <map>

namespace {
QString part(const QString& xlsx, const QString& name)
{
    return run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name});
}

// One cell as read from sheet1.xml. A cell with no s attribute keeps style 0, which is the first
// cellXfs entry.
struct XCell {
    QString type;   // t attribute: "s" shared string, "" number, "str" formula result
    QString value;  // <v>, or the shared string
    QString formula;
    int style = 0;
};

// Each flag turns true only when its child element (b, i, u) appears inside the font.
struct XFont {
    bool bold = false, italic = false, underline = false;
    QString color, name, size;
};

// Holds what readBook collects. A cell's style indexes xfs, and that xf's fontId, fillId, borderId
// and numFmtId attributes index fonts, fills, borders and numFmts, so every look query goes
// through two tables.
struct Book {
    QString sheetName;
    std::map<QString, XCell> cells;
    std::vector<XFont> fonts;
    QStringList fills;  // fgColor rgb of each fill
    std::vector<std::map<QString, QString>> xfs;  // attributes of cellXfs/xf
    QStringList borders;  // the left style of each border
    // Only custom formats declared in a numFmt element are stored here, keyed by numFmtId.
    // Built-in ids have no entry.
    std::map<int, QString> numFmts;
    // Keyed by 1-based column number, with every column of a col element's min..max span filled
    // in.
    std::map<int, double> colWidths;
    QStringList merges;

    const XCell& cell(const QString& ref) const
    {
        // Absent addresses get this shared empty cell, so reading an unwritten cell gives an empty
        // value and style 0 without touching the map.
        static const XCell none;
        const auto it = cells.find(ref);
        return it == cells.end() ? none : it->second;
    }
    // Each style lookup goes from the cell's style index into xfs, then through that xf's id
    // attribute into the fonts table. at() throws std::out_of_range when the index or the
    // attribute is missing, so a broken style table fails the test instead of returning a default
    // font.
    const XFont& fontOf(const QString& ref) const { return fonts.at(xfs.at(cell(ref).style).at("fontId").toInt()); }
    // QStringList::value returns an empty string for an out-of-range id, unlike the at() used for
    // fonts.
    QString fillOf(const QString& ref) const { return fills.value(xfs.at(cell(ref).style).at("fillId").toInt()); }
    QString borderOf(const QString& ref) const { return borders.value(xfs.at(cell(ref).style).at("borderId").toInt()); }
    QString formatOf(const QString& ref) const
    {
        // A custom format comes back as its code. A built-in one comes back as its id in text,
        // e.g. numFmtId 14 with no numFmt entry gives "14".
        const int id = xfs.at(cell(ref).style).at("numFmtId").toInt();
        return numFmts.count(id) ? numFmts.at(id) : QString::number(id);
    }
};

// Reads four parts in this order: the workbook for the sheet name, the shared strings, sheet1's
// cells and the styles. Shared strings must come before the sheet, because a t="s" value is an
// index into them.
Book readBook(const QString& xlsx)
{
    Book b;
    // With several sheet elements the last name wins. Only sheet1.xml is read for cells.
    QXmlStreamReader wb(part(xlsx, QStringLiteral("xl/workbook.xml")));
    while (!wb.atEnd())
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == u"sheet")
            b.sheetName = wb.attributes().value(QLatin1String("name")).toString();

    QStringList shared;
    QXmlStreamReader ss(part(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    // Each t element is appended, so the list positions match the si order only while each string
    // has a single t.
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t")
            shared << ss.readElementText();

    QXmlStreamReader sh(part(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    // The v and f elements follow their c element, so ref carries the last cell address forward
    // and they attach to that cell.
    QString ref;
    while (!sh.atEnd()) {
        if (sh.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = sh.attributes();
        if (sh.name() == u"c") {
            ref = a.value(QLatin1String("r")).toString();
            XCell c;
            c.type = a.value(QLatin1String("t")).toString();
            c.style = a.value(QLatin1String("s")).toInt();
            // A whole new XCell is assigned, so a repeated address replaces what was read before.
            b.cells[ref] = c;
        } else if (sh.name() == u"v") {
            XCell& c = b.cells[ref];
            c.value = sh.readElementText();
            // An index outside the shared list gives an empty value.
            if (c.type == u"s")
                c.value = shared.value(c.value.toInt());
        } else if (sh.name() == u"f") {
            b.cells[ref].formula = sh.readElementText();
        } else if (sh.name() == u"col") {
            // For example, min=3 max=4 width=12 sets colWidths[3] and colWidths[4] to 12.
            for (int i = a.value(QLatin1String("min")).toInt(); i <= a.value(QLatin1String("max")).toInt(); ++i)
                b.colWidths[i] = a.value(QLatin1String("width")).toDouble();
        } else if (sh.name() == u"mergeCell") {
            b.merges << a.value(QLatin1String("ref")).toString();
        }
    }

    QXmlStreamReader st(part(xlsx, QStringLiteral("xl/styles.xml")));
    // Names the list being read so that same-named children land in the right table. cellStyleXfs
    // is tracked so its xf entries are skipped, keeping xfs positions equal to the cells' s
    // numbers.
    QString section;
    while (!st.atEnd()) {
        const auto tok = st.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            const QStringView n = st.name();
            const auto a = st.attributes();
            // The font, fill and border children use back(), so they rely on a font, fill or
            // border start having been seen first inside that section.
            if (n == u"fonts" || n == u"fills" || n == u"cellXfs" || n == u"cellStyleXfs" || n == u"borders")
                section = n.toString();
            else if (n == u"numFmt")
                b.numFmts[a.value(QLatin1String("numFmtId")).toInt()] = a.value(QLatin1String("formatCode")).toString();
            else if (section == u"fonts" && n == u"font")
                b.fonts.emplace_back();
            else if (section == u"fonts" && n == u"b")
                b.fonts.back().bold = true;
            else if (section == u"fonts" && n == u"i")
                b.fonts.back().italic = true;
            else if (section == u"fonts" && n == u"u")
                b.fonts.back().underline = true;
            else if (section == u"fonts" && n == u"color")
                b.fonts.back().color = a.value(QLatin1String("rgb")).toString();
            else if (section == u"fonts" && n == u"name")
                b.fonts.back().name = a.value(QLatin1String("val")).toString();
            else if (section == u"fonts" && n == u"sz")
                b.fonts.back().size = a.value(QLatin1String("val")).toString();
            else if (section == u"fills" && n == u"fill")
                b.fills << QString();
            else if (section == u"fills" && n == u"fgColor")
                b.fills.back() = a.value(QLatin1String("rgb")).toString();
            else if (section == u"borders" && n == u"border")
                b.borders << QString();
            else if (section == u"borders" && n == u"left")
                b.borders.back() = a.value(QLatin1String("style")).toString();
            else if (section == u"cellXfs" && n == u"xf") {
                // Every attribute is kept, so tests can check the mere presence of one such as
                // applyAlignment.
                std::map<QString, QString> m;
                for (const auto& at : a)
                    m[at.name().toString()] = at.value().toString();
                b.xfs.push_back(m);
            }
        } else if (tok == QXmlStreamReader::EndElement && st.name() == section) {
            section.clear();
        }
    }
    return b;
}
}  // namespace

// Writes text, numbers, decimals, a formula, a date, header looks, a merge and widths, saves the
// file, then checks each of them in the XML.
TEST(Spreadsheet, WrittenCellsAndLooksReadBack)
{
    ReportContext rc;
    Spreadsheet xls(QStringLiteral("Estoque/2024: [filial]"));
    // Reserved characters become '-' and the space is kept: "Estoque/2024: [filial]" turns into
    // "Estoque-2024- -filial-".
    EXPECT_EQ(xls.sheetName(), QStringLiteral("Estoque-2024- -filial-"));
    xls.setCell(1, 1, QStringLiteral("Código"));
    xls.setCell(1, 2, QStringLiteral("Descrição"));
    xls.setCell(1, 3, QStringLiteral("Qtde"));
    xls.setCell(1, 4, QStringLiteral("Preço"));
    xls.range(QStringLiteral("A1:D1")).bold().fill(QColor(0xC0, 0xC0, 0xC0)).borders().align(CellAlign::Center);
    xls.setCell(2, 1, 101);
    xls.setCell(2, 2, QStringLiteral("=HYPERLINK(\"x\")"));  // a typed text stays a text
    xls.setCell(2, 3, *Decimal::parse(QStringLiteral("2.5")));
    xls.setCell(2, 4, *Decimal::parse(QStringLiteral("1234.56")));
    xls.setCell(3, 2, QStringLiteral("Anel & brinco <ouro>"));
    xls.setCell(3, 4, Decimal(-7));
    xls.setFormula(4, 4, QStringLiteral("=SUM(D2:D3)"));
    xls.setCell(5, 1, QDate(2024, 3, 14));
    xls.range(2, 4, 4, 4).numberFormat(QStringLiteral("#,##0.00"));
    xls.cellRange(4, 4).italic().underline().fontColor(Qt::red).fontName(QStringLiteral("Arial")).fontSize(14);
    xls.range(QStringLiteral("A7:D7")).merge().bold();
    xls.setCell(7, 1, QStringLiteral("Total geral"));
    xls.setColumnWidth(2, 40);
    xls.setColumnWidth(3, 4, 12);

    const QString path = rc.path(QStringLiteral("bkp/Estoque.xlsx"));  // the folder is created
    QString why;
    // When save fails, why carries the reason into the failure message.
    ASSERT_TRUE(xls.save(path, &why)) << why.toStdString();
    const Book b = readBook(path);

    EXPECT_EQ(b.sheetName, QStringLiteral("Estoque-2024- -filial-"));
    EXPECT_EQ(b.cell("A1").value, QStringLiteral("Código"));
    EXPECT_EQ(b.cell("B1").value, QStringLiteral("Descrição"));
    EXPECT_EQ(b.cell("A2").value, QStringLiteral("101"));
    EXPECT_EQ(b.cell("A2").type, QString());
    // The text starting with '=' is stored as a shared string, not as a formula.
    EXPECT_EQ(b.cell("B2").type, QStringLiteral("s"));
    EXPECT_EQ(b.cell("B2").value, QStringLiteral("=HYPERLINK(\"x\")"));
    EXPECT_EQ(b.cell("C2").value, QStringLiteral("2.5"));
    EXPECT_EQ(b.cell("D2").value, QStringLiteral("1234.56"));
    EXPECT_EQ(b.cell("B3").value, QStringLiteral("Anel & brinco <ouro>"));
    EXPECT_EQ(b.cell("D3").value, QStringLiteral("-7"));
    // The stored formula has no leading '=' even though it was given with one.
    EXPECT_EQ(b.cell("D4").formula, QStringLiteral("SUM(D2:D3)"));
    EXPECT_EQ(b.cell("A5").value, QStringLiteral("45365"));  // the office suite's serial day of 14/03/2024
    EXPECT_EQ(b.formatOf("A5"), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(b.cell("A7").value, QStringLiteral("Total geral"));
    EXPECT_EQ(b.merges, QStringList{QStringLiteral("A7:D7")});

    // The bold, grey fill, thin border and centring from the A1:D1 range must reach all four
    // header cells.
    for (const char* ref : {"A1", "B1", "C1", "D1"}) {
        EXPECT_TRUE(b.fontOf(ref).bold) << ref;
        EXPECT_EQ(b.fillOf(ref), QStringLiteral("FFC0C0C0")) << ref;
        EXPECT_EQ(b.borderOf(ref), QStringLiteral("thin")) << ref;
        // Only the presence of the applyAlignment attribute is checked, not the alignment value.
        EXPECT_EQ(b.xfs.at(b.cell(ref).style).count("applyAlignment"), 1u) << ref;
    }
    EXPECT_FALSE(b.fontOf("A2").bold);
    EXPECT_TRUE(b.fontOf("A7").bold);
    EXPECT_EQ(b.formatOf("D2"), QStringLiteral("#,##0.00"));
    const XFont& d4 = b.fontOf("D4");
    EXPECT_TRUE(d4.italic && d4.underline && !d4.bold);
    EXPECT_EQ(d4.color, QStringLiteral("FFFF0000"));
    EXPECT_EQ(d4.name, QStringLiteral("Arial"));
    EXPECT_EQ(d4.size, QStringLiteral("14"));
    // The font changes applied to D4 after the number format keep that format, so later looks add
    // to a cell's style rather than replacing it.
    EXPECT_EQ(b.formatOf("D4"), QStringLiteral("#,##0.00"));

    // Checked first so that the at() calls below have entries to read.
    ASSERT_TRUE(b.colWidths.count(2) && b.colWidths.count(4));
    // A tolerance of 1 allows the stored width to differ slightly from the requested one.
    EXPECT_NEAR(b.colWidths.at(2), 40, 1);
    EXPECT_NEAR(b.colWidths.at(3), 12, 1);
    EXPECT_NEAR(b.colWidths.at(4), 12, 1);
}

// Each case adds one bad operation to an otherwise valid sheet. The save must then fail, give a
// reason and create no file.
TEST(Spreadsheet, BadAddressesWriteNothing)
{
    ReportContext rc;
    const struct {
        const char* what;
        std::function<void(Spreadsheet&)> build;
    } cases[] = {
        {"row zero", [](Spreadsheet& x) { x.setCell(0, 1, QStringLiteral("x")); }},
        {"column past the last", [](Spreadsheet& x) { x.setCell(1, 16385, QStringLiteral("x")); }},
        {"unreadable range", [](Spreadsheet& x) { x.range(QStringLiteral("A1:")).bold(); }},
        {"range past the last row", [](Spreadsheet& x) { x.range(1, 1, 1048577, 1).bold(); }},
        {"text too long", [](Spreadsheet& x) { x.setCell(1, 1, QString(40000, u'x')); }},
    };
    // A fresh sheet for each case keeps one case's error from carrying into the next. The same
    // path is reused because no case should create it.
    for (const auto& c : cases) {
        Spreadsheet xls;
        // A valid cell makes sure the failure comes from the bad operation and not from an empty
        // sheet.
        xls.setCell(2, 2, QStringLiteral("ok"));
        c.build(xls);
        const QString path = rc.path(QStringLiteral("ruim.xlsx"));
        QString why;
        EXPECT_FALSE(xls.save(path, &why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(path)) << c.what;
    }
}

// Column names form a base-26 count with no zero digit: 27 is AA, 702 = 26·26 + 26 is ZZ, 703 is
// AAA and 16384 is the last column, XFD.
TEST(Spreadsheet, ColumnNamesBothWays)
{
    const struct {
        int n;
        const char* name;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Spreadsheet::columnName(c.n), QString::fromLatin1(c.name));
        EXPECT_EQ(Spreadsheet::columnNumber(QString::fromLatin1(c.name)), c.n);
    }
    // A text holding a digit is not a column name and gives 0.
    EXPECT_EQ(Spreadsheet::columnNumber(QStringLiteral("A1")), 0);
}

TEST(Spreadsheet, ProgressCountsAndStopsWhenCancelled)
{
    // Built with false as the fourth argument, this one is only counted: steps of 1 and 2 make
    // done() equal 3.
    ExportProgress quiet(nullptr, QStringLiteral("Exportando..."), 3, false);
    EXPECT_TRUE(quiet.step());
    EXPECT_TRUE(quiet.step(2));
    EXPECT_EQ(quiet.done(), 3);

    ExportProgress shown(nullptr, QStringLiteral("Exportando produtos..."), 100);
    EXPECT_TRUE(shown.step());
    QProgressDialog* dlg = nullptr;
    // The dialog is found among the top-level widgets by its object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"dlgProgresso")
            dlg = qobject_cast<QProgressDialog*>(w);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->labelText(), QStringLiteral("Exportando produtos..."));
    // After a cancel, the next step returns false and cancelled() reports it.
    dlg->cancel();
    EXPECT_FALSE(shown.step());
    EXPECT_TRUE(shown.cancelled());
}
