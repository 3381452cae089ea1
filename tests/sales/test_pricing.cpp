/*
 * Checks the pricing functions alone, with no database or screen: the delivery forecast, quantity
 * multiples, price tiers, gold price, commission, credit, margin with its release decision,
 * discounts, and digit-only codes. Every test builds exact Decimals from literals with d and
 * compares exact results.
 */
#include "pricing.h"
#include "TestDb.h"

#include <gtest/gtest.h>

using namespace pricing;

namespace {
// d dereferences the result of Decimal::parse without checking it, so every literal passed in must
// parse.
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }
}  // namespace

TEST(Pricing, DeliveryForecastCountsEightDaysThatAreNotSundays)
{
    struct Caso {
        QDate hoje, previsao;
    } casos[] = {
        {QDate(2026, 12, 14), QDate(2026, 12, 23)},  // Monday: 8th day next Tuesday, forecast Wednesday
        {QDate(2026, 12, 12), QDate(2026, 12, 22)},  // Saturday: 8th day the Monday nine days later
        {QDate(2026, 12, 18), QDate(2026, 12, 28)},  // Friday: 8th day a Saturday, never a Sunday forecast
        {QDate(2026, 12, 13), QDate(2026, 12, 23)},  // Sunday is not counted itself
    };
    // Each case is checked twice: against its expected forecast, and on its own for never landing
    // on a Sunday.
    for (const auto& c : casos) {
        EXPECT_EQ(PrevisaoEntrega(c.hoje), c.previsao) << c.hoje.toString(Qt::ISODate).toStdString();
        EXPECT_NE(PrevisaoEntrega(c.hoje).dayOfWeek(), Qt::Sunday);
    }
    // ForaDoDomingo moves a Sunday to the next day and returns a Saturday unchanged.
    EXPECT_EQ(ForaDoDomingo(QDate(2026, 12, 27)), QDate(2026, 12, 28));
    EXPECT_EQ(ForaDoDomingo(QDate(2026, 12, 26)), QDate(2026, 12, 26));
}

TEST(Pricing, QuantityRules)
{
    // Multiples of 6: the nearest multiple, a half going to the even count.
    struct {
        const char *qt, *esperado;
    } multiplos[] = {{"8", "6"}, {"9", "12"}, {"15", "12"}, {"12", "12"}, {"21", "24"}, {"2", "0"}};
    for (const auto& c : multiplos)
        EXPECT_EQ(ArredondaMultiplo(d(c.qt), d("6")), d(c.esperado)) << c.qt;
    EXPECT_TRUE(EhMultiplo(d("12"), d("6")));
    EXPECT_FALSE(EhMultiplo(d("8"), d("6")));
    // With a zero multiple, any quantity counts as a multiple.
    EXPECT_TRUE(EhMultiplo(d("7"), Decimal()));
    EXPECT_EQ(ArredondaMeia(d("2.5")), d("3"));
    EXPECT_EQ(ArredondaMeia(d("2.4")), d("2"));
}

TEST(Pricing, PriceTiersTakeTheLargestTierNotAboveTheQuantity)
{
    // The tiers are listed largest first: from 50 units the price is 29.9, from 10 units 35.9.
    // Below 10, the base price of 39.9 stays.
    const std::vector<Nivel> niveis = {{d("50"), d("29.9")}, {d("10"), d("35.9")}};
    struct {
        const char *qt, *preco;
    } casos[] = {{"9", "39.9"}, {"10", "35.9"}, {"49", "35.9"}, {"50", "29.9"}, {"500", "29.9"}, {"0", "39.9"}};
    for (const auto& c : casos)
        EXPECT_EQ(PrecoPorQuantidade(niveis, d(c.qt), d("39.9")), d(c.preco)) << c.qt;
    // With no tiers, the base price comes back rounded to four places: 12.34567 becomes 12.3457.
    EXPECT_EQ(PrecoPorQuantidade({}, d("100"), d("12.34567")), d("12.3457"));
    // A wholesale (or promotion) proposal below the tier stays.
    EXPECT_EQ(PrecoPorQuantidade(niveis, d("24"), d("19.9")), d("19.9"));
    // At 60 units the tier price 29.9 is below the proposal of 32, so the tier wins.
    EXPECT_EQ(PrecoPorQuantidade(niveis, d("60"), d("32")), d("29.9"));
}

TEST(Pricing, GoldCommissionAndCredit)
{
    EXPECT_EQ(PrecoOuro(d("2.5"), d("100")), d("250"));
    EXPECT_EQ(TaxaComissao("I", d("5"), d("8")), d("5"));
    EXPECT_EQ(TaxaComissao("E", d("5"), d("8")), d("8"));
    EXPECT_EQ(TaxaComissao("", d("5"), d("8")), d("5"));
    // The credit is the limit less the open amount less the order: 800 - 100 - 49.9 = 650.1. A
    // zero limit gives zero.
    EXPECT_EQ(SaldoCredito(d("800"), d("100"), d("49.9")), d("650.1"));
    EXPECT_EQ(SaldoCredito(Decimal(), d("100"), d("49.9")), Decimal());
    // 1990 + 20 = 2010 exceeds 2000, while 1980 + 20 = 2000 does not. A zero limit is never
    // exceeded.
    EXPECT_TRUE(ExcedeLimiteConsumidor(d("2000"), d("1990"), d("20")));
    EXPECT_FALSE(ExcedeLimiteConsumidor(d("2000"), d("1980"), d("20")));
    EXPECT_FALSE(ExcedeLimiteConsumidor(Decimal(), d("99999"), d("20")));
}

