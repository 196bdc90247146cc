// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

struct sqlite3;

namespace SqlFunctions {

// Registers on the connection:
//   ucase(text)            Unicode-aware upper case (SQLite's upper() folds ASCII only)
//   formatdate(dt, pattern) a programme date "yyyy-mm-dd hh:mm:ss" in a catalogue date pattern
//   right(text, n)         the last n characters (SQLite has no right())
// and the collation LOCALE (SortCollation) comparing by `sortLanguage`.
// False when the engine refuses one.
bool registerAll(sqlite3 *handle, const QString &sortLanguage);

} // namespace SqlFunctions
