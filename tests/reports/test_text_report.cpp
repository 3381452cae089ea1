// The page grid of TextReport: placement, page header and "&page&", masks,
// pitches, accents and the refusal of positions outside the page.
#include "ReportFixture.h"
#include "Largura.h"
#include "Sobreposicao.h"

#include "Texto.h"

namespace {
struct Item {
    const char* code;
    const char* description;
    const char* value;
};
const Item kItems[] = {
    {"00101", "Anel dourado", "1234.5"},   {"00102", "Brinco pérola", "89.9"}, {"00103", "Colar", "0"},
    {"00104", "Pulseira", "-15.75"},       {"00105", "Tornozeleira", "12345.678"},
    {"00106", "Gargantilha", "123456.5"},  {"00107", "Pingente", "7"},        {"00108", "Tiara", "1000"},
    {"00109", "Argola", "2.5"},
};
}  // namespace

// Builds a 12-line, 40-column order of the nine kItems in two pages. Its expected text is spelled
// out in SmallOrderPagesComeOutAsExpected, so any change here must be matched there.
void buildSmallOrder(TextReport& rep)
{
    rep.lines = 12;
    rep.columns = 40;
    rep.title = QStringLiteral("Pedido 123");
    // The header runs for each new page with that page's number. "&page&" is left in the text and
    // only becomes the final page count when the text is produced, which is why page 1 reads "Pág.
    // 1/2".
    rep.onPageHeader = [&rep](int page) {
        // "PEDIDO 123" is 10 letters centred on column 20, and in the text output it starts at
        // column 15.
        rep.printCentered(1, 20, QStringLiteral("PEDIDO 123"), Font::Bold);
        // Alignment uses the final text: "Pág. 1/2" is 8 letters ending at column 40, so it fills
        // columns 33 to 40.
        rep.printRight(1, 40, QStringLiteral("Pág. %1/&page&").arg(page));
        rep.print(2, 1, QString(40, u'-'));
    };
    rep.open();
    Decimal total;
    int i = 0;
    for (const Item& it : kItems) {
        // Items are printed eight per page, so the ninth item (i = 8) opens page 2.
        if (i > 0 && i % 8 == 0)
            rep.newPage();
        const int line = 3 + i % 8;
        // The dereference assumes every value string in kItems parses.
        const Decimal v = *Decimal::parse(QString::fromLatin1(it.value));
        rep.print(line, 1, QString::fromLatin1(it.code));
        rep.print(line, 8, QString::fromUtf8(it.description));
        // The mask is 9 letters wide, so values are right-aligned to end at column 38.
        // "123.456,50" is 10 letters, wider than the mask, so it starts at column 30 and ends at
        // 39.
        rep.printValue(line, 30, QStringLiteral("##,##0.00"), v);
        // The sum is 1234.5 + 89.9 + 0 − 15.75 + 12345.678 + 123456.5 + 7 + 1000 + 2.5 =
        // 138120.328, which prints as 138.120,33.
        total += v;
        ++i;
    }
    // These land on page 2, the page that is current after the loop. "Total:" ends at column 29,
    // and the total, wider than its mask, starts right after it at column 30.
    rep.printRight(5, 29, QStringLiteral("Total:"), Font::Bold);
    rep.printValue(5, 30, QStringLiteral("##,##0.00"), total, Font::Bold);
    // A negative value takes the second section of the mask. Its field is as wide as the first
    // section (8 letters, columns 30 to 37), so "(5,00)" fills columns 32 to 37.
    rep.printValue(6, 30, QStringLiteral("#,##0.00;(#,##0.00)"), Decimal(-5));
    // In the text output the pitch does not move letters: each letter still takes one character
    // cell.
    rep.print(7, 1, QStringLiteral("Condensado 17 cpi"), Font::Cpi17);
    rep.printCentered(8, 20, QStringLiteral("EXPANDIDO"), Font::Cpi5 | Font::Underline);
    // A lone "&" is not a page marker and is kept as is.
    rep.print(9, 1, QStringLiteral("Observação: peças & cia"), Font::Italic);
    rep.printCentered(12, 20, QStringLiteral("Página 2 de &page&"));
    rep.close();
}

