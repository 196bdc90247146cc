// SPDX-License-Identifier: MIT
#include "exchange/ImportWorker.h"

ImportWorker::ImportWorker(const QString &databaseFile, ImportPipeline::Job job, QObject *parent)
    : QThread(parent), m_databaseFile(databaseFile), m_job(std::move(job))
{
}

void ImportWorker::run()
{
    m_result = ImportPipeline::runOnOwnConnection(m_databaseFile, m_job);
}

TRestoreDbThread::TRestoreDbThread(const QString &databaseFile, const QString &backupFile, QObject *parent)
    : ImportWorker(
          databaseFile, [backupFile](TDBMaint &db) { return ImportPipeline::restoreFile(db, backupFile); }, parent)
{
}

TPcGetThread::TPcGetThread(const QString &databaseFile, const QString &document, QObject *parent)
    : ImportWorker(
          databaseFile, [document](TDBMaint &db) { return ImportPipeline::importDocument(db, document); }, parent)
{
}
