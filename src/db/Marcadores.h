#pragma once
// The placeholders of a statement whose number of values is known only at run
// time: "?,?,?" for an IN list, or "(?, ?), (?, ?)" for a multi-row insert.
// The values themselves are always bound.

#include <QString>
#include <QStringView>

inline QString Marcadores(qsizetype n, QStringView grupo = u"?")
{
    QString s;
    for (qsizetype i = 0; i < n; ++i) {
        if (i)
            s += grupo.size() > 1 ? QStringLiteral(", ") : QStringLiteral(",");
        s += grupo;
    }
    return s;
}
