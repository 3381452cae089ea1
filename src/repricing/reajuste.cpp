/*
 * Implements the repricing rules declared in reajuste.h, with no state of its own. novoPreco is
 * the path for a price: it builds the factor from the indices and the changes, and leaves the
 * price alone when the result falls below a cent or beyond a price column. Otherwise it passes the
 * price to arredondar, which rounds to cents and then applies the chosen rule, going through
 * finalMaisProximo for the ,90 and ,99 endings. Codes, captions, quotation changes and chunk sizes
 * are separate helpers.
 */
#include "reajuste.h"

#include <algorithm>

namespace reajuste {

QString codigo(Arredondamento a)
{
    switch (a) {
    case Arredondamento::Centavo: return QStringLiteral("CENTAVO");
    case Arredondamento::Final90: return QStringLiteral("90");
    case Arredondamento::Final99: return QStringLiteral("99");
    case Arredondamento::Meio: return QStringLiteral("050");
    }
    return {};
}

std::optional<Arredondamento> deCodigo(QStringView c)
{
    // An exact, case-sensitive match against the four codes; any other code, an empty one
    // included, yields nullopt.
    for (Arredondamento a : {Arredondamento::Centavo, Arredondamento::Final90, Arredondamento::Final99, Arredondamento::Meio})
        if (c == codigo(a))
            return a;
    return std::nullopt;
}

QString nome(Arredondamento a)
{
    switch (a) {
    case Arredondamento::Centavo: return QStringLiteral("Ao centavo");
    case Arredondamento::Final90: return QStringLiteral("Terminar em ,90");
    case Arredondamento::Final99: return QStringLiteral("Terminar em ,99");
    case Arredondamento::Meio: return QStringLiteral("Múltiplo de 0,50");
    }
    return {};
}

namespace {
const Decimal kCentavo = Decimal::fromRaw(Decimal::kScale / 100);
// The price columns are DECIMAL(15,4): eleven whole digits.
const Decimal kMaiorPreco = Decimal(100'000'000'000LL);

// The nearest of "whole units + ending" (ending below one unit), halves up,
// never below the ending itself.
Decimal finalMaisProximo(Decimal c, Decimal terminacao)
{
    const Decimal inteiro = Decimal(c.toInt());  // c is positive here
    // With ending 0,90 and c = 12,34, abaixo starts at 12,90, above c, so it becomes 11,90 and
    // acima 12,90; 0,44 < 0,56 picks 11,90. At c = 12,40 the distances tie at 0,50 and acima wins.
    // At c = 0,40, abaixo is −0,10, below the ending, so the result is 0,90.
    Decimal abaixo = inteiro + terminacao;
    if (abaixo > c)
        abaixo -= Decimal(1);
    const Decimal acima = abaixo + Decimal(1);
    if (abaixo < terminacao)
        return acima;
    return (c - abaixo) < (acima - c) ? abaixo : acima;
}
}  // namespace

Decimal arredondar(Decimal preco, Arredondamento a)
{
    // Every rule works on the cent value, so Centavo only has to lift anything under 0,01.
    const Decimal c = preco.rounded(2, Rounding::HalfUp);
    switch (a) {
    case Arredondamento::Centavo:
        return c < kCentavo ? kCentavo : c;
    case Arredondamento::Final90:
        return finalMaisProximo(c, Decimal::fromRaw(900'000));
    case Arredondamento::Final99:
        return finalMaisProximo(c, Decimal::fromRaw(990'000));
    case Arredondamento::Meio: {
        // Halves of units: round c × 2 to whole units, halves up.
        const Decimal meio = Decimal::fromRaw(500'000);
        // c = 3,74 doubles to 7,48, rounds to 7 and gives 3,50; c = 3,75 gives 7,50, rounded up to
        // 8, so 4,00; c = 0,20 gives 0, lifted to 0,50.
        const Decimal n = (c * Decimal(2)).rounded(0, Rounding::HalfUp);
        const Decimal r = n * meio;
        return r < meio ? meio : r;
    }
    }
    return c;
}

Calculo novoPreco(std::optional<Decimal> antigo, const Indices& ind, const Variacao& v, Arredondamento a)
{
    const Decimal velho = antigo.value_or(Decimal());
    // The indices are checked before the price, so a product with neither counts as SemIndices.
    if (ind.zerados())
        return {Situacao::SemIndices, velho};
    if (!antigo || antigo->isZero() || antigo->isNegative())
        return {Situacao::SemPreco, velho};
    try {
        // Indices 0,6 / 0,1 / 0,3 with changes 0,10 / 0,05 / 0 give 1 + 0,06 + 0,005 = 1,065; an
        // old price of 200 becomes 213,00 before rounding.
        const Decimal fator = Decimal(1) + ind.ouro * v.ouro + ind.banho * v.banho + ind.maoDeObra * v.maoDeObra;
        const Decimal bruto = velho * fator;
        // Below one cent the rounding would have to invent a price.
        if (bruto.rounded(2, Rounding::HalfUp) < kCentavo)
            return {Situacao::Negativo, velho};
        const Decimal novo = arredondar(bruto, a);
        // Checked after rounding, since an ending rule can carry a price up to the next unit.
        if (novo >= kMaiorPreco)
            return {Situacao::Excessivo, velho};
        return {Situacao::Reajustado, novo};
    } catch (const DecimalOverflow&) {
        return {Situacao::Excessivo, velho};
    }
}

std::optional<Decimal> variacaoEntre(Decimal anterior, Decimal atual)
{
    if (anterior <= Decimal())
        return std::nullopt;
    return atual / anterior - Decimal(1);
}

int proximoBloco(int atual, qint64 decorridoMs, int alvoMs, int minimo, int maximo)
{
    // 2000 products in 50 ms with a 25 ms target give min(4000, 2000 × 25 / 50) = 1000, then
    // raised to minimo and capped at maximo. With no time measured the chunk only doubles, and
    // max(atual, 1) lets a zero chunk grow to 2.
    qint64 n = 2 * qint64(std::max(atual, 1));
    if (decorridoMs > 0)
        n = std::min(n, qint64(atual) * alvoMs / decorridoMs);
    n = std::max<qint64>(n, minimo);
    return int(std::max<qint64>(1, std::min<qint64>(n, maximo)));
}

}  // namespace reajuste
