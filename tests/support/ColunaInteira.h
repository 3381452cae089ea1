#pragma once

#include "Db.h"

#include <vector>

// One integer column of a result, in its order: what the differential tests
// of the searches compare.
inline std::vector<qint64> ColunaInteira(const Rows& rows, QStringView coluna)
{
    std::vector<qint64> r;
    r.reserve(rows.size());
    for (const Row& row : rows)
        r.push_back(row.integer(coluna));
    return r;
}
