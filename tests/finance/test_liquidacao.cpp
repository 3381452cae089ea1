// The settlement rules apart from the database: charges at the day
// boundaries and how one payment spreads over several titles.
#include "Caixa.h"
#include "FinanceStore.h"
#include "Liquidacao.h"

#include <gtest/gtest.h>

using namespace Liquidacao;

namespace {
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)).value(); }
const QDate kHoje(2026, 3, 10);
const Encargos kEnc{d("0.1"), d("2")};
}  // namespace

TEST(Liquidacao, ChargesAtTheDayBoundaries)
{
    struct Caso {
        QDate venc;
        Decimal valor;
        int dias;
        const char *juros, *multa;
    };
    const Caso casos[] = {
        {kHoje.addDays(1), d("100"), 0, "0", "0"},       // not due yet
        {kHoje, d("100"), 0, "0", "0"},                  // due today: on time
        {kHoje.addDays(-1), d("100"), 1, "0.1", "2"},    // one day late: fine and a day's interest
        {kHoje.addDays(-30), d("448.2"), 30, "13.45", "8.96"},  // 13.446 and 8.964 rounded
        {QDate(), d("100"), 0, "0", "0"},                // no due date: never late
        {QDate(2026, 2, 28), d("0.05"), 10, "0", "0"},   // half a cent rounds down to zero
    };
    for (const Caso& c : casos) {
        const Devido dv = encargos({1, c.venc, c.valor}, kHoje, kEnc);
        EXPECT_EQ(dv.dias, c.dias) << c.venc.toString().toStdString();
        EXPECT_EQ(dv.juros, d(c.juros)) << c.venc.toString().toStdString();
        EXPECT_EQ(dv.multa, d(c.multa)) << c.venc.toString().toStdString();
    }
}

TEST(Liquidacao, PaymentSpreadsOldestFirst)
{
    // Given out of order: the oldest (3) is paid first, then 1, then 2 in part.
    const std::vector<Titulo> ts = {{1, kHoje.addDays(-10), d("200")}, {2, kHoje.addDays(5), d("300")},
                                    {3, kHoje.addDays(-30), d("100")}};
    // 3 owes 100 + 3 + 2 = 105; 1 owes 200 + 2 + 4 = 206; 50 goes to 2's principal.
    const Plano p = planeja(ts, d("361"), kHoje, kEnc);
    ASSERT_TRUE(p.erro.isEmpty()) << p.erro.toStdString();
    ASSERT_EQ(p.partes.size(), 3u);
    EXPECT_EQ(p.partes[0].codrec, 3);
    EXPECT_EQ(p.partes[0].pago(), d("105"));
    EXPECT_EQ(p.partes[0].resto, Decimal());
    EXPECT_EQ(p.partes[1].codrec, 1);
    EXPECT_EQ(p.partes[1].juros, d("2"));
    EXPECT_EQ(p.partes[1].multa, d("4"));
    EXPECT_EQ(p.partes[2].codrec, 2);
    EXPECT_EQ(p.partes[2].principal, d("50"));
    EXPECT_EQ(p.partes[2].resto, d("250"));
    EXPECT_EQ(p.devido, d("611"));
    EXPECT_EQ(p.excedente, Decimal());
    EXPECT_EQ(vencimentoDoResto(kHoje.addDays(5), kHoje), kHoje.addDays(5));
    EXPECT_EQ(vencimentoDoResto(kHoje.addDays(-5), kHoje), kHoje);

    // A payment that stops before a title leaves that one out, untouched.
    const Plano q = planeja(ts, d("105"), kHoje, kEnc);
    ASSERT_TRUE(q.erro.isEmpty());
    ASSERT_EQ(q.partes.size(), 1u);
    EXPECT_EQ(q.partes[0].codrec, 3);

    // More than owed: the excess is told, for the caller to refuse or keep.
    const Plano r = planeja(ts, d("700"), kHoje, kEnc);
    EXPECT_EQ(r.excedente, d("89"));
    EXPECT_EQ(r.partes.size(), 3u);
}

TEST(Liquidacao, RefusalsAndTypedCharges)
{
    const std::vector<Titulo> ts = {{1, kHoje.addDays(-10), d("200")}, {2, kHoje.addDays(-5), d("300")}};
    EXPECT_FALSE(planeja({}, d("10"), kHoje, kEnc).erro.isEmpty());
    EXPECT_FALSE(planeja(ts, Decimal(), kHoje, kEnc).erro.isEmpty());
    EXPECT_FALSE(planeja(ts, d("10.001"), kHoje, kEnc).erro.isEmpty());
    // 5 does not cover title 1's 6 of charges.
    EXPECT_FALSE(planeja(ts, d("5"), kHoje, kEnc).erro.isEmpty());
    // 206 pays title 1; 3 more cannot cover title 2's charges (1.50 + 6): refused, not split.
    EXPECT_FALSE(planeja(ts, d("209"), kHoje, kEnc).erro.isEmpty());
    // Charges typed by profile 1 replace the branch's.
    const Plano p = planeja(ts, d("500"), kHoje, kEnc, {Decimal(), Decimal()}, {Decimal(), Decimal()});
    ASSERT_TRUE(p.erro.isEmpty());
    EXPECT_EQ(p.juros + p.multa, Decimal());
    EXPECT_EQ(p.principal, d("500"));
    EXPECT_FALSE(planeja(ts, d("500"), kHoje, kEnc, {d("-1")}).erro.isEmpty());
}

TEST(Caixa, ExpectedCashCountsOnlyCashMovements)
{
    std::vector<MovimentoCaixa> ms = {
        {"Recebimento", {}, "", "DINHEIRO", true, d("100.10")},
        {"Recebimento", {}, "", "PIX", false, d("50")},
        {"Sangria", {}, "", "DINHEIRO", true, d("-30.05")},
        {"Entrada de pedido", {}, "", "PIX", false, d("20")},
    };
    EXPECT_EQ(Caixa::esperadoEmDinheiro(d("10"), ms), d("80.05"));
    const auto t = Caixa::totaisPorMeio(ms);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].first, "DINHEIRO");
    EXPECT_EQ(t[0].second, d("70.05"));
    EXPECT_EQ(t[1].second, d("70"));
}