TEST(Pricing, MarginAndTheQuestionsItAsks)
{
    CustoProduto c;
    c.pcusto = d("9.8");
    c.prconcorrente = d("40");
    c.iss = d("2");                   // 0,80 per unit
    c.vldebicms = d("1.2");           // counts: its rate is filled in
    c.vlcustooperacional = std::nullopt;  // does not count: no rate
    // Cost per unit: 9,80 + 1,20 + 0,80 + 5 % of 30,00 = 13,30.
    const Margem m = CalculaMargem(c, d("30"), d("2"), d("5"));
    EXPECT_EQ(m.custoUnitario, d("13.3"));
    // With price 30 and quantity 2, the gross is 60 and the cost is 2 × 13.30 = 26.60, so the
    // profit is 33.40, or 55.67 % of 60. The real margin uses only pcusto: 60 - 19.60 = 40.40, or
    // 67.33 %.
    EXPECT_EQ(m.vllucro, d("33.4"));
    EXPECT_EQ(m.perlucro.rounded(2), d("55.67"));
    EXPECT_EQ(m.vllucroreal, d("40.4"));
    EXPECT_EQ(m.perlucroreal.rounded(2), d("67.33"));

    // A price of 30 is under the lowest price of 44.9, so it needs release; under 29.9 it is free.
    EXPECT_EQ(PrecisaLiberar(m, d("30"), d("44.9"), false), Liberacao::AbaixoDoMenorPreco);
    EXPECT_EQ(PrecisaLiberar(m, d("30"), d("29.9"), false), Liberacao::Livre);
    const Margem abaixo = CalculaMargem(c, d("5"), d("1"), d("5"));
    // At a price of 5 the unit cost is above the price. The true flag makes the same case free.
    EXPECT_EQ(PrecisaLiberar(abaixo, d("5"), d("44.9"), false), Liberacao::AbaixoDoCusto);
    EXPECT_EQ(PrecisaLiberar(abaixo, d("5"), d("44.9"), true), Liberacao::Livre);
    // A zero price gives no division error.
    EXPECT_EQ(CalculaMargem(c, Decimal(), d("1"), Decimal()).perlucro, Decimal());
}

TEST(Pricing, Discounts)
{
    // Gross 1000 of which 200 on promotion.
    EXPECT_EQ(PercentualDesconto(d("80"), d("1000"), d("200")), d("10"));
    EXPECT_EQ(ValorDesconto(d("10"), d("1000")), d("100"));
    // A discount of 100 over the 800 base is 12.5 %, and 10 over 30 rounds to 33.33.
    EXPECT_EQ(PercentualDesconto(d("100"), d("1000"), d("200")), d("12.5"));
    EXPECT_EQ(PercentualDesconto(d("10"), d("30"), Decimal()), d("33.33"));
    // There is no percentage when the gross is zero, or when the whole gross is on promotion.
    EXPECT_FALSE(PercentualDesconto(d("10"), Decimal(), Decimal()).has_value());
    EXPECT_FALSE(PercentualDesconto(d("10"), d("200"), d("200")).has_value());
    // A discount above the limit is refused and one equal to it is allowed. A zero limit allows
    // any discount.
    EXPECT_FALSE(DescontoPermitido(d("6"), d("5")));
    EXPECT_TRUE(DescontoPermitido(d("5"), d("5")));
    EXPECT_TRUE(DescontoPermitido(d("90"), Decimal()));
    EXPECT_EQ(TotalComDescontoGlobal(d("20"), d("3"), d("10")), d("54"));
    // 20 × 3 = 60 less 10 % gives 54. 19.99 × 3 = 59.97 less 12.5 % gives 52.47375, which rounds
    // to 52.47.
    EXPECT_EQ(TotalComDescontoGlobal(d("19.99"), d("3"), d("12.5")), d("52.47"));
    // A zero net gives zero instead of dividing. PerLucroReal gives (200 - 50) / 200 = 75 %.
    EXPECT_EQ(PercentualDoLiquido(d("5"), Decimal()), Decimal());
    EXPECT_EQ(PerLucroReal(d("200"), d("50")), d("75"));
}

TEST(Pricing, CodesAreDigitsOnly)
{
    EXPECT_TRUE(SoDigitos("0123"));
    EXPECT_FALSE(SoDigitos("12A"));
    // An empty string and a decimal comma both fail the digits-only check.
    EXPECT_FALSE(SoDigitos(""));
    EXPECT_FALSE(SoDigitos("1,5"));
}
