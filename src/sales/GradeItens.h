#pragma once
// The sales screen's item grid: cells that make their text when asked, and
// the filling of the grid's model in one pass. A grid of 1,000 items shows
// twenty: formatting every amount and storing ten values per row, and
// telling the view of each row and each cell, cost more than reading the
// rows.

#include "Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QStandardItem;
class QStandardItemModel;

// What a row of the item grid shows, shared by its cells.
struct ConteudoLinhaItem {
    qint64 numped = 0, coditem = 0;
    int codprod = 0;
    QString referencia, descricao, und;
    Decimal qt, punit, vlliq, descGlobal;  // descGlobal: the total with the order's global discount
    QDate dtpreventrega;
    bool promocao = false;  // yellow row
};

// The row's cells, in the grid's columns; the first answers the item's code
// (coditem) under Qt::UserRole. Whatever is set on a cell afterwards
// (setText, setData) is answered as set.
QList<QStandardItem*> CelulasItem(std::shared_ptr<const ConteudoLinhaItem> conteudo);

// Replaces the model's rows with these (the model takes the cells): every
// row inserted at once, the cells set without a signal each, one change for
// the whole grid.
void PreencheItens(QStandardItemModel* model, const std::vector<QList<QStandardItem*>>& linhas);
