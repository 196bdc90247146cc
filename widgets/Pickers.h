// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

// Folder and file pickers behind one seam that tests can script.
namespace Pickers {

// Empty when cancelled.
QString existingDirectory(QWidget *parent, const QString &title, const QString &startDir);

// A file to read or to write, with a name filter such as "CSV (*.csv)"; empty when cancelled.
QString openFile(QWidget *parent, const QString &title, const QString &filter);
QString saveFile(QWidget *parent, const QString &title, const QString &suggested, const QString &filter);

// --- test seam: the next picker returns `path` without showing anything.
void setNextPath(const QString &path);

} // namespace Pickers
