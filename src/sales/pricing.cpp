/*
 * Pure pricing rules of the sales order: calendar arithmetic for the delivery forecast, quantity
 * rounding, tier and margin calculations, discount percentages and credit balance, all on Decimal
 * values. Rounding is applied where each result is returned. No function keeps state; PerLucroReal
 * reuses PercentualDoLiquido and PrevisaoEntrega reuses ForaDoDomingo.
 */
#include "pricing.h"

namespace pricing {

QDate ForaDoDomingo(const QDate& d)
{
    return d.isValid() && d.dayOfWeek() == Qt::Sunday ? d.addDays(1) : d;
}

QDate PrevisaoEntrega(const QDate& hoje)
{
    // Today itself counts when it is not a Sunday. From a Friday: Fri, Sat, then Mon to Sat make
    // eight, so dia is a Saturday, and the day after, a Sunday, becomes Monday.
    QDate dia = hoje;
    int contados = 0;
    for (;;) {
        if (dia.dayOfWeek() != Qt::Sunday && ++contados == 8)
            break;
        dia = dia.addDays(1);
    }
    return ForaDoDomingo(dia.addDays(1));
}

Decimal ArredondaMultiplo(Decimal qt, Decimal multiplo)
{
    if (multiplo <= Decimal(0))
        return qt;
    return (qt / multiplo).rounded(0, Rounding::HalfEven) * multiplo;
}

bool EhMultiplo(Decimal qt, Decimal multiplo)
{
    if (multiplo <= Decimal(0))
        return true;
    const Decimal n = qt / multiplo;
    // The product check catches a quotient that looks whole only because the division rounded; 13
    // of 6 gives 2.1666... and fails.
    return n == n.rounded(0, Rounding::Down) && n * multiplo == qt;
}

Decimal ArredondaMeia(Decimal qt) { return qt.rounded(0, Rounding::HalfUp); }

Decimal PrecoPorQuantidade(const std::vector<Nivel>& niveis, Decimal qt, Decimal precoBase)
{
    if (qt <= Decimal(0))
        return precoBase.rounded(4);
    const Nivel* melhor = nullptr;
    // Ties keep the first tier met. With tiers 10 at 9.50 and 50 at 9.00, qt 30 gives 9.50, unless
    // precoBase is already lower.
    for (const Nivel& n : niveis)
        if (n.qtde <= qt && (!melhor || n.qtde > melhor->qtde))
            melhor = &n;
    return (melhor && melhor->preco < precoBase ? melhor->preco : precoBase).rounded(4);
}

Decimal PrecoOuro(Decimal pesoAU, Decimal indice) { return pesoAU * indice; }

Decimal TaxaComissao(const QString& tipovendedor, Decimal percomis, Decimal perComissExt)
{
    return !tipovendedor.isEmpty() && tipovendedor != u"I" ? perComissExt : percomis;
}

Margem CalculaMargem(const CustoProduto& c, Decimal preco, Decimal qt, Decimal taxaComissao)
{
    const Decimal cem(100);
    // Taxes are percentages of prconcorrente, commission of the sale price. pcusto 50,
    // prconcorrente 100, iss 5, commission 10% at preco 80, the rest zero: cost 63; for qt 2,
    // vllucro 34 and perlucro 21.25.
    auto imposto = [&](Decimal taxa) { return taxa / cem * c.prconcorrente; };
    const Decimal comissao = taxaComissao / cem * preco;
    Margem m;
    m.custoUnitario = c.pcusto + c.vldebicms.value_or(Decimal()) + imposto(c.iss) + imposto(c.percdebpiscofins)
        + comissao + imposto(c.perinss) + c.vlcustooperacional.value_or(Decimal()) + imposto(c.perirpj)
        + imposto(c.percsll) + imposto(c.percofins);
    m.vllucro = preco * qt - qt * m.custoUnitario;
    m.vllucroreal = preco * qt - qt * c.pcusto;
    if (!preco.isZero()) {
        m.perlucro = (preco - m.custoUnitario) * cem / preco;
        m.perlucroreal = (preco - c.pcusto) * cem / preco;
    }
    return m;
}

Liberacao PrecisaLiberar(const Margem& m, Decimal preco, Decimal menorPreco, bool promocao)
{
    // Checked in this order, so a price below cost is reported even when it is also below the
    // lowest price.
    if (promocao)
        return Liberacao::Livre;
    if (m.vllucro.isNegative())
        return Liberacao::AbaixoDoCusto;
    if (menorPreco > preco)
        return Liberacao::AbaixoDoMenorPreco;
    return Liberacao::Livre;
}

bool ExcedeLimiteConsumidor(Decimal limite, Decimal liquidoAtual, Decimal totalItem)
{
    // Strict comparison: 400 + 100 against a limit of 500 does not exceed.
    return limite > Decimal(0) && limite < liquidoAtual + totalItem;
}

std::optional<Decimal> PercentualDesconto(Decimal desconto, Decimal totalBruto, Decimal promocional)
{
    const Decimal base = totalBruto - promocional;
    if (base <= Decimal(0))
        return std::nullopt;
    return (desconto * Decimal(100) / base).rounded(2);
}

Decimal ValorDesconto(Decimal percentual, Decimal totalBruto) { return (percentual / Decimal(100) * totalBruto).rounded(4); }

bool DescontoPermitido(Decimal percentual, Decimal maximo) { return maximo <= Decimal(0) || percentual <= maximo; }

Decimal TotalComDescontoGlobal(Decimal punit, Decimal qt, Decimal percentual)
{
    return ((punit - percentual / Decimal(100) * punit) * qt).rounded(2);
}

Decimal PercentualDoLiquido(Decimal valor, Decimal liquido)
{
    return liquido.isZero() ? Decimal() : (valor * Decimal(100) / liquido).rounded(4);
}

Decimal PerLucroReal(Decimal totalLiquido, Decimal custoReal)
{
    return PercentualDoLiquido(totalLiquido - custoReal, totalLiquido);
}

Decimal SaldoCredito(Decimal limcred, Decimal emAberto, Decimal totalPedido)
{
    return limcred > Decimal(0) ? limcred - (emAberto + totalPedido) : Decimal();
}

bool SoDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

}  // namespace pricing
