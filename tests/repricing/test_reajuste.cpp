/*
 * Pins the repricing arithmetic with no screens involved: novoPreco's share-weighted new price and
 * its outcome, each rounding rule at its edges and the round trip of its code, the change between
 * two quotations, and proximoBloco's chunk sizing. Each test is table-driven, and every row
 * carries its name or inputs into the failure message so a broken case can be identified.
 */
#include "reajuste.h"
#include "TestDb.h"

#include <gtest/gtest.h>

using namespace reajuste;

namespace {
// Turns a dot-decimal literal into a Decimal; the optional from parse is dereferenced without a
// check, so every literal in these tables has to parse.
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }
}  // namespace

TEST(Reajuste, NewPriceFollowsEachComponentByItsShare)
{
    using S = Situacao;
    using A = Arredondamento;
    struct Caso {
        const char* nome;
        std::optional<const char*> antigo;
        const char *io, *ib, *im;  // indices
        const char *vo, *vb, *vm;  // changes
        A arred;
        S situacao;
        // When the outcome is not Reajustado, the expected price is the old one unchanged, or zero
        // when there was none, so a refusal never alters the price.
        const char* novo;
    } casos[] = {
        {"gold alone", "100", "0.6", "0", "0", "0.10", "0.5", "0.5", A::Centavo, S::Reajustado, "106"},
        {"plating alone", "100", "0", "0.25", "0", "0.5", "0.20", "0.5", A::Centavo, S::Reajustado, "105"},
        {"labour alone, down", "100", "0", "0", "0.15", "0.5", "0.5", "-0.10", A::Centavo, S::Reajustado, "98.5"},
        {"all three", "80", "0.5", "0.3", "0.2", "0.10", "0.05", "0.02", A::Centavo, S::Reajustado, "85.52"},
        {"cent rounding of the product", "19.99", "0.6", "0", "0", "0.0333", "0", "0", A::Centavo, S::Reajustado, "20.39"},
        {"all three with ,90", "80", "0.5", "0.3", "0.2", "0.10", "0.05", "0.02", A::Final90, S::Reajustado, "85.9"},
        {"no change at all", "12.34", "0.6", "0.3", "0.1", "0", "0", "0", A::Centavo, S::Reajustado, "12.34"},
        {"zero indices left alone", "80", "0", "0", "0", "0.10", "0.10", "0.10", A::Centavo, S::SemIndices, "80"},
        {"no price", std::nullopt, "0.6", "0", "0", "0.10", "0", "0", A::Centavo, S::SemPreco, "0"},
        {"zero price", "0", "0.6", "0", "0", "0.10", "0", "0", A::Final90, S::SemPreco, "0"},
        {"negative stored price", "-5", "0.6", "0", "0", "0.10", "0", "0", A::Centavo, S::SemPreco, "-5"},
        {"half the gold price", "10", "0.6", "0", "0", "-0.5", "0", "0", A::Centavo, S::Reajustado, "7"},
        {"gold to nothing: zero", "50", "1", "0", "0", "-1", "0", "0", A::Centavo, S::Negativo, "50"},
        {"below zero", "50", "0.8", "0.2", "0", "-1.3", "-0.1", "0", A::Meio, S::Negativo, "50"},
        {"just under half a cent", "50", "1", "0", "0", "-0.99991", "0", "0", A::Centavo, S::Negativo, "50"},
        {"half a cent is a cent", "50", "1", "0", "0", "-0.9999", "0", "0", A::Centavo, S::Reajustado, "0.01"},
        {"beyond the price column", "99999999999", "0.6", "0", "0", "0.10", "0", "0", A::Centavo, S::Excessivo, "99999999999"},
        {"beyond the exact type", "5000", "999999999", "0", "0", "999999", "0", "0", A::Centavo, S::Excessivo, "5000"},
        {"tiny price lifted to the rule's least", "50", "1", "0", "0", "-0.9999", "0", "0", A::Final99, S::Reajustado, "0.99"},
    };
    // The rows near zero show that rounding to the cent comes before the sign check. 50 × (1 −
    // 0.99991) = 0.0045 rounds to 0.00 and is Negativo, while 50 × 0.0001 = 0.005 rounds to 0.01
    // and is kept. Final99 then lifts that 0.01 to 0.99.
    for (const Caso& c : casos) {
        // A missing stored price is passed as nullopt, distinct from a stored zero, though both
        // end as SemPreco.
        const std::optional<Decimal> antigo = c.antigo ? std::optional(d(*c.antigo)) : std::nullopt;
        const Calculo r = novoPreco(antigo, {d(c.io), d(c.ib), d(c.im)}, {d(c.vo), d(c.vb), d(c.vm)}, c.arred);
        // Enums are compared as int so a mismatch prints as a number, and the row's name says
        // which case failed.
        EXPECT_EQ(int(r.situacao), int(c.situacao)) << c.nome;
        // The computed price is appended as text so the failure shows the actual value next to the
        // case name.
        EXPECT_EQ(r.novo, d(c.novo)) << c.nome << ": " << r.novo.toString().toStdString();
    }
}

