/*
 * Adds up a day's cash movements in memory. One sum gives what the drawer should hold, and the
 * other gives totals grouped by payment means.
 */
#include "Caixa.h"

#include "FinanceStore.h"

namespace Caixa {

Decimal esperadoEmDinheiro(const Decimal& saldoInicial, const std::vector<MovimentoCaixa>& movimentos)
{
    Decimal s = saldoInicial;
    // Movements carry their own sign, so withdrawals already lower the sum. Movements not in cash
    // are left out.
    for (const MovimentoCaixa& m : movimentos)
        if (m.dinheiro)
            s += m.valor;
    return s;
}

std::vector<std::pair<QString, Decimal>> totaisPorMeio(const std::vector<MovimentoCaixa>& movimentos)
{
    std::vector<std::pair<QString, Decimal>> r;
    for (const MovimentoCaixa& m : movimentos) {
        // Movements with no means are grouped under "(SEM MEIO)". The linear search keeps the
        // order in which each means first appears.
        const QString meio = m.meio.isEmpty() ? QStringLiteral("(SEM MEIO)") : m.meio;
        auto it = std::find_if(r.begin(), r.end(), [&](const auto& p) { return p.first == meio; });
        if (it == r.end())
            r.emplace_back(meio, m.valor);
        else
            it->second += m.valor;
    }
    return r;
}

}  // namespace Caixa
