// SPDX-License-Identifier: MIT
#pragma once

#include "store/Result.h"

class TDBMaint;

// The database's schema version (PRAGMA user_version) and the ordered steps
// that bring a database from any earlier version to the current one. Step 1 is
// the initial schema script; a database made before versions were recorded
// (user_version 0 with tables) has had step 1. A step is never changed once
// released: a new need is a new step at the end.
namespace SchemaVersion {

// The version this program brings every database to: the number of steps.
int latest();

// The database's version as recorded; -1, failed, when it cannot be read.
ResultOf<int> recorded(TDBMaint &db);

// Fails with the reason when the database is newer than this program: it is
// then not to be written.
Result checkNotNewer(TDBMaint &db);

// Runs the steps the database lacks, and records the new version, all in one
// transaction; a database that is up to date is not written at all. Fails
// (nothing changed) when a step fails or the database is newer.
Result upgrade(TDBMaint &db);

} // namespace SchemaVersion
