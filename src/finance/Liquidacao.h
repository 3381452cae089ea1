#pragma once
// The rules of a settlement at the counter, apart from the database: the
// charges of a late title and how one payment spreads over several titles.
#include "Decimal.h"

#include <QDate>
#include <QString>
#include <vector>

namespace Liquidacao {

// The branch's charges: simple interest per day late and a fine charged
// once, both in per cent of the title's open amount.
struct Encargos {
    Decimal jurosDia;
    Decimal multa;
};

struct Titulo {
    qint64 codrec = 0;
    QDate vencimento;   // invalid: no due date (an order's cash receivable): never late
    Decimal valor;      // open amount (vlliq)
};

// Days late on the payment date: 0 on the due date itself and before it.
int diasAtraso(const QDate& vencimento, const QDate& pagamento);

struct Devido {
    int dias = 0;
    Decimal juros;      // rounded to cents
    Decimal multa;      // rounded to cents
    Decimal total() const { return juros + multa; }
};
Devido encargos(const Titulo& t, const QDate& pagamento, const Encargos& e);

// What one title gets from the payment.
struct Parte {
    qint64 codrec = 0;
    int dias = 0;
    Decimal juros, multa;   // paid in full before any principal
    Decimal principal;      // principal settled now
    Decimal resto;          // principal left open as a new instalment (0: settled in full)
    Decimal pago() const { return juros + multa + principal; }
};

struct Plano {
    std::vector<Parte> partes;   // oldest first; titles the payment does not reach are left out
    Decimal principal, juros, multa;
    Decimal devido;              // everything the chosen titles owe on that date
    Decimal excedente;           // paid beyond what is owed
    QString erro;                // non-empty: the payment cannot be taken
};

// Spreads the payment over the titles, oldest due date first (then by key):
// each title's interest and fine first, then its principal; a title the
// payment does not cover leaves its rest open. Charges can be given per
// title (the screen lets profile 1 change them): jurosInformados and
// multasInformadas, when not empty, hold one value per title in the order
// of `titulos`.
Plano planeja(std::vector<Titulo> titulos, const Decimal& pago, const QDate& pagamento, const Encargos& e,
              const std::vector<Decimal>& jurosInformados = {}, const std::vector<Decimal>& multasInformadas = {});

// When the rest of a partly paid title falls due: its own date, or the
// payment date when that is later (the charges are paid up to then).
QDate vencimentoDoResto(const QDate& vencimento, const QDate& pagamento);

}  // namespace Liquidacao
