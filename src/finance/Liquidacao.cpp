/*
 * Computes a late title's charges and spreads one counter payment over the chosen titles. planeja
 * gets each title's charges from encargos, which uses diasAtraso, and lets the caller's per-title
 * values replace them. It then walks the titles oldest first, filling a Plano or setting its erro.
 * vencimentoDoResto stands apart from planeja.
 */
#include "Liquidacao.h"

#include <algorithm>
#include <numeric>

namespace Liquidacao {

int diasAtraso(const QDate& vencimento, const QDate& pagamento)
{
    if (!vencimento.isValid() || !pagamento.isValid())
        return 0;
    // daysTo is negative when paying early, so it is clamped to 0: due on the 10th and paid on the
    // 13th gives 3.
    return int(std::max<qint64>(0, vencimento.daysTo(pagamento)));
}

Devido encargos(const Titulo& t, const QDate& pagamento, const Encargos& e)
{
    Devido d;
    d.dias = diasAtraso(t.vencimento, pagamento);
    // Titles paid on time, and titles with a zero or negative amount, carry no charges.
    if (d.dias <= 0 || t.valor <= Decimal())
        return d;
    // Example: 100.00 at 0.1 per day for 5 days gives 0.50 of interest, and a 2 per cent fine
    // gives 2.00.
    d.juros = (t.valor * e.jurosDia * Decimal(d.dias) / Decimal(100)).rounded(2);
    d.multa = (t.valor * e.multa / Decimal(100)).rounded(2);
    return d;
}

QDate vencimentoDoResto(const QDate& vencimento, const QDate& pagamento)
{
    if (!vencimento.isValid())
        return pagamento;
    return std::max(vencimento, pagamento);
}

Plano planeja(std::vector<Titulo> titulos, const Decimal& pago, const QDate& pagamento, const Encargos& e,
              const std::vector<Decimal>& jurosInformados, const std::vector<Decimal>& multasInformadas)
{
    Plano p;
    if (titulos.empty()) {
        p.erro = QStringLiteral("Escolha ao menos um título.");
        return p;
    }
    if (pago <= Decimal()) {
        p.erro = QStringLiteral("Informe o valor recebido.");
        return p;
    }
    // Refuses amounts such as 10.005.
    if (pago.rounded(2) != pago) {
        p.erro = QStringLiteral("O valor recebido deve ter no máximo duas casas decimais.");
        return p;
    }
    struct Item {
        Titulo t;
        Devido d;
    };
    std::vector<Item> itens;
    for (size_t i = 0; i < titulos.size(); ++i) {
        Item it{titulos[i], encargos(titulos[i], pagamento, e)};
        // Overrides match by index before sorting. A shorter vector leaves the later titles with
        // their computed charges.
        if (i < jurosInformados.size())
            it.d.juros = jurosInformados[i];
        if (i < multasInformadas.size())
            it.d.multa = multasInformadas[i];
        if (it.d.juros.isNegative() || it.d.multa.isNegative()) {
            p.erro = QStringLiteral("Juros e multa não podem ser negativos.");
            return p;
        }
        itens.push_back(it);
    }
    // Oldest first; titles without a due date count as due at once.
    std::stable_sort(itens.begin(), itens.end(), [](const Item& a, const Item& b) {
        // Titles with an invalid due date become year 1, so they sort first. Equal dates fall back
        // to codrec.
        const QDate da = a.t.vencimento.isValid() ? a.t.vencimento : QDate(1, 1, 1);
        const QDate db = b.t.vencimento.isValid() ? b.t.vencimento : QDate(1, 1, 1);
        return da != db ? da < db : a.t.codrec < b.t.codrec;
    });
    Decimal resta = pago;
    for (const Item& it : itens) {
        p.devido += it.t.valor + it.d.total();
        // Once the payment is used up, later titles still add to devido but get no part.
        if (resta <= Decimal())
            continue;
        Parte parte;
        parte.codrec = it.t.codrec;
        parte.dias = it.d.dias;
        // Example: with 50 left, interest 2, fine 3 and a title of 100, the title takes 45 of
        // principal and leaves 55.
        parte.juros = std::min(resta, it.d.juros);
        resta -= parte.juros;
        parte.multa = std::min(resta, it.d.multa);
        resta -= parte.multa;
        parte.principal = std::min(resta, it.t.valor);
        resta -= parte.principal;
        parte.resto = it.t.valor - parte.principal;
        // A payment that only covers charges would leave the title as it was
        // with part of its charges paid: refuse it rather than split charges.
        if (parte.principal <= Decimal() && parte.resto > Decimal()) {
            p.erro = QStringLiteral("O valor recebido não cobre os juros e a multa do título %1 (%2): aumente ou diminua o valor.")
                         .arg(it.t.codrec)
                         .arg((it.d.total()).toString(2).replace(QLatin1Char('.'), QLatin1Char(',')));
            p.partes.clear();
            return p;
        }
        p.partes.push_back(parte);
        p.principal += parte.principal;
        p.juros += parte.juros;
        p.multa += parte.multa;
    }
    // Whatever remains after every title is the amount paid beyond the debt.
    p.excedente = resta;
    return p;
}

}  // namespace Liquidacao
