#pragma once
// How the product searches paint and format their rows: the kind's colour
// (raw material blue, unfinished red, finished black), new products in
// yellow and bold, stock and price with their masks.

#include "Db.h"

#include <QList>

class QStandardItem;

namespace ProdutoGrade {
void pintar(const Row& r, const QList<QStandardItem*>& celulas, bool destacarNovos);
QString estoque(const Row& r);
QString preco(const Row& r);
}  // namespace ProdutoGrade