// Builds a 66-line, 96-column order at 12 cpi with 110 items. It uses a ten-line header and a
// "continua..." footer on every page that is broken.
void buildLargeOrder(TextReport& rep)
{
    rep.lines = 66;
    rep.columns = 96;
    rep.defaultPitch = Pitch::Cpi12;
    rep.title = QStringLiteral("Pedido de Venda 4512");
    rep.onPageHeader = [&rep](int page) {
        rep.print(1, 1, QStringLiteral("TRESSOLAS SEMIJOIAS LTDA"), Font::Bold | Font::Cpi10);
        rep.printRight(1, 96, QStringLiteral("Página %1 de &page&").arg(page));
        rep.print(2, 1, QStringLiteral("Rua das Acácias, 120 - Limeira/SP - CNPJ 12.345.678/0001-90"), Font::Cpi17);
        rep.printCentered(4, 48, QStringLiteral("PEDIDO Nº 4512"), Font::Bold | Font::Cpi5);
        rep.print(6, 1, QStringLiteral("Cliente: 000231 - Maria Aparecida da Silva Joias ME"));
        rep.printRight(6, 96, QStringLiteral("Emissão: 14/03/2024"));
        rep.print(7, 1, QStringLiteral("Vendedor: Carlos Eduardo"), Font::Italic);
        rep.printRight(7, 96, QStringLiteral("Tipo: Interna"));
        rep.print(8, 1, LinhaSimples());
        rep.print(9, 1, QStringLiteral("Código"), Font::Bold);
        rep.print(9, 10, QStringLiteral("Descrição"), Font::Bold);
        rep.printRight(9, 64, QStringLiteral("Qtde"), Font::Bold);
        rep.printRight(9, 78, QStringLiteral("Unitário"), Font::Bold);
        rep.printRight(9, 96, QStringLiteral("Total"), Font::Bold);
        rep.print(10, 1, LinhaSimples());
    };
    rep.open();
    static const char* names[] = {"Anel solitário banho ouro 18k", "Brinco argola lisa 3cm", "Colar veneziana 45cm",
                                  "Pulseira riviera zircônias", "Tornozeleira bolinhas", "Pingente coração vazado",
                                  "Gargantilha choker strass", "Brinco ear cuff cravejado"};
    Decimal total;
    int line = 11;
    for (int i = 0; i < 110; ++i) {
        if (line > 60) {
            rep.print(61, 1, LinhaSimples());
            rep.printRight(62, 96, QStringLiteral("continua..."), Font::Italic | Font::Cpi17);
            rep.newPage();
            line = 11;
        }
        // Quantities cycle through 1 to 12.
        const Decimal qt(1 + i % 12);
        // The raw value stays between 4,500,000 and 193,499,999; for i = 0 it is 12,900,000 +
        // 4,500,000 = 17,400,000.
        const Decimal unit = Decimal::fromRaw((12'900'000 + i * 2'350'000) % 189'000'000 + 4'500'000);
        // Rounding each subtotal to two places before adding makes the total the sum of the
        // printed subtotals.
        const Decimal sub = (qt * unit).rounded(2);
        // The code is 1000 + 7i padded to six digits: "001000" for i = 0 and "001763" for i = 109.
        rep.print(line, 1, QStringLiteral("%1").arg(1000 + i * 7, 6, 10, QLatin1Char('0')));
        rep.print(line, 10, QString::fromUtf8(names[i % 8]) + QStringLiteral(" - tam. %1").arg(10 + i % 9));
        // Each mask's width from its start column ends under its header: "###0" covers 61 to 64
        // (Qtde at 64), "##,##0.00" covers 70 to 78 (Unitário at 78), and "###,##0.00" covers 87
        // to 96 (Total at 96).
        rep.printValue(line, 61, QStringLiteral("###0"), qt);
        rep.printValue(line, 70, QStringLiteral("##,##0.00"), unit);
        rep.printValue(line, 87, QStringLiteral("###,##0.00"), sub);
        total += sub;
        ++line;
    }
    rep.print(line, 1, LinhaSimples());
    rep.printRight(line + 1, 84, QStringLiteral("TOTAL DO PEDIDO:"), Font::Bold);
    rep.printValue(line + 1, 87, QStringLiteral("###,##0.00"), total, Font::Bold);
    rep.print(line + 3, 1, QStringLiteral("Observações: entrega pela transportadora; conferir as peças no recebimento."),
              Font::Cpi17);
    rep.print(line + 5, 1, QStringLiteral("_______________________________"));
    rep.print(line + 6, 1, QStringLiteral("Assinatura do cliente"), Font::Cpi17);
    // This goes on the page's last line regardless of where the items ended.
    rep.printCentered(66, 48, QStringLiteral("Documento sem valor fiscal"), Font::Underline | Font::Cpi20);
    rep.close();
}

