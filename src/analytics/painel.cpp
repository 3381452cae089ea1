/*
 * Pure rules shared by the dashboard's figures: whether an order type counts as a sale, a return
 * or neither, the overdue band of a number of days, and percentages and averages rounded to two
 * places. Each divisor of zero has a fixed result instead of an error. The month helpers give the
 * twelve first days a monthly chart needs, each with its label and a sortable key. None keeps
 * state.
 */
#include "painel.h"

namespace painel {

Natureza natureza(const QString& tipopedido)
{
    // Only the first non-blank character counts, in any case: " e" and "Externa" both give E, and
    // an empty or all-blank type is a sale.
    const QString t = tipopedido.trimmed().left(1).toUpper();
    if (t.isEmpty() || t == u"I" || t == u"E" || t == u"P" || t == u"R")
        return Natureza::Venda;
    if (t == u"D")
        return Natureza::Devolucao;
    return Natureza::Fora;
}

int faixaAtraso(int dias)
{
    if (dias <= 0)
        return -1;
    if (dias <= 30)
        return 0;
    if (dias <= 60)
        return 1;
    if (dias <= 90)
        return 2;
    return 3;
}

QStringList nomesFaixas()
{
    return {QStringLiteral("1 a 30 dias"), QStringLiteral("31 a 60 dias"), QStringLiteral("61 a 90 dias"),
            QStringLiteral("Mais de 90 dias")};
}

std::optional<Decimal> percentual(Decimal parte, Decimal todo)
{
    if (todo.isZero())
        return std::nullopt;
    return (parte * Decimal(100) / todo).rounded(2);
}

std::optional<Decimal> margem(Decimal valor, Decimal custo)
{
    return percentual(valor - custo, valor);
}

Decimal media(Decimal valor, qint64 n)
{
    if (n == 0)
        return Decimal();
    return (valor / Decimal(static_cast<long long>(n))).rounded(2);
}

QDate anoAntes(const QDate& d)
{
    return d.addYears(-1);
}

std::vector<QDate> dozeMeses(const QDate& ate)
{
    std::vector<QDate> r;
    // Anchoring on the first day keeps addMonths from clamping month ends: an ate of 31 March
    // gives the first days of April of the year before through March.
    const QDate ultimo(ate.year(), ate.month(), 1);
    for (int i = 11; i >= 0; --i)
        r.push_back(ultimo.addMonths(-i));
    return r;
}

QString nomeMes(const QDate& d)
{
    return QStringLiteral("%1/%2").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

int chaveMes(const QDate& d)
{
    // Year Y and month 3 give Y*100+3, so the keys sort in calendar order.
    return d.year() * 100 + d.month();
}

}  // namespace painel
