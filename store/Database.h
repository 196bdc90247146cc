// SPDX-License-Identifier: MIT
#pragma once

#include "store/Result.h"

#include <QString>

class TDBMaint;

namespace Database {

// File name of the database inside the data folder.
inline constexpr const char *FileName = "quorvel.db";

// Opens `file` on `db` with the SQL helper functions registered and brings its
// schema up to date (SchemaVersion): a missing file is created with every step,
// starting from the schema script shipped as a resource (all tables and the
// special rows). A file that exists but is not a usable database, or that a
// newer version of the program made, is never touched: the result fails with
// the engine's message or says why.
Result openOrCreate(TDBMaint &db, const QString &file);

// Opens an existing database file on `db` with the SQL helper functions
// registered, as every connection of the program needs them (a worker thread
// opens its own connection this way). Fails when it cannot, or when a newer
// version of the program made it.
Result connect(TDBMaint &db, const QString &file);

// The language the connection sorts names by (the collation LOCALE): at first
// the one its database records, the language its name indexes were built with.
QString sortLanguage(TDBMaint &db);

// Sorts names on this connection by `language` ("en", "hu") from now on and,
// when the database's name indexes were built with another language, rebuilds
// them and records the new one, in one transaction; connections opened later
// take the language from there. Fails with nothing changed when that fails.
// Call it before lists are read, while no other connection is open.
Result setSortLanguage(TDBMaint &db, const QString &language);

// Runs the schema script (tables and special rows) on an empty, open database:
// the first schema step, run inside the upgrade's transaction.
Result createSchema(TDBMaint &db);

} // namespace Database
