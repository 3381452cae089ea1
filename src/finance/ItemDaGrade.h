#pragma once
// A cell of the finance screens' grids; amounts are aligned to the right.

#include <QStandardItem>

inline QStandardItem* ItemDaGrade(const QString& texto, bool direita = false)
{
    auto* i = new QStandardItem(texto);
    if (direita)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}
