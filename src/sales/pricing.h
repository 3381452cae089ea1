#pragma once
// Pricing rules of the sales order screen: delivery forecast, quantity rules,
// price tiers, margins, discounts and rounding. Pure functions: no widgets,
// no database, so they are tested with tables of cases.

#include "Decimal.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace pricing {

// Delivery forecast of a new order: counting from today, eight days that are
// not Sundays; the forecast is the day after the eighth. A forecast that
// falls on a Sunday moves to the Monday after (nobody delivers on Sundays).
QDate PrevisaoEntrega(const QDate& hoje);
// The rule of the delivery date field: a Sunday becomes the Monday after.
QDate ForaDoDomingo(const QDate& d);

// Quantity of a product sold in multiples: the nearest multiple, a half
// going to the even number of packs (8 of 6 -> 6, 9 -> 12, 15 -> 12).
Decimal ArredondaMultiplo(Decimal qt, Decimal multiplo);
bool EhMultiplo(Decimal qt, Decimal multiplo);
// "MEIA" fractioning: whole numbers, a half or more upwards.
Decimal ArredondaMeia(Decimal qt);

// One price tier of a product: from qtde units on, the unit price is preco.
struct Nivel {
    Decimal qtde;
    Decimal preco;
};
// The price of the tier with the largest qtde not above qt; precoBase when
// no tier applies (or qt is not positive). A tier is a discount for the
// quantity, so it never raises a proposal that is already lower (a
// wholesale or promotion price). Held with four places.
Decimal PrecoPorQuantidade(const std::vector<Nivel>& niveis, Decimal qt, Decimal precoBase);

// Gold products are priced by their gold weight times the gold index.
Decimal PrecoOuro(Decimal pesoAU, Decimal indice);

// Commission rate: the external rate for a seller whose kind is not "I"
// (internal), else the internal rate; no seller counts as internal.
Decimal TaxaComissao(const QString& tipovendedor, Decimal percomis, Decimal perComissExt);

// What CalculaMargem needs of the product (rates in percent; an absent rate
// is zero; the optional costs count only when their rate is filled in).
struct CustoProduto {
    Decimal pcusto;
    Decimal prconcorrente;
    Decimal iss, perinss, percsll, perirpj, percofins, percdebpiscofins;
    std::optional<Decimal> vlcustooperacional;  // when percustoop is filled in
    std::optional<Decimal> vldebicms;           // when percdebicms is filled in
};

struct Margem {
    Decimal custoUnitario;  // cost with taxes, operating cost and commission
    Decimal vllucro, perlucro;
    Decimal vllucroreal, perlucroreal;
};
Margem CalculaMargem(const CustoProduto& c, Decimal preco, Decimal qt, Decimal taxaComissao);

enum class Liberacao {
    Livre,               // nothing to ask
    AbaixoDoCusto,       // "Valor de venda menor que o custo do produto..."
    AbaixoDoMenorPreco,  // "Valor de venda menor que o menor preço..."
};
// Which question the margin asks; promotions are never questioned.
Liberacao PrecisaLiberar(const Margem& m, Decimal preco, Decimal menorPreco, bool promocao);

// The walk-in consumer's limit per order: 0 or less means none.
bool ExcedeLimiteConsumidor(Decimal limite, Decimal liquidoAtual, Decimal totalItem);

// Global discount percentage over the items that are not on promotion,
// rounded to two places; none when there is nothing to discount from.
std::optional<Decimal> PercentualDesconto(Decimal desconto, Decimal totalBruto, Decimal promocional);
// Discount value of a percentage of the gross total.
Decimal ValorDesconto(Decimal percentual, Decimal totalBruto);
// The limit MaxDescPed; 0 or less means no limit.
bool DescontoPermitido(Decimal percentual, Decimal maximo);
// An item's total with the global percentage taken off its unit price.
Decimal TotalComDescontoGlobal(Decimal punit, Decimal qt, Decimal percentual);

// Share of the net total, in percent (commission, real profit); zero when
// the net total is zero rather than a division error.
Decimal PercentualDoLiquido(Decimal valor, Decimal liquido);
Decimal PerLucroReal(Decimal totalLiquido, Decimal custoReal);

// Credit left: limit minus open receivables and this order; zero when the
// customer has no limit.
Decimal SaldoCredito(Decimal limcred, Decimal emAberto, Decimal totalPedido);

// Text typed in a code field that is a code: digits only.
bool SoDigitos(const QString& s);

}  // namespace pricing
