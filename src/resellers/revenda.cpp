/*
 * Pure reseller-bag rules with no database access: choosing, validating and describing commission
 * tiers, settlement arithmetic, splitting into instalments, refusals for a return and for a new
 * bag, and a bag's age and overdue test. CalculaAcerto combines VendidoDoItem, BaixadoDoItem and
 * TaxaDaFaixa: the tier rate is chosen from the summed sold value and then applied to that whole
 * value. Money is rounded to cents per item and again on the commission.
 */
#include "revenda.h"

#include "Formato.h"

#include <algorithm>

namespace revenda {

Decimal TaxaDaFaixa(const std::vector<Faixa>& faixas, Decimal vendido)
{
    if (faixas.empty())
        return {};
    // Sorting a copy leaves the caller's order untouched; the stable sort keeps equal limits in
    // input order and puts every open tier after all limited ones.
    std::vector<Faixa> f = faixas;
    // Limited tiers by their limit, the open one last.
    std::stable_sort(f.begin(), f.end(), [](const Faixa& a, const Faixa& b) {
        if (!a.limite || !b.limite)
            return bool(a.limite) && !b.limite;
        return *a.limite < *b.limite;
    });
    // The first tier whose limit is at least the sold value wins, inclusive; with "up to 1000:
    // 25%" and "open: 35%", 1000.00 gives 25 and 1000.01 gives 35.
    for (const Faixa& x : f)
        if (!x.limite || vendido <= *x.limite)
            return x.percentual;
    // Reached only when there is no open tier and the value is above every limit.
    return f.back().percentual;
}

QString ValidaFaixas(const std::vector<Faixa>& faixas)
{
    for (size_t k = 0; k < faixas.size(); ++k) {
        const Faixa& f = faixas[k];
        if (f.percentual.isNegative() || f.percentual > Decimal(100))
            return QStringLiteral("O percentual de comissão deve estar entre 0 e 100.");
        if (!f.limite && k + 1 != faixas.size())
            return QStringLiteral("Só a última faixa pode ficar sem limite.");
        if (f.limite && !(*f.limite > Decimal()))
            return QStringLiteral("O limite de uma faixa deve ser maior que zero.");
        // The previous tier always has a limit here, since an open tier before the last would
        // already have returned above.
        if (f.limite && k > 0 && !(*f.limite > *faixas[k - 1].limite))
            return QStringLiteral("Os limites das faixas devem ser crescentes.");
    }
    return {};
}

QString DescreveFaixas(const std::vector<Faixa>& faixas)
{
    QStringList partes;
    for (const Faixa& f : faixas)
        partes << (f.limite ? QStringLiteral("até %1: %2%").arg(FormatMoeda(*f.limite), FormatFloat(QStringLiteral("0.##"), f.percentual))
                            : QStringLiteral("acima: %1%").arg(FormatFloat(QStringLiteral("0.##"), f.percentual)));
    return partes.join(QStringLiteral(" · "));
}

Decimal VendidoDoItem(const ItemAcerto& i, bool perdaComoVenda)
{
    const Decimal naoVoltou = i.enviado - i.devolvido;
    // E.g. 10 sent, 6 returned and 1 lost: charged as sold gives 4, otherwise 3 sold and 1 written
    // off.
    return perdaComoVenda ? naoVoltou : naoVoltou - i.perdido;
}

Decimal BaixadoDoItem(const ItemAcerto& i, bool perdaComoVenda) { return perdaComoVenda ? Decimal() : i.perdido; }

Acerto CalculaAcerto(const std::vector<ItemAcerto>& itens, const std::vector<Faixa>& faixas, bool perdaComoVenda)
{
    Acerto a;
    for (const ItemAcerto& i : itens) {
        const Decimal vendido = VendidoDoItem(i, perdaComoVenda);
        a.enviado += i.enviado;
        a.devolvido += i.devolvido;
        a.baixado += BaixadoDoItem(i, perdaComoVenda);
        a.vendido += vendido;
        // Each item is rounded to cents before summing.
        a.valorVendido += (vendido * i.punit).rounded(2);
    }
    a.percentual = TaxaDaFaixa(faixas, a.valorVendido);
    // E.g. 1000.00 sold at 25% gives 250.00 of commission and 750.00 net.
    a.comissao = (a.valorVendido * a.percentual / Decimal(100)).rounded(2);
    a.liquido = a.valorVendido - a.comissao;
    return a;
}

QString RecusaDevolucao(bool produtoExiste, bool naMaleta, Decimal enviado, Decimal jaContado)
{
    if (!produtoExiste)
        return QStringLiteral("Produto não encontrado.");
    if (!naMaleta)
        return QStringLiteral("Esta peça não está na maleta.");
    // Refused when counting one more would pass what was sent: with 3 sent and 3 counted, the
    // fourth is refused.
    if (jaContado + Decimal(1) > enviado)
        return QStringLiteral("Todas as peças deste produto enviadas na maleta já foram contadas (%1).")
            .arg(FormatFloat(QStringLiteral("0.####"), enviado));
    return {};
}

std::vector<Parcela> Parcelas(Decimal total, int quantidade, QDate primeiroVencimento)
{
    std::vector<Parcela> p;
    // A quantity below 1, or a total of zero or less, gives no instalments.
    if (quantidade < 1 || total <= Decimal())
        return p;
    // Parts are rounded down and the remainder goes into the first: 100.00 in 3 gives 33.33 each
    // plus 0.01, so the first is 33.34.
    const Decimal parte = (total / Decimal(quantidade)).rounded(2, Rounding::Down);
    const Decimal sobra = total - parte * Decimal(quantidade);
    for (int k = 0; k < quantidade; ++k)
        p.push_back({k + 1, k == 0 ? parte + sobra : parte, primeiroVencimento.addMonths(k)});
    return p;
}

Recusas RecusasDaEmissao(const SituacaoRevendedora& s, Decimal valorNovaMaleta)
{
    Recusas r;
    // Returns at once so "not a reseller" is never joined by overridable reasons.
    if (!s.cadastrada) {
        r.definitiva = QStringLiteral("Este cliente não está cadastrado como revendedora.");
        return r;
    }
    if (s.bloqueada)
        r.liberaveis << (s.motivo.isEmpty() ? QStringLiteral("Revendedora bloqueada.")
                                            : QStringLiteral("Revendedora bloqueada: %1").arg(s.motivo));
    if (s.maletasVencidas > 0)
        r.liberaveis << QStringLiteral("Revendedora com %1 maleta(s) vencida(s) sem acerto.").arg(s.maletasVencidas);
    // With no maximum this never applies; exactly reaching the maximum passes, since only a
    // strictly greater total is refused.
    if (s.maximo && s.emAberto + valorNovaMaleta > *s.maximo)
        r.liberaveis << QStringLiteral("O valor em consignação passaria do máximo da revendedora: %1 em aberto + %2 desta maleta > %3.")
                            .arg(FormatMoeda(s.emAberto), FormatMoeda(valorNovaMaleta), FormatMoeda(*s.maximo));
    return r;
}

// An invalid date gives 0, and an issue date in the future is clamped to 0.
int IdadeDias(QDate emissao, QDate hoje) { return emissao.isValid() ? int(std::max<qint64>(0, emissao.daysTo(hoje))) : 0; }
// A bag becomes overdue only after its due date; one due today is not overdue.
bool Vencida(QDate vencimento, QDate hoje) { return vencimento.isValid() && vencimento < hoje; }

}  // namespace revenda