TEST(TextReport, SmallOrderPagesComeOutAsExpected)
{
    TextReport rep;
    buildSmallOrder(rep);
    ASSERT_EQ(rep.pageCount(), 2);
    EXPECT_TRUE(rep.refusals().isEmpty());
    //                       1        10        20        30        40
    //                       |        |         |         |         |
    const QString page1 = QStringLiteral("              PEDIDO 123        Pág. 1/2\n"
                                         "----------------------------------------\n"
                                         "00101  Anel dourado           1.234,50\n"
                                         "00102  Brinco pérola             89,90\n"
                                         "00103  Colar                      0,00\n"
                                         "00104  Pulseira                 -15,75\n"
                                         "00105  Tornozeleira          12.345,68\n"
                                         "00106  Gargantilha           123.456,50\n"
                                         "00107  Pingente                   7,00\n"
                                         "00108  Tiara                  1.000,00");
    const QString page2 = QStringLiteral("              PEDIDO 123        Pág. 2/2\n"
                                         "----------------------------------------\n"
                                         "00109  Argola                     2,50\n"
                                         "\n"
                                         "                       Total:138.120,33\n"
                                         "                               (5,00)\n"
                                         "Condensado 17 cpi\n"
                                         "               EXPANDIDO\n"
                                         "Observação: peças & cia\n"
                                         "\n"
                                         "\n"
                                         "             Página 2 de 2");
    EXPECT_EQ(rep.toText(1), page1);
    EXPECT_EQ(rep.toText(2), page2);
    // The text of the whole document joins the pages with form feeds.
    EXPECT_EQ(rep.toText(), page1 + u'\f' + page2);
}

TEST(TextReport, HeaderRunsOncePerPageWithItsNumber)
{
    TextReport rep;
    QList<int> calls;
    rep.onPageHeader = [&](int page) { calls << page; };
    rep.open();
    rep.newPage();
    rep.newPage();
    rep.close();
    rep.close();  // a second close changes nothing
    // Each call of open or newPage runs the header once, with page numbers 1, 2 and 3.
    EXPECT_EQ(calls, (QList<int>{1, 2, 3}));
    EXPECT_EQ(rep.pageCount(), 3);

    // Opening again starts a new document.
    calls.clear();
    // Reopening resets the page count and numbering back to 1.
    rep.open();
    rep.close();
    EXPECT_EQ(calls, (QList<int>{1}));
    EXPECT_EQ(rep.pageCount(), 1);

    // A header that asks for a new page does not loop.
    TextReport loop;
    // The header's own newPage is ignored, so open plus one newPage gives two pages, not an
    // endless run.
    loop.onPageHeader = [&](int) { loop.newPage(); };
    loop.open();
    loop.newPage();
    EXPECT_EQ(loop.pageCount(), 2);
}

