/*
 * Unit tests for the shared helpers. Decimal is tested for exact parsing and printing, arithmetic,
 * rounding modes and throwing DecimalOverflow outside its range. The Texto string filters,
 * keystroke filters and separator lines are tested next. Formato is tested on numeric masks,
 * reading typed numbers and dates, Portuguese date formatting and the checks that a value fits its
 * DECIMAL column. Most tests run a table of input and expected output, streaming the input into
 * any failure message.
 */
#include "Decimal.h"
#include "Formato.h"
#include "Texto.h"
#include "TestDb.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Dereferences the parsed optional unchecked, so it is used only with literals the tests expect to
// parse.
Decimal D(const char* s) { return *Decimal::parse(QString::fromUtf8(s)); }
}

TEST(Decimal, ParsesAndPrintsExactly)
{
    // toString drops trailing zeros, puts a 0 before a bare point, drops a leading '+', and keeps
    // six decimals, so "1.0000005" prints "1.000001".
    struct { const char* in; const char* out; } cases[] = {
        {"0", "0"}, {"12.50", "12.5"}, {"-0.000001", "-0.000001"}, {".75", "0.75"},
        {"1234567.891234", "1234567.891234"}, {"1.0000005", "1.000001"}, {"+3", "3"},
    };
    for (auto& c : cases)
        EXPECT_EQ(D(c.in).toString(), QString::fromUtf8(c.out)) << c.in;
    // Refused inputs: empty text, letters, two points, a lone sign, a comma as the decimal mark,
    // and a 16-digit integer beyond the range.
    for (const char* bad : {"", "abc", "1.2.3", "-", "1,5", "9999999999999999"})
        EXPECT_FALSE(Decimal::parse(QString::fromUtf8(bad))) << bad;
}

TEST(Decimal, ArithmeticAndRounding)
{
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    EXPECT_EQ(D("19.99") * Decimal(3), D("59.97"));
    // Division keeps six decimal places: 10 / 3 gives 3.333333.
    EXPECT_EQ(D("10") / Decimal(3), D("3.333333"));
    // Division by zero gives a default Decimal instead of throwing.
    EXPECT_EQ(D("1") / Decimal(0), Decimal());
    // The default rounding is half away from zero, so 2.345 gives 2.35 and -2.345 gives -2.35.
    // HalfEven gives 2.34 instead.
    EXPECT_EQ(D("2.345").toString(2), "2.35");
    EXPECT_EQ(D("-2.345").toString(2), "-2.35");
    EXPECT_EQ(D("2.345").toString(2, Rounding::HalfEven), "2.34");
    EXPECT_EQ(D("2.349").toString(2, Rounding::Down), "2.34");
    EXPECT_EQ(D("2.341").toString(2, Rounding::Up), "2.35");
    // A negative value that rounds to zero prints with no minus sign.
    EXPECT_EQ(D("-0.001").toString(2), "0.00");
    EXPECT_LT(D("-1"), D("0.5"));
}

TEST(Texto, SoNumerosTirarPontosTrocarVirgula)
{
    EXPECT_EQ(SoNumeros("123.456.789-09"), "12345678909");
    // With no digits at all, SoNumeros gives eleven zeros rather than an empty string.
    EXPECT_EQ(SoNumeros("abc"), "00000000000");
    EXPECT_EQ(SoNumeros(""), "00000000000");
    EXPECT_EQ(TirarPontos("1.234.567,89"), "1234567,89");
    EXPECT_EQ(TrocarVirgula("1,5"), "1.5");
}

TEST(Texto, TirarAcentosKeepsLength)
{
    const QString in = QStringLiteral("Ação Çé Ñ ÜÖ à#b&c'd<e>f|g§ª²³´¹º");
    const QString out = TirarAcentos(in);
    // Accented letters become their base letter, and each listed symbol becomes one space, so the
    // length never changes.
    EXPECT_EQ(out, QStringLiteral("Acao Ce N UO a b c d e f g       "));
    EXPECT_EQ(out.size(), in.size());
    EXPECT_EQ(TirarAcentos("São Paulo"), "Sao Paulo");
}

