/*
 * Prints one day's cash on a TextReport. A header repeated on every page gives the company, page,
 * title, who printed it and the column names. The body has one line per movement, the totals per
 * payment means, the opening balance and the cash expected, then either the count and difference
 * of a closed day or a "CAIXA ABERTO" line. Rows are placed through a local counter that starts a
 * new page before the last three lines and can keep a block of lines together.
 */
#include "RelatorioCaixa.h"

#include "Caixa.h"
#include "Formato.h"
#include "Texto.h"

namespace {
// A 10-character mask, one digit group wider than the receipts' mask.
const QString kValor = QStringLiteral("###,##0.00");
// Hora 1-5, Origem 7-24, Histórico 26-66, Meio 68-85, Valor ending at 96.
constexpr int cHora = 1, cOrigem = 7, cHistorico = 26, cMeio = 68, cValor = 87;
}  // namespace

void ImprimeCaixa(TextReport& rep, const DiaCaixa& dia, const QString& empresa, const QString& usuario, const QDateTime& agora)
{
    rep.columns = 96;
    rep.defaultPitch = Pitch::Cpi12;
    rep.accents = Accents::Transliterate;
    rep.title = QStringLiteral("Caixa %1").arg(dia.data.toString(QStringLiteral("dd-MM-yyyy")));
    rep.onPageHeader = [&rep, &dia, empresa, usuario, agora](int page) {
        rep.print(1, 1, empresa, Font::Bold);
        rep.printRight(1, 96, QStringLiteral("Página: %1 de &page&").arg(page), Font::Cpi17);
        rep.printCentered(2, 48, QStringLiteral("MOVIMENTO DO CAIXA - ") + FormatarData(dia.data), Font::Bold);
        rep.printRight(3, 96,
                       QStringLiteral("Impresso por ") + usuario + QStringLiteral(" em ")
                           + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), agora),
                       Font::Cpi17);
        rep.print(4, cHora, QStringLiteral("Hora"), Font::Bold);
        rep.print(4, cOrigem, QStringLiteral("Origem"), Font::Bold);
        rep.print(4, cHistorico, QStringLiteral("Histórico"), Font::Bold);
        rep.print(4, cMeio, QStringLiteral("Meio"), Font::Bold);
        rep.printRight(4, 96, QStringLiteral("Valor"), Font::Bold);
        rep.print(5, 1, LinhaSimples());
    };
    rep.open();
    int l = 5;
    // The next line, on a new page when this one is full; `juntas` lines
    // that must stay together move on whole.
    auto linha = [&](int juntas = 1) {
        // A new page starts when the next juntas lines would reach the last three lines. With 66
        // lines, linha() at l = 62 returns 63; at l = 63 it starts a page and returns 6.
        if (l + juntas > rep.lines - 3) {
            rep.newPage();
            l = 5;
        }
        return ++l;
    };
    if (dia.movimentos.empty())
        rep.print(linha(), cHistorico, QStringLiteral("Nenhum movimento neste dia."));
    for (const MovimentoCaixa& m : dia.movimentos) {
        const int x = linha();
        rep.print(x, cHora, m.hora.toString(QStringLiteral("HH:mm")));
        // Each text is cut to its column's width less one blank: origin 18, history 41 and means
        // 18 characters.
        rep.print(x, cOrigem, m.origem.left(cHistorico - cOrigem - 1));
        rep.print(x, cHistorico, m.historico.left(cMeio - cHistorico - 1));
        rep.print(x, cMeio, m.meio.left(cValor - cMeio - 1));
        rep.printValue(x, cValor, kValor, m.valor);
    }
    const auto totais = Caixa::totaisPorMeio(dia.movimentos);
    // Reserves the whole summary at once, n + 5 lines, so it does not split across pages. The
    // lines are the separator, the heading, one line per means, the blank line, the opening
    // balance and the expected cash.
    rep.print(linha(int(totais.size()) + 5), 1, LinhaSimples());
    rep.print(linha(), cHistorico, QStringLiteral("Totais por meio de pagamento"), Font::Bold);
    for (const auto& [meio, total] : totais) {
        const int x = linha();
        rep.print(x, cMeio, meio.left(cValor - cMeio - 1));
        rep.printValue(x, cValor, kValor, total, Font::Bold);
    }
    // A blank line separates the totals from the balances.
    linha();
    int x = linha();
    rep.print(x, cHistorico, QStringLiteral("Saldo inicial"));
    rep.printValue(x, cValor, kValor, dia.saldoInicial);
    x = linha();
    rep.print(x, cHistorico, QStringLiteral("Dinheiro esperado no caixa"), Font::Bold);
    rep.printValue(x, cValor, kValor, dia.calculado, Font::Bold);
    if (dia.fechado) {
        // Asks for three lines so the counted amount and the difference stay on one page.
        x = linha(3);
        rep.print(x, cHistorico, QStringLiteral("Contado (fechado por %1)").arg(dia.fechadoPor));
        rep.printValue(x, cValor, kValor, dia.contado);
        x = linha();
        rep.print(x, cHistorico, QStringLiteral("Diferença"), Font::Bold);
        rep.printValue(x, cValor, kValor, dia.diferenca, Font::Bold);
    } else {
        rep.print(linha(), cHistorico, QStringLiteral("CAIXA ABERTO"), Font::Bold);
    }
    rep.close();
}