// Checks that the marker becomes the final page count and that right alignment is measured on the
// text after replacement.
TEST(TextReport, PageMarkerIsTheFinalCountAndAlignsByItsFinalText)
{
    TextReport rep;
    rep.columns = 30;
    rep.onPageHeader = [&](int page) { rep.printRight(1, 30, QStringLiteral("Folha %1 de &page&").arg(page)); };
    rep.open();
    for (int i = 0; i < 11; ++i)
        rep.newPage();
    // Every marker in a text is replaced, not only the first one.
    rep.print(2, 1, QStringLiteral("&page& &page&"));
    rep.close();
    // 12 pages: the marker became two digits, and the text still ends at column 30.
    EXPECT_EQ(rep.toText(1), QString(QString(17, u' ') + QStringLiteral("Folha 1 de 12")));
    EXPECT_EQ(rep.toText(12), QString(QString(16, u' ') + QStringLiteral("Folha 12 de 12\n12 12")));
}

TEST(TextReport, ValuesAreRightAlignedWithinTheMaskWidth)
{
    struct Case {
        const char* mask;
        const char* value;
        const char* line;  // what column 5 onwards shows
    };
    // A field's width is the length of the mask's first section: "##,##0.00" is 9 letters and
    // "#,##0.00" is 8. Literal text such as "R$ " counts toward that width. A value wider than the
    // field starts at the given column.
    const Case cases[] = {
        {"##,##0.00", "1234.5", " 1.234,50"},
        {"##,##0.00", "0.004", "     0,00"},
        {"##,##0.00", "-0.004", "     0,00"},  // rounds to zero: no minus sign
        {"0.000", "2.5", "2,500"},
        {"00000", "42", "00042"},
        {"#,##0.00;-#,##0.00;Zero", "0", "    Zero"},  // width up to the first ";" only
        {"#,##0.00;(#,##0.00)", "-1234.5", "(1.234,50)"},  // wider than the mask: starts at the column
        {"R$ #,##0.00", "10", "   R$ 10,00"},
    };
    for (const Case& c : cases) {
        TextReport rep;
        rep.open();
        rep.printValue(1, 5, QString::fromLatin1(c.mask), *Decimal::parse(QString::fromLatin1(c.value)));
        rep.close();
        // The four blanks are columns 1 to 4, before the field starts at column 5.
        EXPECT_EQ(rep.toText(1), QStringLiteral("    ") + QString::fromLatin1(c.line)) << c.mask << " " << c.value;
    }
}

// startColumn measures a text's left edge on paper in columns of the default pitch.
TEST(TextReport, PitchesPlaceTextsOnPaperByTheirOwnWidth)
{
    // Default 10 cpi: a column is 1/10 inch; a 5 cpi letter takes two columns,
    // a 20 cpi letter half of one.
    struct Case {
        TextAlign align;
        int column;
        const char* text;
        FontFlags font;
        double start;  // in columns of the default pitch, 1 = the page's left edge
    };
    // Traced cases: 9 letters at 5 cpi are 18 columns wide, and centred on 20.5 (the middle of
    // column 20) they start at 11.5. 3 letters at 17 cpi are 30/17 columns and end at 41, the
    // right edge of column 40. 3 letters at 12 cpi are 2.5 columns, so they start at 38.5.
    const Case cases[] = {
        {TextAlign::Left, 5, "abc", Font::Cpi20, 5.0},
        {TextAlign::Center, 20, "EXPANDIDO", Font::Cpi5, 11.5},   // 18 columns wide, centred on the middle of column 20
        {TextAlign::Center, 20, "ABC", Font::Normal, 19.0},
        {TextAlign::Center, 20, "ABCD", Font::Cpi20, 19.5},       // 2 columns wide
        {TextAlign::Right, 40, "R17", Font::Cpi17, 41.0 - 30.0 / 17.0},
        {TextAlign::Right, 40, "R12", Font::Bold | Font::Cpi12, 38.5},
        {TextAlign::Right, 40, "AB", Font::Normal, 39.0},
    };
    for (const Case& c : cases) {
        TextReport rep;
        rep.open();
        const QString t = QString::fromLatin1(c.text);
        if (c.align == TextAlign::Left)
            rep.print(1, c.column, t, c.font);
        else if (c.align == TextAlign::Center)
            rep.printCentered(1, c.column, t, c.font);
        else
            rep.printRight(1, c.column, t, c.font);
        // Each print call is expected to add exactly one text to the page.
        ASSERT_EQ(rep.texts(1).size(), 1u);
        EXPECT_NEAR(rep.startColumn(rep.texts(1).front()), c.start, 1e-9) << c.text;
    }

    // A value field is as wide as the mask in the text's own pitch.
    TextReport rep;
    rep.defaultPitch = Pitch::Cpi12;
    rep.open();
    // At a 12 cpi default, a 5 cpi letter is 12/5 = 2.4 columns. The 5-letter field spans 12
    // columns and "1,00" spans 9.6, so the text starts at 10 + 12 − 9.6 = 12.4.
    rep.printValue(1, 10, QStringLiteral("#0.00"), Decimal(1), Font::Cpi5);  // "1,00" in a field of 5 wide letters
    EXPECT_NEAR(rep.startColumn(rep.texts(1).front()), 10.0 + 12.0 / 5.0, 1e-9);
    EXPECT_EQ(rep.texts(1).front().pitch, Pitch::Cpi5);
}

