#pragma once
// What the dashboard shows, apart from where it comes from: the filter, the
// figure (rows for the table, series for the chart) and the pure rules the
// figures share (which orders are sales, age bands, percentages, periods).

#include "Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Period and branch chosen on the screen; `hoje` is the day the receivables'
// ages are counted from (the server's date when the screen asks).
struct FiltroPainel {
    QDate de, ate;
    int codfilial = 0;  // 0: every branch
    QDate hoje;
};

// One line of a figure's table: a label and one value per value column.
struct LinhaFigura {
    QString rotulo;
    std::vector<Decimal> valores;
    bool destaque = false;  // shown in red (a workshop above its tolerance)
    qint64 chave = 0;       // the workshop's code, where a row can be changed
};

// One series of a chart: one value per category, in the categories' order.
struct SerieFigura {
    QString nome;
    std::vector<Decimal> valores;
};

struct Figura {
    enum class Tipo { Linhas, Barras, BarrasHorizontais };
    QString chave;   // file names of the exports
    QString titulo;
    Tipo tipo = Tipo::Barras;
    QStringList colunas;     // the label column first, then one per value
    std::vector<int> casas;  // decimal places of each value column
    std::vector<LinhaFigura> linhas;
    QStringList categorias;  // the chart's axis
    std::vector<SerieFigura> series;
    QStringList resumo;      // headline numbers shown above the table
    QString nota;            // what the figure counts, under the table
};

namespace painel {

// Order types (pedido.tipopedido) as the sales screen writes them: I Interna,
// E Externa, P Pré-Venda, O Orçamento, C Consignada, R Produção,
// B Bonificação, M Mostruário, D Devolução. Sales are I, E, P and R (an
// order whose type was never chosen is an Interna); a return (D) counts
// against them. Quotes, consigned goods (sold when the reseller settles),
// gifts and showcase pieces are not sales.
enum class Natureza { Venda, Devolucao, Fora };
Natureza natureza(const QString& tipopedido);

// Overdue age bands of receivables: 1–30, 31–60, 61–90, over 90 days.
// -1 when not overdue (due today or later).
int faixaAtraso(int diasEmAtraso);
QStringList nomesFaixas();

// part / todo × 100 with two places; nullopt when todo is zero.
std::optional<Decimal> percentual(Decimal parte, Decimal todo);
// (valor − custo) / valor × 100; nullopt when valor is zero.
std::optional<Decimal> margem(Decimal valor, Decimal custo);
// valor / n with two places; zero when n is zero.
Decimal media(Decimal valor, qint64 n);

// The same day a year before (29/02 becomes 28/02).
QDate anoAntes(const QDate& d);
// The twelve months that end with the month of `ate`, oldest first (first days).
std::vector<QDate> dozeMeses(const QDate& ate);
// "mm/aaaa" and "aaaamm" keys of a month.
QString nomeMes(const QDate& primeiroDia);
int chaveMes(const QDate& d);

}  // namespace painel
