// SPDX-License-Identifier: MIT
#include "exchange/ImportPipeline.h"

#include "base/Environment.h"
#include "exchange/BackupFiles.h"
#include "exchange/DocumentImport.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

ImportOptions ImportOptions::of(const Environment &environment)
{
    return {environment.folder().savingsFolder(), environment.texts()};
}

namespace ImportPipeline {

namespace {
ImportResult fromImport(bool ok, const QString &report, const SkippedRows &skipped, const ImportOptions &options)
{
    ImportResult result;
    result.status = ok ? ImportResult::Imported : ImportResult::Failed;
    result.report = report;
    if (ok && !skipped.isEmpty()) {
        result.skippedRows = skipped.count();
        result.skippedReport = skipped.report(options.texts);
        if (!result.report.endsWith(QLatin1Char('\n')))
            result.report += QLatin1String("\r\n");
        result.report += result.skippedReport;
    }
    return result;
}

// The undo of an import: false (with the result filled in) when it could not be written.
bool backUpFirst(TDBMaint &db, const ImportOptions &options, ImportResult &result)
{
    // An import killed before it ended left its backup: they never pile up.
    BackupFiles::pruneAutomaticBackups(options.savingsFolder);
    const BackupFiles::WriteResult written = BackupFiles::writeAutomaticBackup(db, options.savingsFolder);
    if (written.ok()) {
        result.automaticBackup = written.path;
        return true;
    }
    result.status = ImportResult::NotBackedUp;
    result.report = written.error;
    return false;
}

QString breakTitle(const ImportOptions &options)
{
    return options.texts.Text("titleBreak");
}

// A failed import changed nothing, so its backup says nothing new: it goes
// again, and never pushes an older undo out of the kept ones.
void settleBackup(ImportResult &result)
{
    if (result.automaticBackup.isEmpty())
        return;
    if (result.ok()) {
        BackupFiles::pruneAutomaticBackups(QFileInfo(result.automaticBackup).absolutePath());
    } else {
        QFile::remove(result.automaticBackup);
        result.automaticBackup.clear();
    }
}

// The import `run` makes (its report; *ok and the rows it left out filled in),
// after the automatic backup; the backup is kept or dropped as the import ends.
// `service`, when given, is the service state the import leaves.
ImportResult backedUp(TDBMaint &db, const ImportOptions &options,
                      const std::function<QString(const QString &breakTitle, bool *ok, SkippedRows *skipped)> &run,
                      const ServiceState *service = nullptr)
{
    ImportResult backup;
    if (!backUpFirst(db, options, backup))
        return backup;
    bool ok = false;
    SkippedRows skipped;
    const QString report = run(breakTitle(options), &ok, &skipped);
    ImportResult result = fromImport(ok, report, skipped, options);
    if (service)
        result.service = *service;
    result.automaticBackup = backup.automaticBackup;
    settleBackup(result);
    return result;
}
} // namespace

ImportResult restoreFile(TDBMaint &db, const QString &path, const ImportOptions &options)
{
    // The file is read twice in pieces, never whole: once for its checksum,
    // then by the import as a stream.
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    BackupFiles::ReadResult read;
    if (opened)
        read = BackupFiles::readBackupFile(file);
    else
        read.error = file.errorString();
    if (!read.ok()) {
        ImportResult result;
        result.status = ImportResult::Unreadable;
        result.report = path + QStringLiteral(": ") + read.error;
        return result;
    }
    if (!read.checksumMatches) {
        ImportResult result;
        result.status = ImportResult::ChecksumError;
        return result;
    }
    if (read.checksumAt < read.documentStart) // no checksum member in the document: refused
        return fromImport(false, QString(), {}, options);
    JsonReader::RawInput input(&file, read.documentStart, read.checksumAt - read.documentStart, "}");
    return backedUp(db, options, [&](const QString &breakTitle, bool *ok, SkippedRows *skipped) {
        return importFullDbDocument(input, db, breakTitle, ok, skipped);
    });
}

ImportResult importDocument(TDBMaint &db, const QString &document, const ImportOptions &options)
{
    ServiceState service;
    return backedUp(
        db, options,
        [&](const QString &breakTitle, bool *ok, SkippedRows *skipped) {
            return importFullDbDocument(document, db, breakTitle, ok, &service, skipped);
        },
        &service);
}

ImportResult importServiceReply(TDBMaint &db, const QString &reply, const QString &expectedChecksum,
                                const ServiceState &service, const ImportOptions &options)
{
    ServiceState state = service;
    return backedUp(
        db, options,
        [&](const QString &breakTitle, bool *ok, SkippedRows *skipped) {
            return importFullDbReply(reply, db, expectedChecksum, breakTitle, state, ok, skipped);
        },
        &state);
}

ImportResult runOnOwnConnection(const QString &databaseFile, const Job &job)
{
    TDBMaint db;
    if (const Result connected = Database::connect(db, databaseFile); !connected.ok()) {
        ImportResult result;
        result.report =
            QLatin1String(ImportFailedPrefix) + QLatin1String(" (") + connected.error + QLatin1Char(')');
        return result;
    }
    return job(db);
}

} // namespace ImportPipeline
