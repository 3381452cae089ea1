/*
 * Builds a read-only table view over a model, selecting one whole row at a time, with fixed row
 * height, an optional stretched column and per-column widths.
 */
#include "Grade.h"

#include <QHeaderView>

QTableView* CriaGrade(QWidget* parent, QAbstractItemModel* model, const QString& objectName,
                      std::initializer_list<int> larguras, int colunaEsticada)
{
    auto* grade = new QTableView(parent);
    grade->setObjectName(objectName);
    grade->setModel(model);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(22);
    grade->setWordWrap(false);
    grade->setAlternatingRowColors(false);
    // A negative colunaEsticada leaves every column at its default resize mode.
    if (colunaEsticada >= 0)
        grade->horizontalHeader()->setSectionResizeMode(colunaEsticada, QHeaderView::Stretch);
    int c = 0;
    for (int largura : larguras) {
        // Widths pair with columns by position, and zero or less keeps a column's default: {80, 0,
        // 120} sets only columns 0 and 2.
        if (largura > 0)
            grade->setColumnWidth(c, largura);
        ++c;
    }
    return grade;
}
