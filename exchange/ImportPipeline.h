// SPDX-License-Identifier: MIT
#pragma once

#include "base/texts/Texts.h"
#include "exchange/ServiceState.h"

#include <QString>
#include <functional>

class Environment;
class TDBMaint;

// The outcome of replacing the database with an exchanged document, whatever
// brought it (a backup file, the server, the web service).
struct ImportResult
{
    enum Status {
        Imported,      // every table replaced (rows the engine refused left out)
        Unreadable,    // the source could not be read (report says why)
        ChecksumError, // the document's checksum does not match; nothing changed
        Failed,        // the import failed and was rolled back; nothing changed
        NotBackedUp,   // the automatic backup could not be written; the import did not start
    };
    Status status = Failed;
    QString report;        // the import's report (with skippedReport), or why it failed
    qint64 skippedRows = 0; // rows of the document the engine refused and the import left out
    QString skippedReport;  // their count and the first of them, one a line; empty when none
    QString automaticBackup; // the backup taken before the import; empty when none was written
    ServiceState service;  // Message and Counter of a web-service reply
    bool ok() const { return status == Imported; }
};

// Where an import keeps its undo, and the language whose break title the
// break song takes. A value, so a worker thread holds its own copy.
struct ImportOptions
{
    QString savingsFolder;
    Texts texts;
    // The data folder's Savings folder and the run's language.
    static ImportOptions of(const Environment &environment);
};

// One way in for every whole-database import: read, check, save the current
// database as an automatic backup (no backup, no import), import in one
// transaction, report. The GUI runs these on an ImportWorker; quorvelctl and
// the tests call them directly.
namespace ImportPipeline {

// A backup file: test its checksum, import it. The file is read as a
// stream, never held whole.
ImportResult restoreFile(TDBMaint &db, const QString &path, const ImportOptions &options);
// A document as received from the server.
ImportResult importDocument(TDBMaint &db, const QString &document, const ImportOptions &options);
// A web-service reply carrying the document in "Result", checked against
// `expectedChecksum`; `service` is the state before the reply.
ImportResult importServiceReply(TDBMaint &db, const QString &reply, const QString &expectedChecksum,
                                const ServiceState &service, const ImportOptions &options);

// A job of a worker: it gets the worker's own connection.
using Job = std::function<ImportResult(TDBMaint &db)>;

// Runs `job` on a new connection to `databaseFile` (with the program's SQL
// functions), closing it afterwards. A file that cannot be opened fails with
// the engine's message.
ImportResult runOnOwnConnection(const QString &databaseFile, const Job &job);

} // namespace ImportPipeline
