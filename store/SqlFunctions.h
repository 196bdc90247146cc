// SPDX-License-Identifier: MIT
#pragma once

struct sqlite3;

namespace SqlFunctions {

// Registers on the connection:
//   ucase(text)            Unicode-aware upper case (SQLite's upper() folds ASCII only)
//   formatdate(dt, pattern) a programme date "yyyy-mm-dd hh:mm:ss" in a catalogue date pattern
//   right(text, n)         the last n characters (SQLite has no right())
// The collation LOCALE is SortCollation's. False when the engine refuses one.
bool registerAll(sqlite3 *handle);

} // namespace SqlFunctions