TEST(TextReport, AccentsKeptOrTransliteratedAfterThePageMarker)
{
    // Transliteration drops accents and turns "&" into a blank but keeps the dash. It happens
    // after the marker is replaced, so "&page&" still becomes "1".
    for (Accents a : {Accents::Keep, Accents::Transliterate}) {
        TextReport rep;
        rep.accents = a;
        rep.open();
        rep.print(1, 1, QStringLiteral("Pág. &page& — Observação: peças & cia"));
        // In both modes a tab and a line break each become a single blank.
        rep.print(2, 1, QStringLiteral("tab\there\nand line"));
        rep.close();
        const QString expected = a == Accents::Keep
                                     ? QStringLiteral("Pág. 1 — Observação: peças & cia\ntab here and line")
                                     : QStringLiteral("Pag. 1 — Observacao: pecas   cia\ntab here and line");
        EXPECT_EQ(rep.toText(1), expected);
    }
}

TEST(TextReport, OrdinalIndicatorsBecomeTheirLetters)
{
    TextReport rep;
    rep.accents = Accents::Transliterate;
    rep.open();
    rep.print(1, 1, QStringLiteral("Pedido Nº 12 — 1ª via, 2º andar"));
    rep.close();
    EXPECT_EQ(rep.toText(1), QStringLiteral("Pedido No 12 — 1a via, 2o andar"));
}

TEST(TextReport, LaterTextsDoNotEraseWithTheirBlanks)
{
    TextReport rep;
    rep.open();
    rep.print(1, 1, QStringLiteral("AAAAAAAAAA"));
    rep.print(1, 3, QStringLiteral("b  b"));
    rep.close();
    // The blanks at columns 4 and 5 leave the earlier "A"s in place; only the letters at columns 3
    // and 6 replace them.
    EXPECT_EQ(rep.toText(1), QStringLiteral("AAbAAbAAAA"));
}

