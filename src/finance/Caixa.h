#pragma once
// The day's cash added up, apart from the database.
#include "Decimal.h"

#include <QString>
#include <utility>
#include <vector>

struct MovimentoCaixa;

namespace Caixa {

// What the drawer should hold: the opening balance plus every movement in
// cash (settlements and down payments in cash, supplies, withdrawals).
Decimal esperadoEmDinheiro(const Decimal& saldoInicial, const std::vector<MovimentoCaixa>& movimentos);

// The day's total per payment means, in the order the means first appear.
std::vector<std::pair<QString, Decimal>> totaisPorMeio(const std::vector<MovimentoCaixa>& movimentos);

}  // namespace Caixa
