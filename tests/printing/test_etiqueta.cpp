/*
 * Tests the label layer. codigo picks the barcode symbology and value, montar lays out an Etiqueta
 * from DadosEtiqueta and a PerfilImpressora, previa renders it to an image, and zpl and epl write
 * it in those printer languages with a copy count. Layouts are checked geometrically and by
 * decoding the preview with zbarimg, and the language output is compared with golden strings. Both
 * label models, borboleta and retangular, are covered.
 */
#include "CodigoBarras.h"
#include "Etiqueta.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace etiquetas;


namespace {
// Product code 1, reference AN-0001, a description with an accent, price 89.90 and an EAN-13 whose
// check digit is valid, as the next test shows.
DadosEtiqueta anel()
{
    return {1, QStringLiteral("AN-0001"), QStringLiteral("ANEL SOLITÁRIO ZIRC"), *Decimal::parse(u"89.90"),
            QStringLiteral("7891234500014")};
}

// Only "retangular" gets an explicit 40 by 25 mm size; other models keep the profile's own
// defaults.
PerfilImpressora perfil(Linguagem l, const QString& modelo)
{
    PerfilImpressora p;
    p.linguagem = l;
    p.modelo = modelo;
    if (modelo == u"retangular") {
        p.larguraMm = 40;
        p.alturaMm = 25;
    }
    return p;
}

// zbarimg reads the preview as the printer would print it (a white border
// stands for the label stock around the tag).
QString lerPrevia(const QImage& previa)
{
    // A 20-pixel white margin on each side gives the decoder the quiet zone that the label stock
    // would give.
    QImage img(previa.width() + 40, previa.height() + 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < previa.height(); ++y)
        for (int x = 0; x < previa.width(); ++x)
            img.setPixel(x + 20, y + 20, previa.pixel(x, y));
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("t.png"));
    img.save(png);
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    p.waitForFinished(20000);
    // zbarimg prints "SYMBOLOGY:value"; if it is absent or finds nothing, the empty result fails
    // the comparison.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
}  // namespace

TEST(Etiqueta, TheBarcodeIsTheEanWhenValidElseTheShopsCodeElseTheInternalCode)
{
    DadosEtiqueta d = anel();
    EXPECT_EQ(codigo(d), std::make_pair(Simbologia::Ean13, QStringLiteral("7891234500014")));
    // "100001" is not a 13-digit EAN, so the value is still printed but as Code 128.
    d.ean13 = QStringLiteral("100001");
    EXPECT_EQ(codigo(d), std::make_pair(Simbologia::Code128, QStringLiteral("100001")));
    d.ean13 = QStringLiteral("7891234500015");  // wrong check digit: still what the scanner finds
    EXPECT_EQ(codigo(d), std::make_pair(Simbologia::Code128, QStringLiteral("7891234500015")));
    d.ean13.clear();
    // With no EAN at all, the product code 1 becomes the barcode.
    EXPECT_EQ(codigo(d), std::make_pair(Simbologia::Code128, QStringLiteral("1")));
}

TEST(Etiqueta, PreviewDecodesToTheProductsCodeInBothLayouts)
{
    // Each case has the EAN to set, the product code and what zbarimg must read; the empty EAN
    // falls back to the code 4321.
    const struct { const char* ean; qint64 cod; const char* lido; } casos[] = {
        {"7891234500014", 1, "EAN-13:7891234500014"},
        {"100001", 12, "CODE-128:100001"},
        {"", 4321, "CODE-128:4321"},
    };
    for (const char* modelo : {"borboleta", "retangular"})
        for (const auto& c : casos) {
            DadosEtiqueta d = anel();
            d.ean13 = QString::fromLatin1(c.ean);
            d.codprod = c.cod;
            const PerfilImpressora p = perfil(Linguagem::Zpl, QString::fromLatin1(modelo));
            const Etiqueta e = montar(d, p);
            ASSERT_TRUE(e.barras);
            // Everything lies on the label.
            EXPECT_LE(e.barras->x + larguraBarras(*e.barras), e.largura) << modelo << c.ean;
            EXPECT_LE(e.barras->y + e.barras->altura + alturaLegenda(*e.barras), e.altura) << modelo << c.ean;
            for (const TextoEtiqueta& t : e.textos)
                EXPECT_LE(t.y + t.altura, e.altura) << modelo << t.texto.toStdString();
            EXPECT_EQ(lerPrevia(previa(e)), QString::fromLatin1(c.lido)) << modelo << " " << c.ean;
        }
}

