// SPDX-License-Identifier: MIT
#include "exchange/ImportWorker.h"

// Runs an import job on a worker thread: the constructor keeps the database file and the job, and
// run() hands both to runOnOwnConnection on the new thread, storing the outcome result() returns.
ImportWorker::ImportWorker(const QString &databaseFile, ImportPipeline::Job job, QObject *parent)
    : QThread(parent), m_databaseFile(databaseFile), m_job(std::move(job))
{
}

void ImportWorker::run()
{
    m_result = ImportPipeline::runOnOwnConnection(m_databaseFile, m_job);
}

// The lambda captures path and options by value, outliving the caller's arguments.
TRestoreDbThread::TRestoreDbThread(const QString &databaseFile, const QString &backupFile,
                                   const ImportOptions &options, QObject *parent)
    : ImportWorker(
          databaseFile,
          [backupFile, options](TDBMaint &db) { return ImportPipeline::restoreFile(db, backupFile, options); }, parent)
{
}

TPcGetThread::TPcGetThread(const QString &databaseFile, const QString &document, const ImportOptions &options,
                           QObject *parent)
    : ImportWorker(
          databaseFile,
          [document, options](TDBMaint &db) { return ImportPipeline::importDocument(db, document, options); }, parent)
{
}
