// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One column of a page's grid, described once: what its dataset selects under
// which name, its title (the catalogue key, and the design text shown until the
// captions are applied), whether the grid shows it, and whether a break row
// shows it blank. The dataset's SELECT list, the grid's titles, its hidden
// columns and its blank break cells all come from the feature's table of them,
// so a new column is one row (and the join that brings its value).
struct GridColumn
{
    const char *name;        // the field's name in the dataset (UTF-8)
    const char *expression;  // what is selected under that name
    const char *captionKey;  // catalogue key of the title; nullptr for a column the grid hides
    const char *designTitle; // the title before captions are applied
    bool blankOnBreak = false;

    bool shown() const { return captionKey != nullptr; }
};

using GridColumns = QList<GridColumn>;

namespace Grid {

// `expression AS "name", ...`: the select list of the dataset.
QString selectList(const GridColumns &columns);
// Positions of the columns the grid hides.
QList<int> hiddenColumns(const GridColumns &columns);
// Names of the columns a break row shows blank.
QStringList blankOnBreak(const GridColumns &columns);

} // namespace Grid
