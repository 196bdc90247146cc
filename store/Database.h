// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class TDBMaint;

namespace Database {

// File name of the database inside the data folder.
inline constexpr const char *FileName = "quorvel.db";

// Opens `file` on `db`; when the file does not exist it is created from the
// schema script shipped as a resource (all tables and the special rows). A file
// that exists but is not a usable database is never touched: the result is
// false and db.LastError holds the engine's message. Registers the SQL helper
// functions on the connection in every case.
bool openOrCreate(TDBMaint &db, const QString &file);

// Opens an existing database file on `db` with the SQL helper functions
// registered, as every connection of the program needs them (a worker thread
// opens its own connection this way). False with db.LastError when it cannot.
bool connect(TDBMaint &db, const QString &file);

// Runs the schema script (tables and special rows) on an empty, open database.
bool createSchema(TDBMaint &db);

} // namespace Database