TEST(Etiqueta, OffsetsMoveEveryItem)
{
    PerfilImpressora p = perfil(Linguagem::Zpl, QStringLiteral("retangular"));
    const Etiqueta a = montar(anel(), p);
    // deslocX and deslocY must shift every text and the barcode by exactly the same amount.
    p.deslocX = 12;
    p.deslocY = 5;
    const Etiqueta b = montar(anel(), p);
    ASSERT_EQ(a.textos.size(), b.textos.size());
    for (size_t i = 0; i < a.textos.size(); ++i) {
        EXPECT_EQ(b.textos[i].x, a.textos[i].x + 12);
        EXPECT_EQ(b.textos[i].y, a.textos[i].y + 5);
    }
    EXPECT_EQ(b.barras->x, a.barras->x + 12);
    EXPECT_EQ(b.barras->y, a.barras->y + 5);
}

TEST(Etiqueta, ZplGoldenBorboleta)
{
    const PerfilImpressora p = perfil(Linguagem::Zpl, QStringLiteral("borboleta"));
    // The ZPL carries the accents as UTF-8 and the EAN field holds the first 12 digits of
    // 7891234500014; the final ^PQ3 is the copy count of 3.
    const QByteArray z = zpl(montar(anel(), p), p, 3);
    const QByteArray esperado =
        "^XA\n^CI28\n^PW736\n^LL96\n^LH0,0\n~SD15\n"
        "^FO8,8^A0N,24,24^FH^FDAN-0001^FS\n"
        "^FO8,33^A0N,20,20^FH^FDANEL SOLITÁRIO ZIRC^FS\n"
        "^FO8,54^A0N,24,24^FH^FDR$ 89,90^FS\n"
        "^FO487,4^BY2^BEN,68,Y,N^FD789123450001^FS\n"
        "^PQ3\n^XZ\n";
    EXPECT_EQ(z, esperado) << z.toStdString();
}

TEST(Etiqueta, APieceWithoutPriceGetsNoPriceLineInEitherLayout)
{
    DadosEtiqueta d = anel();
    // A default Decimal counts as no price: two text lines instead of three, and no "R$" in the
    // output.
    d.preco = Decimal();
    for (const char* modelo : {"borboleta", "retangular"}) {
        const PerfilImpressora p = perfil(Linguagem::Zpl, QString::fromLatin1(modelo));
        const Etiqueta e = montar(d, p);
        EXPECT_EQ(e.textos.size(), 2u) << modelo;
        EXPECT_FALSE(zpl(e, p, 1).contains("R$")) << modelo;
        EXPECT_EQ(montar(anel(), p).textos.size(), 3u) << modelo;
    }
}

TEST(Etiqueta, EplGoldenRetangular)
{
    DadosEtiqueta d = anel();
    d.ean13 = QStringLiteral("100001");
    // The quotes in the reference are escaped with a backslash inside the EPL string.
    d.referencia = QStringLiteral("AN \"1\"");
    const PerfilImpressora p = perfil(Linguagem::Epl, QStringLiteral("retangular"));
    const QByteArray z = epl(montar(d, p), p, 2);
    const QByteArray esperado =
        "\nN\nI8,A,001\nq320\nQ200,24\nD7\n"
        "A8,8,0,3,1,1,N,\"ANEL SOLIT\xc1RIO ZIRC\"\n"  // Windows-1252
        "A8,30,0,3,1,1,N,\"AN \\\"1\\\"\"\n"
        "A8,52,0,2,2,2,N,\"R$ 89,90\"\n"
        "B58,88,0,1,3,3,84,B,\"100001\"\n"
        "P2\n";
    EXPECT_EQ(z, esperado) << z.toStdString();
}

TEST(Etiqueta, ZplEscapesItsControlCharactersAndSpellsTheCodeSets)
{
    DadosEtiqueta d = anel();
    d.descricao = QStringLiteral("A^B~C_D");
    d.ean13 = QStringLiteral("AN>0001");
    const PerfilImpressora p = perfil(Linguagem::Zpl, QStringLiteral("retangular"));
    const QByteArray z = zpl(montar(d, p), p, 1);
    // With ^FH, ZPL control characters are written as an underscore plus their hex code, so
    // "A^B~C_D" becomes A_5EB_7EC_5FD.
    EXPECT_TRUE(z.contains("^FDA_5EB_7EC_5FD^FS")) << z.toStdString();
    // The Code 128 field starts in set B with >:, writes the literal > as ><, then switches to set
    // C with >5 for the digit pairs of 0001.
    EXPECT_TRUE(z.contains("^FD>:AN><>50001^FS")) << z.toStdString();
}
