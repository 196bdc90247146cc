// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QSqlDatabase;

namespace SqlFunctions {

// Registers on the raw SQLite handle of `db`:
//   ucase(text)            Unicode-aware upper case (SQLite's upper() folds ASCII only)
//   formatdate(dt, pattern) a programme date "yyyy-mm-dd hh:mm:ss" in a catalogue date pattern
//   right(text, n)         the last n characters (SQLite has no right())
// and the collation LOCALE (SortCollation) comparing by `sortLanguage`.
// Returns false when the handle is not SQLite.
bool registerAll(const QSqlDatabase &db, const QString &sortLanguage);

} // namespace SqlFunctions