TEST(TextReport, PositionsOutsideThePageAreRefusedOrIgnored)
{
    enum Outcome { Printed, Refused, Ignored };
    struct Case {
        int line, column;
        Outcome outcome;
    };
    // Lines past the page length (30 on a 12-line page) are still printed. A line or column below
    // 1, or a column past 40, is refused with a warning. A line or column of 1000 or more is
    // dropped silently, even when the other coordinate is out of range.
    const Case cases[] = {
        {1, 1, Printed},    {12, 40, Printed}, {30, 40, Printed},  // below the page length: kept, as before
        {0, 1, Refused},    {1, 0, Refused},   {-3, 5, Refused},  {1, -1, Refused}, {1, 41, Refused},
        {1, 999, Refused},  {1000, 1, Ignored}, {1, 1000, Ignored}, {0, 1000, Ignored}, {2000, -5, Ignored},
    };
    for (const Case& c : cases) {
        // The same position rule holds for all four ways of printing.
        for (int op = 0; op < 4; ++op) {
            ScriptedPrompter prompter;
            TextReport rep(&prompter);
            rep.lines = 12;
            rep.columns = 40;
            rep.open();
            switch (op) {
            case 0: rep.print(c.line, c.column, QStringLiteral("X")); break;
            case 1: rep.printCentered(c.line, c.column, QStringLiteral("X")); break;
            case 2: rep.printRight(c.line, c.column, QStringLiteral("X")); break;
            case 3: rep.printValue(c.line, c.column, QStringLiteral("0"), Decimal(7)); break;
            }
            const auto where = testing::Message() << "line " << c.line << " column " << c.column << " op " << op;
            EXPECT_EQ(rep.texts(1).size(), c.outcome == Printed ? 1u : 0u) << where;
            if (c.outcome == Refused) {
                // Each refusal shows exactly one warning and keeps the same message in refusals().
                ASSERT_EQ(prompter.records().size(), 1u) << where;
                EXPECT_EQ(prompter.last().kind, QStringLiteral("warning"));
                EXPECT_EQ(prompter.last().text,
                          QStringLiteral("RDPRINT: Posição de Impressão inválida ou fora da Faixa permitida"));
                EXPECT_EQ(rep.refusals(), QStringList{TextReport::refusalMessage()}) << where;
            } else {
                EXPECT_TRUE(prompter.records().empty()) << where;
                EXPECT_TRUE(rep.refusals().isEmpty()) << where;
            }
        }
    }

    // Without a prompter the refusals are only kept, and the document goes on.
    TextReport quiet;
    quiet.open();
    quiet.print(0, 0, QStringLiteral("X"));
    // Column 81 is refused while column 80 is printed, so the default page is 80 columns wide.
    quiet.print(1, 81, QStringLiteral("X"));
    quiet.print(1, 80, QStringLiteral("Y"));
    EXPECT_EQ(quiet.refusals().size(), 2);
    EXPECT_EQ(quiet.toText(1), QString(QString(79, u' ') + u'Y'));
}

TEST(TextReport, NothingIsAddedAfterClose)
{
    TextReport rep;
    rep.open();
    rep.print(1, 1, QStringLiteral("antes"));
    rep.close();
    rep.print(2, 1, QStringLiteral("depois"));
    rep.newPage();
    // After close, print and newPage are both ignored.
    EXPECT_EQ(rep.pageCount(), 1);
    EXPECT_EQ(rep.toText(1), QStringLiteral("antes"));
}

TEST(TextReport, PrintingBeforeOpenOpensWithTheHeader)
{
    TextReport rep;
    int headers = 0;
    rep.onPageHeader = [&](int) { ++headers; };
    // The first print on an unopened report opens it and runs the header for page 1.
    rep.print(3, 1, QStringLiteral("x"));
    EXPECT_TRUE(rep.isOpen());
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(rep.pageCount(), 1);
}

TEST(TextReport, SeparatorsFillTheirPitchWidth)
{
    // LinhaSimples at 12 cpi and LinhaLonga at 17 cpi are both 8 inches on paper.
    TextReport rep;
    rep.columns = 96;
    rep.defaultPitch = Pitch::Cpi12;
    rep.open();
    rep.print(1, 1, LinhaSimples());
    rep.print(2, 1, LinhaLonga(), Font::Cpi17);
    // Right-aligned at column 96 and still starting at column 1, LinhaLonga at 17 cpi is exactly
    // as wide as the 96 columns at 12 cpi.
    rep.printRight(3, 96, LinhaLonga(), Font::Cpi17);
    for (const PrintedText& t : rep.texts(1))
        EXPECT_NEAR(rep.startColumn(t), 1.0, 1e-9) << t.line;
}

