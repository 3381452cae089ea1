/*
 * Colours and formats the cells of the product searches from a result row, and uses only the
 * columns that row holds.
 */
#include "ProdutoGrade.h"

#include "Formato.h"

#include <QFont>
#include <QStandardItem>

namespace ProdutoGrade {

void pintar(const Row& r, const QList<QStandardItem*>& celulas, bool destacarNovos)
{
    const QString tipo = r.text(u"materiaprima");
    const QColor cor = tipo == u"S" ? QColor(Qt::blue) : tipo == u"I" ? QColor(Qt::red) : QColor(Qt::black);
    // A row is highlighted only when it carries a non-null Diferenca of 30 or fewer days. For
    // example, 12 days paints the row yellow and bold, and rows without the column are never
    // highlighted.
    const bool novo = destacarNovos && r.has(u"Diferenca") && !r.isNull(u"Diferenca") && r.integer(u"Diferenca") <= 30;
    for (QStandardItem* it : celulas) {
        it->setForeground(cor);
        if (novo) {
            it->setBackground(QColor(255, 255, 0));
            QFont f;
            f.setBold(true);
            it->setFont(f);
        }
    }
}

QString estoque(const Row& r) { return FormatFloat(QStringLiteral("#,##0.###"), r.decimal(u"qtestoque")); }

QString preco(const Row& r)
{
    // A null punit, as when no price kind was chosen, gives an empty cell rather than a zero.
    return r.isNull(u"punit") ? QString() : FormatFloat(QStringLiteral("#,##0.00"), r.decimal(u"punit"));
}

}  // namespace ProdutoGrade
