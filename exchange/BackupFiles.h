// SPDX-License-Identifier: MIT
#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QIODevice;
class TDBMaint;

// Backup files: the full-database document in Savings/, UTF-8 without BOM,
// its own line ends written as CR LF.
namespace BackupFiles {

// The user's backups and the automatic ones taken before an import.
inline constexpr const char *ExportPrefix = "export_";
inline constexpr const char *AutomaticPrefix = "auto_before_import_";
// How many automatic backups are kept.
inline constexpr int AutomaticKept = 10;

// prefix + yyyy_mm_dd_h-n-s + ".exp" (hour, minute and second without leading zeros).
QString fileName(const QDateTime &when, const char *prefix = ExportPrefix);
// True for the name of an automatic backup.
bool isAutomatic(const QString &name);

// The bytes of a backup file holding `document`: each line end of the
// document itself becomes CR LF and the last line gets one too; line breaks
// inside values are written as they are, so a restore gives them back
// unchanged. The number of lines, and so the checksum, is the document's.
QByteArray fileBytes(const QString &document);
QByteArray fileBytes(QByteArrayView documentUtf8);

// Failed (with why not) until the file is written.
struct WriteResult : Result
{
    WriteResult() : Result{Failed, {}} {}
    QString path; // full file name when written
};

// Builds the document and writes it into `folder` (the data folder's Savings
// folder), made when missing. An incomplete document writes nothing.
// A name already taken (two backups in one second) gets "_2", "_3", ... before
// ".exp"; an existing file is never replaced.
WriteResult writeBackupFile(TDBMaint &db, const QString &folder, const QDateTime &when = QDateTime::currentDateTime(),
                            const char *prefix = ExportPrefix);

// The automatic backup taken before an import replaces the database: the
// current database in the same format as every backup, so the ordinary
// restore brings it back.
WriteResult writeAutomaticBackup(TDBMaint &db, const QString &folder);
// Removes all but the newest AutomaticKept automatic backups; the user's own
// backups are never touched.
void pruneAutomaticBackups(const QString &folder);

// Names of the *.exp files in the folder.
QStringList listBackupFiles(const QString &folder);

// What a backup file holds, found in one pass over it without keeping it.
// Done when the file could be read; else failed with the file name and the reason.
struct ReadResult : Result
{
    ReadResult() : Result{Failed, {}} {}
    bool checksumMatches = false;
    qint64 documentStart = 0;  // the document: from here (after a byte-order mark, its first "{")
    qint64 checksumAt = -1;    // to its last `,"checksum"`; -1 when there is none
};
ReadResult readBackupFile(const QString &path);
// The same over an open file.
ReadResult readBackupFile(QIODevice &file);

// The stored checksum equals the one computed from the file's line count.
bool checksumMatches(const QString &fileText);

} // namespace BackupFiles
