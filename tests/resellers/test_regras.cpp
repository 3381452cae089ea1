// The pure rules of reseller bags, as tables.

#include "revenda.h"

#include <gtest/gtest.h>

using namespace revenda;

namespace {
// Reads a decimal string and dereferences the parse result, so callers pass only valid numbers.
Decimal D(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }
// Up to 1000 at 25%, up to 2000 at 30%, and above that an open tier at 35%.
const std::vector<Faixa> kPadrao = {{D("1000"), D("25")}, {D("2000"), D("30")}, {std::nullopt, D("35")}};
}  // namespace

TEST(RegrasRevenda, TheTierReachedByTheSoldValue)
{
    // The tier order in the list does not change the result. Limits are inclusive: 1000.00 stays
    // at 25% and 1000.01 moves to 30%. Without an open tier, 2500 gets the last tier's 30%, and
    // with no tiers at all the rate is zero.
    const std::vector<Faixa> foraDeOrdem = {{std::nullopt, D("35")}, {D("2000"), D("30")}, {D("1000"), D("25")}};
    const std::vector<Faixa> semAberta = {{D("1000"), D("25")}, {D("2000"), D("30")}};
    struct Caso {
        const std::vector<Faixa>* faixas;
        const char* vendido;
        const char* taxa;
    } casos[] = {
        {&kPadrao, "0", "25"},          {&kPadrao, "999.99", "25"},    {&kPadrao, "1000.00", "25"},
        {&kPadrao, "1000.01", "30"},    {&kPadrao, "2000.00", "30"},   {&kPadrao, "2000.01", "35"},
        {&foraDeOrdem, "1000.00", "25"}, {&foraDeOrdem, "1000.01", "30"}, {&foraDeOrdem, "5000", "35"},
        {&semAberta, "2500", "30"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TaxaDaFaixa(*c.faixas, D(c.vendido)), D(c.taxa)) << c.vendido;
    EXPECT_EQ(TaxaDaFaixa({}, D("100")), Decimal());
}

// In "perdida baixada", the lost piece is written off and not charged: 2 × 59.90 + 2 × 250 =
// 619.80, 25% of that is 154.95, and the net is 464.85. In every case the pieces sent equal
// returned plus written off plus sold.
TEST(RegrasRevenda, SettlementArithmeticTable)
{
    // Two products: 10 pieces at 59,90 and 4 at 250,00 (1.599,00 sent).
    struct Caso {
        const char* nome;
        int dev1, perd1, dev2, perd2;
        bool perdaComoVenda;
        const char *vendidas, *valor, *taxa, *comissao, *liquido;
    } casos[] = {
        {"nada vendido", 10, 0, 4, 0, true, "0", "0.00", "25", "0.00", "0.00"},
        {"tudo vendido", 0, 0, 0, 0, true, "14", "1599.00", "30", "479.70", "1119.30"},
        {"parcial", 7, 0, 2, 0, true, "5", "679.70", "25", "169.93", "509.77"},
        {"perdida cobrada", 7, 1, 2, 0, true, "5", "679.70", "25", "169.93", "509.77"},
        {"perdida baixada", 7, 1, 2, 0, false, "4", "619.80", "25", "154.95", "464.85"},
    };
    for (const Caso& c : casos) {
        const std::vector<ItemAcerto> itens = {{1, D("10"), Decimal(c.dev1), Decimal(c.perd1), D("59.90")},
                                               {2, D("4"), Decimal(c.dev2), Decimal(c.perd2), D("250")}};
        const Acerto a = CalculaAcerto(itens, kPadrao, c.perdaComoVenda);
        EXPECT_EQ(a.vendido, D(c.vendidas)) << c.nome;
        EXPECT_EQ(a.valorVendido, D(c.valor)) << c.nome;
        EXPECT_EQ(a.percentual, D(c.taxa)) << c.nome;
        EXPECT_EQ(a.comissao, D(c.comissao)) << c.nome;
        EXPECT_EQ(a.liquido, D(c.liquido)) << c.nome;
        EXPECT_EQ(a.enviado, D("14")) << c.nome;
        EXPECT_EQ(a.enviado, a.devolvido + a.baixado + a.vendido) << c.nome;
    }
}

TEST(RegrasRevenda, InstalmentsAddUpToTheCent)
{
    // 100.00 split three ways puts the leftover cent on the first instalment. Due dates count
    // months from the first date: 31 January gives 28 February, then 31 March.
    const auto p = Parcelas(D("100.00"), 3, QDate(2026, 1, 31));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].valor, D("33.34"));
    EXPECT_EQ(p[1].valor, D("33.33"));
    EXPECT_EQ(p[2].valor, D("33.33"));
    EXPECT_EQ(p[1].vencimento, QDate(2026, 2, 28));
    EXPECT_EQ(p[2].vencimento, QDate(2026, 3, 31));
    EXPECT_EQ(Parcelas(D("0.01"), 1, QDate(2026, 1, 1)).front().valor, D("0.01"));
    EXPECT_TRUE(Parcelas(Decimal(), 2, QDate(2026, 1, 1)).empty()) << "nothing to pay, no receivable";
}

