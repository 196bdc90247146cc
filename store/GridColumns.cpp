// SPDX-License-Identifier: MIT
#include "store/GridColumns.h"

namespace Grid {

QString selectList(const GridColumns &columns)
{
    QStringList parts;
    // Each column becomes its expression under its name in double quotes, so the dataset's field
    // keeps the name's case and spaces.
    for (const GridColumn &c : columns)
        parts << QLatin1String(c.expression) + QStringLiteral(" AS \"") + QString::fromUtf8(c.name) + QLatin1Char('"');
    return parts.join(QStringLiteral(", "));
}

QList<int> hiddenColumns(const GridColumns &columns)
{
    QList<int> hidden;
    for (int i = 0; i < columns.size(); ++i) {
        // A column without a caption key is hidden; positions count from 0 in the table's order,
        // the order of selectList.
        if (!columns.at(i).shown())
            hidden << i;
    }
    return hidden;
}

QStringList blankOnBreak(const GridColumns &columns)
{
    QStringList names;
    for (const GridColumn &c : columns) {
        if (c.blankOnBreak)
            names << QLatin1String(c.name);
    }
    return names;
}

} // namespace Grid
