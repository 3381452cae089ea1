/*
 * Checks the escpos helpers that turn text and receipts into printer bytes. codificar maps text
 * into a code page, ajustar wraps lines to a column count, recibo assembles a whole Recibo, and
 * raster converts a QImage into a bit image. Code pages are verified by running the output through
 * the iconv command. Receipt and logo bytes are compared with hand-written hex through toHex(' ')
 * dumps, so a mismatch shows exactly which byte differs.
 */
#include "EscPos.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace escpos;

namespace {
// iconv (not our code) reads the bytes back in the printer's code page.
QString iconvDe(const QByteArray& bytes, const char* pagina)
{
    // Runs iconv from the given page to UTF-8; closing the write channel ends its input. If iconv
    // is missing, the output is empty and the comparison fails after at most 10 s.
    QProcess p;
    p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QString::fromLatin1(pagina), QStringLiteral("-t"), QStringLiteral("UTF-8")});
    p.waitForStarted();
    p.write(bytes);
    p.closeWriteChannel();
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Shorthand so golden bytes can be written as adjacent string literals, which the compiler joins
// into one hex string.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }
}  // namespace

TEST(EscPos, AccentedLettersKeepTheirAccentsInBothCodePages)
{
    const QString texto = QStringLiteral("ÁÉÍÓÚ áéíóú ÂÊÔ âêô ÃÕ ãõ À à Ç ç ü º ª - Ação São João, coração");
    EXPECT_EQ(iconvDe(codificar(texto, QStringLiteral("CP860")), "CP860"), texto);
    // iconv knows the page as CP1252 while codificar takes the name WPC1252.
    EXPECT_EQ(iconvDe(codificar(texto, QStringLiteral("WPC1252")), "CP1252"), texto);
    // Characters absent from CP860 become '?', one per character, and the blank between them
    // stays.
    EXPECT_EQ(codificar(QStringLiteral("€ ✓"), QStringLiteral("CP860")), QByteArray("? ?"));
    // These are the numbers sent with ESC t, seen as 1b7403 and 1b7410 in the receipts below.
    EXPECT_EQ(numeroCodePage(QStringLiteral("CP860")), 3);
    EXPECT_EQ(numeroCodePage(QStringLiteral("WPC1252")), 16);
}

TEST(EscPos, LinesFitTheColumnsWithoutLosingText)
{
    const QString linha48 = QStringLiteral("Total Geral do Orçamento:                 123,45");
    ASSERT_EQ(linha48.size(), 48);
    // A line of exactly 48 characters at 48 columns is returned unchanged.
    EXPECT_EQ(ajustar({linha48}, 48), QStringList{linha48});
    // Broken at a blank, so words and amounts stay whole.
    EXPECT_EQ(ajustar({linha48}, 42), (QStringList{QStringLiteral("Total Geral do Orçamento:"), QStringLiteral("123,45")}));
    // At 32 columns the result is the same as at 42: "Total Geral do Orçamento:" has 25 characters
    // and fits both, and the run of blanks at the break is dropped rather than carried over.
    EXPECT_EQ(ajustar({linha48}, 32), (QStringList{QStringLiteral("Total Geral do Orçamento:"), QStringLiteral("123,45")}));
    const QString cabecalho = QStringLiteral("Descrição          UN         Vl.Unit.        Sub-Total");
    EXPECT_EQ(ajustar({cabecalho}, 48), (QStringList{QStringLiteral("Descrição          UN         Vl.Unit."), QStringLiteral("Sub-Total")}));
    // An empty line survives as an empty line, while trailing blanks are trimmed.
    EXPECT_EQ(ajustar({QString(), QStringLiteral("abc   ")}, 32), (QStringList{QString(), QStringLiteral("abc")}));
    // A 70-character word with no blank is cut hard into pieces of 32, 32 and 6.
    EXPECT_EQ(ajustar({QString(70, u'x')}, 32), (QStringList{QString(32, u'x'), QString(32, u'x'), QString(6, u'x')}));
}

