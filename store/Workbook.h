// SPDX-License-Identifier: MIT
#pragma once

#include "store/Result.h"

#include <QDateTime>
#include <QString>

class TDataset;

// Spreadsheet export: an open dataset written as the first sheet of a new
// workbook (Office Open XML) in the XLS folder.
namespace Workbook {

// The XLS folder of the data folder.
inline constexpr const char *Folder = "XLS";

// A caption made fit for a file name: the unsafe characters and blanks become "_".
QString cleanPrefix(const QString &caption);

// prefix + "_" + the time in the system's short date and long time, cleaned
// like the prefix, + ".xlsx" (no "_" before the time when the prefix is empty).
QString fileName(const QString &prefix, const QDateTime &when = QDateTime::currentDateTime());

// Done with the file written, or failed with the reason.
struct Result : ::Result
{
    QString path;
};

// Writes the dataset's rows under a title row: row 1 holds `title` in column 2,
// the rows follow in the dataset's order, one typed value per cell (numbers as
// numbers); the block is set in `fontSize` points (bold as asked) with thin
// inner borders, its columns fitted to their content. The file goes to
// `folder` (created when missing) under fileName(prefix), or to `target` when
// given (any target OutputFile takes, "-" for standard output). A failed
// export leaves no file behind.
Result ExportToWorkbook(const TDataset &dataset, const QString &folder, const QString &prefix,
                        const QString &sheetName, int fontSize, bool bold, const QString &title,
                        const QString &target = QString());

} // namespace Workbook