// Final90 and Meio pick the nearest step after rounding to the cent. 1.395 becomes 1.40, the
// midpoint between 0.90 and 1.90, which goes up to 1.9. 1.394 becomes 1.39 and goes down to 0.9.
// Likewise 10.245 becomes 10.25 and then 10.5 under Meio.
TEST(Reajuste, RoundingRulesAtTheirBoundaries)
{
    using A = Arredondamento;
    struct {
        A regra;
        const char *preco, *esperado;
    } casos[] = {
        {A::Centavo, "10.004", "10"},    {A::Centavo, "10.005", "10.01"}, {A::Centavo, "0.004", "0.01"},
        {A::Final90, "10.9", "10.9"},    {A::Final90, "10.39", "9.9"},    {A::Final90, "10.40", "10.9"},
        {A::Final90, "10.91", "10.9"},   {A::Final90, "11.39", "10.9"},   {A::Final90, "11.40", "11.9"},
        {A::Final90, "0.10", "0.9"},     {A::Final90, "1.395", "1.9"},    {A::Final90, "1.394", "0.9"},
        {A::Final99, "10.99", "10.99"},  {A::Final99, "10.48", "9.99"},   {A::Final99, "10.49", "10.99"},
        {A::Final99, "11", "10.99"},     {A::Final99, "0.5", "0.99"},
        {A::Meio, "10.24", "10"},        {A::Meio, "10.25", "10.5"},      {A::Meio, "10.74", "10.5"},
        {A::Meio, "10.75", "11"},        {A::Meio, "10.5", "10.5"},       {A::Meio, "0.10", "0.5"},
        {A::Meio, "0.249", "0.5"},       {A::Meio, "10.2449", "10"},      {A::Meio, "10.245", "10.5"},
    };
    // No rule takes a positive price to zero or below its first step: 0.004 gives 0.01, 0.10 gives
    // 0.9 under Final90 and 0.5 under Meio, and 0.5 gives 0.99 under Final99.
    for (const auto& c : casos)
        EXPECT_EQ(arredondar(d(c.preco), c.regra), d(c.esperado)) << codigo(c.regra).toStdString() << " " << c.preco;
    // codigo and deCodigo must round-trip for every rule.
    for (A a : {A::Centavo, A::Final90, A::Final99, A::Meio})
        EXPECT_EQ(deCodigo(codigo(a)), a);
    // An unknown code yields nullopt rather than a default rule.
    EXPECT_EQ(deCodigo(u"7"), std::nullopt);
}

// variacaoEntre returns (new − old) / old. The second case shows six decimals: (300 − 315) / 315 =
// −0.047619.
TEST(Reajuste, ChangeBetweenTwoQuotations)
{
    EXPECT_EQ(variacaoEntre(d("300"), d("315")), d("0.05"));
    EXPECT_EQ(variacaoEntre(d("315"), d("300")), d("-0.047619"));
    // Equal quotations give zero, not nullopt.
    EXPECT_EQ(variacaoEntre(d("300"), d("300")), Decimal());
    // A zero old quotation leaves nothing to divide by and gives nullopt.
    EXPECT_EQ(variacaoEntre(Decimal(), d("300")), std::nullopt);
}

// The next chunk follows the last one's pace towards the time allowed, grows
// at most twice at a time and stays within its bounds.
TEST(Reajuste, ChunkSizedByTheTimeOfTheLastOne)
{
    struct Caso {
        int atual;
        qint64 ms;
        int esperado;
    };
    const Caso casos[] = {
        {500, 50, 500},    // on target
        {500, 100, 250},   // twice as slow: half as many
        {500, 900, 27},    // a loaded server: shrinks at once
        {500, 5000, 20},   // never below the smallest chunk
        {100, 10, 200},    // quick: at most twice as many
        {1500, 10, 2000},  // never above the largest
        {100, 0, 200},     // too quick to measure
        {0, 0, 20},        // nothing measured yet
    };
    // Called with a target of 50 ms, a smallest chunk of 20 and a largest of 2000. 500 pieces in
    // 100 ms scale to 500 × 50 / 100 = 250, and 500 in 900 ms to 27 (27.7 truncated). 100 in 10 ms
    // would be 500 but is held to twice the current chunk, 200.
    for (const Caso& c : casos)
        EXPECT_EQ(proximoBloco(c.atual, c.ms, 50, 20, 2000), c.esperado) << c.atual << " em " << c.ms << " ms";
    // A largest chunk below the smallest wins (tests run with chunks of 4).
    EXPECT_EQ(proximoBloco(4, 1000, 50, 20, 4), 4);
    // Eight would be twice the current chunk, and the largest of 4 still caps it.
    EXPECT_EQ(proximoBloco(4, 1, 50, 20, 4), 4);
}