// Fitting a field into its column, in the field's own pitch.
TEST(TextReport, FieldsCutOrWrappedToTheirColumns)
{
    TextReport rep;
    rep.defaultPitch = Pitch::Cpi12;
    // CabemEntre counts the letters of the given pitch that fit between two columns, inclusive. 20
    // to 49 is 30 columns; at 17 cpi that is 30 × 17 / 12 = 42.5, cut to 42. A reversed range
    // gives 0.
    EXPECT_EQ(CabemEntre(rep, 20, 49), 30);                   // 30 columns, same pitch
    EXPECT_EQ(CabemEntre(rep, 20, 49, Font::Cpi17), 42);      // 30 × 17 / 12
    EXPECT_EQ(CabemEntre(rep, 1, 96, Font::Expanded), 40);    // 96 × 5 / 12
    EXPECT_EQ(CabemEntre(rep, 10, 9), 0);
    EXPECT_EQ(NaLargura(QStringLiteral("ANEL SOLITARIO"), 4), "ANEL");
    // Trailing blanks are dropped before the width is applied.
    EXPECT_EQ(NaLargura(QStringLiteral("ANEL    "), 6), "ANEL");  // the blanks go first
    EXPECT_EQ(NaLargura(QStringLiteral("ANEL"), 0), "");
    const struct {
        const char* texto;
        int largura;
        QStringList linhas;
    } casos[] = {
        {"", 10, {""}},
        {"ANEL SOLITARIO ZIRCONIA", 10, {"ANEL", "SOLITARIO", "ZIRCONIA"}},
        {"ANEL SOLITARIO", 14, {"ANEL SOLITARIO"}},
        {"ANEL SOLITARIO", 9, {"ANEL", "SOLITARIO"}},
        {"12345678901234567890 FIM", 8, {"12345678", "90123456", "7890 FIM"}},
        {"  MUITOS   BRANCOS  ", 20, {"MUITOS BRANCOS"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EmLinhas(QString::fromLatin1(c.texto), c.largura), c.linhas) << c.texto;
}

// The paper check the printouts' tests use: texts that share columns of a
// line, or run off the page, are named; blanks at a text's ends cover nothing.
TEST(TextReport, OverlapCheckNamesTextsThatShareColumnsOnPaper)
{
    TextReport rep;
    rep.columns = 40;
    rep.defaultPitch = Pitch::Cpi10;
    rep.open();
    rep.print(1, 1, QStringLiteral("ABCDEFGHIJ"));                  // columns 1 to 10
    rep.print(1, 11, QStringLiteral("KLMNO"));                      // 11 to 15: touches, no overlap
    // 18 letters at 20 cpi take 9 columns (1 to 9), so "X" at column 10 touches but does not
    // overlap.
    rep.print(2, 1, QStringLiteral("ABCDEFGHIJKLMNOPQR"), Font::Cpi20);  // 18 letters at 20 cpi: 9 columns
    rep.print(2, 10, QStringLiteral("X"));
    rep.print(3, 5, QStringLiteral("   Y"));                        // the blanks cover nothing
    rep.print(3, 1, QStringLiteral("ABCDEFG"));                     // 1 to 7: Y sits at 8
    rep.close();
    EXPECT_EQ(Sobreposicoes(rep), QStringList());

    // Three faults are checked. "ABCDEFGHIJK" ends at 11 where "KLMNO" starts. "IMPRESSO EM" fills
    // 30 to 40 while the centred 23 letters run from 14 to 36. "PASSA DA MARGEM" runs from 35 to
    // 49, past column 40.
    TextReport mau;
    mau.columns = 40;
    mau.defaultPitch = Pitch::Cpi10;
    mau.open();
    mau.print(1, 1, QStringLiteral("ABCDEFGHIJK"));
    mau.print(1, 11, QStringLiteral("KLMNO"));
    mau.printRight(2, 40, QStringLiteral("IMPRESSO EM"));
    mau.printCentered(2, 25, QStringLiteral("VENDEDOR MUITO COMPRIDO"));
    mau.print(3, 35, QStringLiteral("PASSA DA MARGEM"));
    mau.close();
    const QStringList e = Sobreposicoes(mau);
    ASSERT_EQ(e.size(), 3) << e.join(u'\n').toStdString();
    // Each message names the later text "sobre" (over) the earlier one it covers.
    EXPECT_TRUE(e[0].contains("\"KLMNO\" sobre \"ABCDEFGHIJK\""));
    EXPECT_TRUE(e[1].contains("sobre \"IMPRESSO EM\""));
    EXPECT_TRUE(e[2].contains("sai da página"));
}