// A client who is not a reseller is refused outright. 600 open plus 400.00 lands exactly at the
// 1000 maximum and passes, while one cent more is a refusal that can be overridden. Block, overdue
// bag and maximum together give three such refusals, the block's reason first; without a maximum,
// two remain.
TEST(RegrasRevenda, RefusalsOfANewBag)
{
    SituacaoRevendedora s;
    EXPECT_FALSE(RecusasDaEmissao(s, D("10")).definitiva.isEmpty()) << "not a reseller";
    s.cadastrada = true;
    s.maximo = D("1000");
    s.emAberto = D("600");
    EXPECT_TRUE(RecusasDaEmissao(s, D("400.00")).vazia()) << "exactly at the maximum";
    EXPECT_EQ(RecusasDaEmissao(s, D("400.01")).liberaveis.size(), 1);
    s.bloqueada = true;
    s.motivo = QStringLiteral("CHEQUE DEVOLVIDO");
    s.maletasVencidas = 1;
    const auto r = RecusasDaEmissao(s, D("500"));
    ASSERT_EQ(r.liberaveis.size(), 3);
    EXPECT_TRUE(r.liberaveis[0].contains(QStringLiteral("CHEQUE DEVOLVIDO")));
    s.maximo.reset();
    EXPECT_EQ(RecusasDaEmissao(s, D("999999")).liberaveis.size(), 2) << "no maximum";
}

TEST(RegrasRevenda, ReturnsAndTiersThatCannotBeCounted)
{
    // A return is refused for an unknown product and for one outside the bag. With two sent, one
    // counted passes, but two counted refuses the next piece.
    EXPECT_FALSE(RecusaDevolucao(false, false, {}, {}).isEmpty());
    EXPECT_EQ(RecusaDevolucao(true, false, {}, {}), QStringLiteral("Esta peça não está na maleta."));
    EXPECT_TRUE(RecusaDevolucao(true, true, D("2"), D("1")).isEmpty());
    EXPECT_FALSE(RecusaDevolucao(true, true, D("2"), D("2")).isEmpty()) << "over-return";
    // Tiers are valid only with the open tier last, limits rising, and no percentage above 100.
    EXPECT_TRUE(ValidaFaixas(kPadrao).isEmpty());
    EXPECT_FALSE(ValidaFaixas({{std::nullopt, D("30")}, {D("1000"), D("25")}}).isEmpty()) << "open tier not last";
    EXPECT_FALSE(ValidaFaixas({{D("2000"), D("25")}, {D("1000"), D("30")}}).isEmpty()) << "limits falling";
    EXPECT_FALSE(ValidaFaixas({{D("1000"), D("101")}}).isEmpty());
    EXPECT_EQ(DescreveFaixas(kPadrao), QStringLiteral("até 1.000,00: 25% · até 2.000,00: 30% · acima: 35%"));
}