TEST(EscPos, ReceiptGoldenBytes)
{
    Recibo r;
    r.titulo = QStringLiteral("Jóias Ação");
    r.linhas = {QStringLiteral("Nº 42  Operador: ADMIN"), QStringLiteral("Descrição"), QString(), QStringLiteral("Total:     12,50")};
    r.numero = QStringLiteral("42");
    r.pix = QStringLiteral("000201");
    const QByteArray esperado =
        hex("1b40" "1b7403")                                   // ESC @, ESC t 3 (CP860)
        + hex("1b6101" "1b4501") + hex("4aa2696173204187846f") + "\n"  // centred bold "Jóias Ação"
        + hex("1b4500" "1b6100")
        + hex("4ea7") + " 42  Operador: ADMIN\n"                // "Nº"
        + "Descri" + hex("8784") + "o\n"                       // "Descrição"
        + "\n"
        + "Total:     12,50\n"
        + hex("1b6101" "1d683c" "1d7702" "1d4802")             // centred, height 60, width 2, digits below
        + hex("1d6b49" "03") + "{C" + hex("2a") + "\n"          // GS k 73, Code 128 set C "42"
        + hex("1b6100")
        + hex("1b6101")
        + hex("1d286b040031413200" "1d286b03003143" "06" "1d286b03003145" "31")
        + hex("1d286b0900315030") + "000201"                   // store 6 bytes of payload
        + hex("1d286b03003151" "30") + "\n"
        + hex("1b6100")
        + hex("1b6404" "1d564200");                            // feed, cut
    // 32 columns in CP860; comparing hex dumps makes gtest print readable differences.
    const QByteArray b = recibo(r, 32, QStringLiteral("CP860"));
    EXPECT_EQ(b.toHex(' ').toStdString(), esperado.toHex(' ').toStdString());
}

TEST(EscPos, NoBarcodeOrQrWhenNotGiven)
{
    Recibo r;
    r.linhas = {QStringLiteral("x")};
    const QByteArray b = recibo(r, 48, QStringLiteral("WPC1252"));
    // With no title, number, pix or logo, only reset, code page, the line and the feed and cut
    // remain; WPC1252 selects page 16.
    EXPECT_EQ(b, hex("1b40" "1b7410") + "x\n" + hex("1b6404" "1d564200"));
}

TEST(EscPos, TheLogoIsARasterBitImageAboveTheTitle)
{
    // 10 x 2: black at 0, 1 and 9 of the first row, at 8 of the second;
    // a transparent black and a light grey are paper.
    QImage img(10, 2, QImage::Format_ARGB32);
    img.fill(Qt::white);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {9, 0}, {8, 1}})
        img.setPixel(x, y, qRgb(0, 0, 0));
    img.setPixel(0, 1, qRgba(0, 0, 0, 0));
    img.setPixel(1, 1, qRgb(200, 200, 200));
    // The 10-pixel row needs 2 bytes, so width and height are both 2 in the header, low byte
    // first. Bits are most significant first: c0 40 sets x=0, x=1 and x=9, and 00 80 sets x=8.
    EXPECT_EQ(raster(img, 576).toHex(' ').toStdString(),
              hex("1d7630" "00" "0200" "0200" "c040" "0080").toHex(' ').toStdString());
    // A null image gives no bytes at all, so a receipt without a logo gets no raster command.
    EXPECT_TRUE(raster(QImage(), 576).isEmpty());

    // Wider than the roll: shrunk to its dots, proportions kept.
    QImage largo(1000, 100, QImage::Format_RGB32);
    largo.fill(Qt::black);
    // 48 and 72 bytes per row are 384 and 576 dots, pontosPorLinha for 32 and 48 columns. At 384
    // dots the 1000×100 image becomes 38.4 rows high, hence bytes*8/10 with a tolerance of 1 for
    // rounding.
    for (const auto& [colunas, bytes] : {std::pair{32, 48}, {48, 72}}) {
        const QByteArray r = raster(largo, pontosPorLinha(colunas));
        ASSERT_GE(r.size(), 8);
        EXPECT_EQ(quint8(r[4]) + 256 * quint8(r[5]), bytes) << colunas;
        const int h = quint8(r[6]) + 256 * quint8(r[7]);
        EXPECT_NEAR(h, bytes * 8 / 10, 1) << colunas;
        // 8 header bytes plus one byte per 8 dots for every row.
        EXPECT_EQ(r.size(), 8 + bytes * h);
    }

    // In the receipt: centred, before the bold title.
    Recibo rc;
    rc.titulo = QStringLiteral("Loja");
    // An 8×1 black logo packs into one byte with all bits set, placed between centring on and off.
    rc.logo = QImage(8, 1, QImage::Format_RGB32);
    rc.logo.fill(Qt::black);
    EXPECT_EQ(recibo(rc, 32, QStringLiteral("CP860")).toHex(' ').toStdString(),
              (hex("1b40" "1b7403") + hex("1b6101" "1d7630" "00" "0100" "0100" "ff") + "\n" + hex("1b6100")
               + hex("1b6101" "1b4501") + "Loja\n" + hex("1b4500" "1b6100") + hex("1b6404" "1d564200"))
                  .toHex(' ').toStdString());
}
