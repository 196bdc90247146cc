// SPDX-License-Identifier: MIT
#include "exchange/ImportPipeline.h"

#include "exchange/BackupFiles.h"
#include "exchange/DocumentImport.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QFile>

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
    // The file is read twice in pieces, never whole: once for its checksum,
    // then by the import as a stream.
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const BackupFiles::ReadResult read =
        opened ? BackupFiles::readBackupFile(file) : BackupFiles::ReadResult{false, file.errorString()};
    if (!read.ok) {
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
        return fromImport(false, QString());
    JsonReader::RawInput input(&file, read.documentStart, read.checksumAt - read.documentStart, "}");
    bool ok = false;
    const QString report = importFullDbDocument(input, db, &ok);
    return fromImport(ok, report);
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