TEST(Texto, ArredondarLeavesExactHalves)
{
    // Arredondar rounds to a whole number, except that an exact half such as 7,5 or 2,5 comes back
    // unchanged. Either ',' or '.' is read as the decimal mark, and text that is not a number
    // passes through as it is.
    struct { const char* in; const char* out; } cases[] = {
        {"7,49", "7"}, {"7,5", "7,5"}, {"7,51", "8"}, {"2,5", "2,5"}, {"2,6", "3"},
        {"3", "3"}, {"7.51", "8"}, {"-2,6", "-3"}, {"abc", "abc"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Arredondar(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Texto, KeyFilters)
{
    // FiltrarDecimal turns '.' into ',' while the text has no comma yet. A second separator gives
    // a null char and a beep. Digits and backspace (code 8) pass, and a letter is dropped with a
    // beep. FiltrarInteiro drops letters and ',' without a beep.
    EXPECT_EQ(FiltrarDecimal('.', "12").ch, QChar(','));
    EXPECT_EQ(FiltrarDecimal(',', "12").ch, QChar(','));
    auto second = FiltrarDecimal(',', "1,2");
    EXPECT_TRUE(second.ch.isNull());
    EXPECT_TRUE(second.beep);
    auto secondDot = FiltrarDecimal('.', "1,2");
    EXPECT_TRUE(secondDot.ch.isNull());
    EXPECT_EQ(FiltrarDecimal('7', "1,2").ch, QChar('7'));
    EXPECT_EQ(FiltrarDecimal(QChar(8), "1,2").ch, QChar(8));
    EXPECT_TRUE(FiltrarDecimal('a', "").ch.isNull());
    EXPECT_TRUE(FiltrarDecimal('a', "").beep);
    EXPECT_EQ(FiltrarInteiro('5').ch, QChar('5'));
    auto letter = FiltrarInteiro('x');
    EXPECT_TRUE(letter.ch.isNull());
    EXPECT_FALSE(letter.beep);
    EXPECT_TRUE(FiltrarInteiro(',').ch.isNull());
}

TEST(Texto, Separators)
{
    // The separator lines are 96 and 136 dashes wide.
    EXPECT_EQ(LinhaSimples(), QString(96, '-'));
    EXPECT_EQ(LinhaLonga(), QString(136, '-'));
}

TEST(Formato, Masks)
{
    // In a mask, '0' forces a digit, '#' is an optional digit, ',' groups thousands (printed as
    // '.'), the decimal mark prints as ',', and literal text stays. A ';' adds a negative section
    // and then a zero section. The zero section is picked after rounding, so 0.001 prints "zero".
    // Halves round away from zero: 2.5 gives 3, and 999.995 gives 1.000,00.
    struct { const char* mask; const char* value; const char* out; } cases[] = {
        {"0.00", "3.456", "3,46"},
        {"0.00", "0", "0,00"},
        {"0.000", "1.5", "1,500"},
        {"##,##0.00", "1234567.891", "1.234.567,89"},
        {"##,##0.00", "0", "0,00"},
        {"#,##0.00", "999.995", "1.000,00"},
        {"#,##0.00", "-1234.5", "-1.234,50"},
        {"R$ ##,##0.00", "1500", "R$ 1.500,00"},
        {"00000", "42", "00042"},
        {"000", "7", "007"},
        {"0000000000", "123", "0000000123"},
        {"0.##", "2.5", "2,5"},
        {"0.##", "2", "2"},
        {"#,##0.00;(#,##0.00)", "-5", "(5,00)"},
        {"#,##0.00;-#,##0.00;zero", "0.001", "zero"},
        {"0", "2.5", "3"},
        {"0", "-2.5", "-3"},
    };
    for (auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), D(c.value)), QString::fromUtf8(c.out))
            << c.mask << " " << c.value;
}

TEST(Formato, ReadsTypedNumbers)
{
    // The cases show ',' as the decimal mark with '.' grouping thousands. A lone '.' followed by
    // three digits groups ("1.234" is 1234), while "12.5" is a decimal. Blanks around the number
    // and a trailing comma are accepted.
    struct { const char* in; const char* out; } good[] = {
        {"1.234,56", "1234.56"}, {"1234,56", "1234.56"}, {"0,5", "0.5"}, {",5", "0.5"},
        {"-3", "-3"}, {"1.234", "1234"}, {"12.5", "12.5"}, {" 7 ", "7"}, {"10,", "10"},
        {"1.234.567", "1234567"},
    };
    for (auto& c : good) {
        auto v = LerNumero(QString::fromUtf8(c.in));
        ASSERT_TRUE(v) << c.in;
        EXPECT_EQ(v->toString(), QString::fromUtf8(c.out)) << c.in;
    }
    // Refused: empty text, letters, two commas, mixed separators after the decimal mark, and a
    // doubled sign.
    for (const char* bad : {"", "abc", "1,2,3", "12a", "1.23,4.5", "--1"})
        EXPECT_FALSE(LerNumero(QString::fromUtf8(bad))) << bad;
}

TEST(Formato, DatesInPortuguese)
{
    const QDate d(2026, 3, 12);
    // Quoted text is copied as it is. dddd and mmmm give the full weekday and month names in
    // Portuguese.
    EXPECT_EQ(FormatDateTime(QStringLiteral(" dddd\" , \"dd\" de \"mmmm\" de \"yyyy"), d),
              QStringLiteral(" quinta-feira , 12 de março de 2026"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy"), d), "12/03/2026");
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn:ss"), QDateTime(d, QTime(9, 5, 7))), "09:05:07");
    // After hh, "mm" means minutes, so this gives "09:05", the same as the "nn" pattern above.
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:mm"), QDateTime(d, QTime(9, 5, 7))), "09:05");
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddd d/m/yy"), QDate(2026, 11, 1)), QStringLiteral("dom 1/11/26"));
    EXPECT_EQ(FormatarData(QDate(2026, 12, 13)), "13/12/2026");
    // An invalid QDate formats as an empty string.
    EXPECT_EQ(FormatarData(QDate()), "");
}

TEST(Formato, ReadsTypedDates)
{
    EXPECT_EQ(LerData("13/12/2026"), QDate(2026, 12, 13));
    // A two-digit year is read as 20yy. Eight digits with no separators are read as ddmmyyyy.
    // Impossible days or months, such as 31/02 or 29/02 in 2025, are refused.
    EXPECT_EQ(LerData("1/2/26"), QDate(2026, 2, 1));
    EXPECT_EQ(LerData("29022024"), QDate(2024, 2, 29));
    for (const char* bad : {"31/02/2026", "29/02/2025", "00/01/2026", "12/13/2026", "hoje", ""})
        EXPECT_FALSE(LerData(QString::fromUtf8(bad))) << bad;
}

// Results outside the range throw; they never wrap into a plausible number
// (2147483648 × 2147483648 used to show 0, a 12-digit quantity × 69,90 a
// negative subtotal).
TEST(Decimal, ArithmeticOutsideTheRangeThrows)
{
    // fromRaw takes raw units of 0.000001, so fromRaw(1) is the smallest step, and these are the
    // largest and smallest values Decimal holds.
    const Decimal max = Decimal::fromRaw(INT64_MAX);
    const Decimal min = Decimal::fromRaw(INT64_MIN);
    const std::pair<const char*, std::function<Decimal()>> casos[] = {
        {"2147483648 x 2147483648", [] { return D("2147483648") * D("2147483648"); }},
        {"999999999999 x 69.90", [] { return D("999999999999") * D("69.90"); }},
        {"max + 0.000001", [&] { return max + Decimal::fromRaw(1); }},
        {"min - 0.000001", [&] { return min - Decimal::fromRaw(1); }},
        {"-min", [&] { return -min; }},
        {"max / 0.5", [&] { return max / D("0.5"); }},
        {"+= past max", [&] { Decimal d = max; d += Decimal(1); return d; }},
        {"units past the range", [] { return Decimal(10'000'000'000'000LL); }},
        {"double past the range", [] { return Decimal::fromDouble(1e20); }},
    };
    for (const auto& [nome, conta] : casos)
        EXPECT_THROW(conta(), DecimalOverflow) << nome;
    // Right at the edges nothing throws.
    EXPECT_EQ((max - Decimal::fromRaw(1)) + Decimal::fromRaw(1), max);
    // A product close to the limit that still fits gives the exact digits.
    EXPECT_EQ(D("99999999999.9999") * Decimal(9), D("899999999999.9991"));
    // Parsing a value past the range gives no value instead of throwing.
    EXPECT_FALSE(Decimal::parse(u"9223372036854.999999"));  // one past the largest value
}

// A typed value beyond what its DECIMAL column holds is refused before any
// statement: decimal(15,4) holds 11 whole digits, decimal(9,4) five.
TEST(Formato, NumberThatDoesNotFitItsColumn)
{
    // With no sizes given, the check allows 11 whole digits and four decimals.
    EXPECT_TRUE(CabeNaColuna(D("99999999999.9999")));
    EXPECT_FALSE(CabeNaColuna(D("100000000000")));
    EXPECT_FALSE(CabeNaColuna(D("-100000000000")));
    EXPECT_TRUE(CabeNaColuna(D("99999.9999"), 9, 4));
    // The value is rounded to the column scale first: 99999.99995 becomes 100000.0000, which needs
    // six whole digits.
    EXPECT_FALSE(CabeNaColuna(D("99999.99995"), 9, 4));  // rounds to 100000
    EXPECT_FALSE(CabeNaColuna(D("123456"), 9, 4));
    EXPECT_TRUE(CabeNaColuna(Decimal(), 9, 4));
    EXPECT_EQ(MensagemNumeroGrande("Preço"), "O valor informado em \"Preço\" é maior do que o campo aceita.");
}

// One-line fields: control characters go, a value of invisible characters
// only is no value.
TEST(Texto, LimparLinhaDropsControlAndLoneInvisibleCharacters)
{
    // \n, \t and \r each become one space, and other control characters are dropped. A value made
    // only of invisible characters, or of spaces mixed with them, becomes a null QString. Plain
    // spaces alone are kept, and invisible characters stay when visible text is present.
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("ANEL"), QStringLiteral("ANEL")},
        {QString::fromUtf16(u"AN\u0000EL", 5), QStringLiteral("ANEL")},
        {QStringLiteral("LINHA 1\nLINHA 2"), QStringLiteral("LINHA 1 LINHA 2")},
        {QStringLiteral("A\tB\r"), QStringLiteral("A B ")},
        {QString::fromUtf16(u"\u0007\u001bX"), QStringLiteral("X")},
        {QString::fromUtf16(u"\u202e"), QString()},
        {QString::fromUtf16(u" \u200b\u200b "), QString()},
        {QString::fromUtf16(u"\u0000\u0001", 2), QString()},
        {QString::fromUtf16(u"\u202eLATOT"), QString::fromUtf16(u"\u202eLATOT")},  // visible text stays whole
        {QString::fromUtf16(u"JOIA \U0001F48D"), QString::fromUtf16(u"JOIA \U0001F48D")},
        {QStringLiteral("   "), QStringLiteral("   ")},
    };
    for (const auto& [entrada, saida] : casos)
        EXPECT_EQ(LimparLinha(entrada), saida) << entrada.toStdString();
    // PareceNumero accepts the same typed-number shapes that LerNumero reads, blanks around the
    // number included.
    for (const char* n : {"12", "1.234,56", "-3", "0,5", " 42 "})
        EXPECT_TRUE(PareceNumero(QString::fromUtf8(n))) << n;
    for (const char* n : {"", "abc", "12a", "1,2,3", ","})
        EXPECT_FALSE(PareceNumero(QString::fromUtf8(n))) << n;
}
