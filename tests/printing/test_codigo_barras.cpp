/*
 * Checks the barcode encoders against independent evidence. EAN-13 check digits are compared with
 * a table of known codes. Code 128 data is checked for its split into code sets and its value
 * sequence, with the modulo-103 check value recomputed here. Last, the drawn modules are rendered
 * to a PNG that the external zbarimg reader must decode back to the same text. lerComZbar draws
 * each '1' module as a black column of fixed width inside a white quiet zone.
 */
#include "CodigoBarras.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace barras;

namespace {
// What zbarimg (a reader we did not write) reads in bars drawn from the modules.
QString lerComZbar(const QString& modulos)
{
    // Three pixels per module, a white margin of 15 modules all round, and bars 80 pixels high.
    const int modulo = 3, margem = 15 * modulo, altura = 80;
    QImage img(int(modulos.size()) * modulo + 2 * margem, altura + 2 * margem, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int i = 0; i < modulos.size(); ++i)
        if (modulos[i] == u'1')
            for (int x = 0; x < modulo; ++x)
                for (int y = 0; y < altura; ++y)
                    img.setPixel(margem + i * modulo + x, margem + y, qRgb(0, 0, 0));
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("b.png"));
    img.save(png);
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png});
    // If zbarimg is missing or fails, its output is empty and the comparison with the expected
    // text fails.
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
}  // namespace

TEST(CodigoBarras, Ean13CheckDigitsFromTable)
{
    // The table agrees with EAN-13 weights of 1 and 3 from the left. For 789123450001: 7+9+2+4+0+0
    // = 22 and 3 × (8+1+3+5+0+1) = 54, total 76, so the digit is (10 − 6) % 10 = 4.
    const struct { const char* doze; int digito; } casos[] = {
        {"789123450001", 4}, {"400638133393", 1}, {"590123412345", 7}, {"000000000000", 0},
        {"789100000001", 4}, {"978020137962", 4},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(digitoEan13(QString::fromLatin1(c.doze)), c.digito) << c.doze;
        const QString treze = QString::fromLatin1(c.doze) + QString::number(c.digito);
        EXPECT_TRUE(ean13Valido(treze)) << c.doze;
        // (digit + 1) % 10 is always a different digit, so each of these altered codes must be
        // rejected.
        EXPECT_FALSE(ean13Valido(QString::fromLatin1(c.doze) + QString::number((c.digito + 1) % 10))) << c.doze;
    }
    // Wrong lengths, a letter, a trailing space and a thirteenth digit each get no check digit.
    for (const char* ruim : {"", "12345", "78912345000a", "7891234500014 ", "78912345000145"})
        EXPECT_FALSE(digitoEan13(QString::fromLatin1(ruim))) << ruim;
    EXPECT_FALSE(ean13Valido(u"100001"));
}

TEST(CodigoBarras, Code128PicksCodeSetsAndCheckValue)
{
    const struct { const char* dados; const char* trechos; std::vector<int> valores; } casos[] = {
        // all digits, even: set C alone; 105 + 10 + 2*0 + 3*1 = 118 -> 15
        {"100001", "C:100001", {105, 10, 0, 1, 15}},
        // odd digits: C for all but the last one, which goes in B
        {"12345", "C:1234|B:5", {105, 12, 34, 100, 21, 0}},
        {"AN-0001", "B:AN-|C:0001", {104, 33, 46, 13, 99, 0, 1, 0}},
        {"AB12CD", "B:AB12CD", {104, 33, 34, 17, 18, 35, 36, 0}},
        {"X123456Y", "B:X|C:123456|B:Y", {104, 56, 99, 12, 34, 56, 100, 57, 0}},
        {"1", "B:1", {104, 17, 0}},
    };
    for (const auto& c : casos) {
        const auto t = trechos128(QString::fromLatin1(c.dados));
        ASSERT_TRUE(t) << c.dados;
        QStringList s;
        for (const Trecho128& tr : *t)
            s << QStringLiteral("%1:%2").arg(QChar::fromLatin1(tr.conjunto), tr.dados);
        EXPECT_EQ(s.join(u'|'), QString::fromLatin1(c.trechos)) << c.dados;
        std::vector<int> v = valores128(*t);
        // the check value: start + sum of position * value, modulo 103
        int soma = v[0];
        for (size_t i = 1; i + 1 < v.size(); ++i)
            soma += int(i) * v[i];
        EXPECT_EQ(v.back(), soma % 103) << c.dados;
        // The check value was verified by the formula above, so the last entry is set to 0 on both
        // sides before the rest is compared with the table.
        v.back() = 0;
        std::vector<int> esperado = c.valores;
        esperado.back() = 0;
        EXPECT_EQ(v, esperado) << c.dados;
    }
    EXPECT_EQ(valores128(*trechos128(u"100001")).back(), 15);
    EXPECT_FALSE(trechos128(u""));
    EXPECT_FALSE(trechos128(u"ANEL Ç"));  // set B has no accented letters
}

TEST(CodigoBarras, BarsReadBackByZbar)
{
    // 95 modules: guards of 3, 5 and 3, plus twelve digits of 7 modules each.
    EXPECT_EQ(modulosEan13(u"7891234500014").size(), 95);
    EXPECT_TRUE(modulosEan13(u"7891234500015").isEmpty());
    for (const char* ean : {"7891234500014", "4006381333931", "0000000000000"})
        EXPECT_EQ(lerComZbar(modulosEan13(QString::fromLatin1(ean))), QString::fromLatin1(ean)) << ean;
    // The last case uses lowercase letters, a space and punctuation, all of which are in set B.
    for (const char* d : {"100001", "12345", "AN-0001", "X123456Y", "1", "a b>c{d"})
        EXPECT_EQ(lerComZbar(modulosCode128(QString::fromLatin1(d))), QString::fromLatin1(d)) << d;
}
