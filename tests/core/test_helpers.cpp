#include "Decimal.h"
#include "Formato.h"
#include "Texto.h"
#include "TestDb.h"

#include <gtest/gtest.h>

namespace {
Decimal D(const char* s) { return *Decimal::parse(QString::fromUtf8(s)); }
}

TEST(Decimal, ParsesAndPrintsExactly)
{
    struct { const char* in; const char* out; } cases[] = {
        {"0", "0"}, {"12.50", "12.5"}, {"-0.000001", "-0.000001"}, {".75", "0.75"},
        {"1234567.891234", "1234567.891234"}, {"1.0000005", "1.000001"}, {"+3", "3"},
    };
    for (auto& c : cases)
        EXPECT_EQ(D(c.in).toString(), QString::fromUtf8(c.out)) << c.in;
    for (const char* bad : {"", "abc", "1.2.3", "-", "1,5", "9999999999999999"})
        EXPECT_FALSE(Decimal::parse(QString::fromUtf8(bad))) << bad;
}

TEST(Decimal, ArithmeticAndRounding)
{
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    EXPECT_EQ(D("19.99") * Decimal(3), D("59.97"));
    EXPECT_EQ(D("10") / Decimal(3), D("3.333333"));
    EXPECT_EQ(D("1") / Decimal(0), Decimal());
    EXPECT_EQ(D("2.345").toString(2), "2.35");
    EXPECT_EQ(D("-2.345").toString(2), "-2.35");
    EXPECT_EQ(D("2.345").toString(2, Rounding::HalfEven), "2.34");
    EXPECT_EQ(D("2.349").toString(2, Rounding::Down), "2.34");
    EXPECT_EQ(D("2.341").toString(2, Rounding::Up), "2.35");
    EXPECT_EQ(D("-0.001").toString(2), "0.00");
    EXPECT_LT(D("-1"), D("0.5"));
}

TEST(Texto, SoNumerosTirarPontosTrocarVirgula)
{
    EXPECT_EQ(SoNumeros("123.456.789-09"), "12345678909");
    EXPECT_EQ(SoNumeros("abc"), "00000000000");
    EXPECT_EQ(SoNumeros(""), "00000000000");
    EXPECT_EQ(TirarPontos("1.234.567,89"), "1234567,89");
    EXPECT_EQ(TrocarVirgula("1,5"), "1.5");
}

TEST(Texto, TirarAcentosKeepsLength)
{
    const QString in = QStringLiteral("Ação Çé Ñ ÜÖ à#b&c'd<e>f|g§ª²³´¹º");
    const QString out = TirarAcentos(in);
    EXPECT_EQ(out, QStringLiteral("Acao Ce N UO a b c d e f g       "));
    EXPECT_EQ(out.size(), in.size());
    EXPECT_EQ(TirarAcentos("São Paulo"), "Sao Paulo");
}

TEST(Texto, ArredondarLeavesExactHalves)
{
    struct { const char* in; const char* out; } cases[] = {
        {"7,49", "7"}, {"7,5", "7,5"}, {"7,51", "8"}, {"2,5", "2,5"}, {"2,6", "3"},
        {"3", "3"}, {"7.51", "8"}, {"-2,6", "-3"}, {"abc", "abc"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Arredondar(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Texto, KeyFilters)
{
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
    EXPECT_EQ(LinhaSimples(), QString(96, '-'));
    EXPECT_EQ(LinhaLonga(), QString(136, '-'));
}

TEST(Formato, Masks)
{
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
    for (const char* bad : {"", "abc", "1,2,3", "12a", "1.23,4.5", "--1"})
        EXPECT_FALSE(LerNumero(QString::fromUtf8(bad))) << bad;
}

TEST(Formato, DatesInPortuguese)
{
    const QDate d(2026, 3, 12);
    EXPECT_EQ(FormatDateTime(QStringLiteral(" dddd\" , \"dd\" de \"mmmm\" de \"yyyy"), d),
              QStringLiteral(" quinta-feira , 12 de março de 2026"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy"), d), "12/03/2026");
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn:ss"), QDateTime(d, QTime(9, 5, 7))), "09:05:07");
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:mm"), QDateTime(d, QTime(9, 5, 7))), "09:05");
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddd d/m/yy"), QDate(2026, 11, 1)), QStringLiteral("dom 1/11/26"));
    EXPECT_EQ(FormatarData(QDate(2026, 12, 13)), "13/12/2026");
    EXPECT_EQ(FormatarData(QDate()), "");
}

TEST(Formato, ReadsTypedDates)
{
    EXPECT_EQ(LerData("13/12/2026"), QDate(2026, 12, 13));
    EXPECT_EQ(LerData("1/2/26"), QDate(2026, 2, 1));
    EXPECT_EQ(LerData("29022024"), QDate(2024, 2, 29));
    for (const char* bad : {"31/02/2026", "29/02/2025", "00/01/2026", "12/13/2026", "hoje", ""})
        EXPECT_FALSE(LerData(QString::fromUtf8(bad))) << bad;
}
