// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/ImportPipeline.h"

#include <QThread>

// Runs one import job on a thread of its own, with its own connection to the
// database file (a connection belongs to the thread that opened it). When it
// ends, `finished` reaches the main thread and result() holds the outcome;
// the main window does no database work meanwhile.
class ImportWorker : public QThread
{
    Q_OBJECT
public:
    ImportWorker(const QString &databaseFile, ImportPipeline::Job job, QObject *parent = nullptr);

    // Valid once the thread has finished.
    const ImportResult &result() const { return m_result; }

protected:
    void run() override;

private:
    QString m_databaseFile;
    ImportPipeline::Job m_job;
    ImportResult m_result;
};

// The restore of a backup file: its checksum is tested once more and its
// document read as a stream on the worker, so the file is never held whole.
class TRestoreDbThread : public ImportWorker
{
    Q_OBJECT
public:
    TRestoreDbThread(const QString &databaseFile, const QString &backupFile, const ImportOptions &options,
                     QObject *parent = nullptr);
};

// The import of a document received from the server.
class TPcGetThread : public ImportWorker
{
    Q_OBJECT
public:
    TPcGetThread(const QString &databaseFile, const QString &document, const ImportOptions &options,
                 QObject *parent = nullptr);
};
