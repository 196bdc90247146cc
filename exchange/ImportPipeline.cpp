// SPDX-License-Identifier: MIT
#include "exchange/ImportPipeline.h"

#include "exchange/BackupFiles.h"
#include "exchange/DocumentImport.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

namespace ImportPipeline {

namespace {
ImportResult fromImport(bool ok, const QString &report)
{
    ImportResult result;
    result.status = ok ? ImportResult::Imported : ImportResult::Failed;
    result.report = report;
    return result;
}
} // namespace

ImportResult restoreFile(TDBMaint &db, const QString &path)
{
    const BackupFiles::ReadResult read = BackupFiles::readBackupFile(path);
    if (!read.ok) {
        ImportResult result;
        result.status = ImportResult::Unreadable;
        result.report = read.error;
        return result;
    }
    if (!BackupFiles::checksumMatches(read.fileText)) {
        ImportResult result;
        result.status = ImportResult::ChecksumError;
        return result;
    }
    return importDocument(db, read.document);
}

ImportResult importDocument(TDBMaint &db, const QString &document)
{
    bool ok = false;
    ServiceState service;
    const QString report = importFullDbDocument(document, db, &ok, &service);
    ImportResult result = fromImport(ok, report);
    result.service = service;
    return result;
}

ImportResult importServiceReply(TDBMaint &db, const QString &reply, const QString &expectedChecksum,
                                const ServiceState &service)
{
    bool ok = false;
    ServiceState state = service;
    const QString report = importFullDbReply(reply, db, expectedChecksum, state, &ok);
    ImportResult result = fromImport(ok, report);
    result.service = state;
    return result;
}

ImportResult runOnOwnConnection(const QString &databaseFile, const Job &job)
{
    TDBMaint db;
    if (!Database::connect(db, databaseFile)) {
        ImportResult result;
        result.report = QLatin1String(ImportFailedPrefix) + QLatin1String(" (") + db.LastError + QLatin1Char(')');
        return result;
    }
    return job(db);
}

} // namespace ImportPipeline
