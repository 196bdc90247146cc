// SPDX-License-Identifier: MIT
#include "exchange/TRestoreDbThread.h"

#include "exchange/DocumentImport.h"
#include "store/TDBMaint.h"

TRestoreDbThread::TRestoreDbThread(const QString &databaseFile, const QString &document, QObject *parent)
    : QThread(parent), m_databaseFile(databaseFile), m_document(document)
{
}

void TRestoreDbThread::run()
{
    QString report;
    {
        // Opened inside run() so the connection belongs to this worker thread; the inner block
        // closes it before the report leaves the thread.
        TDBMaint db;
        if (db.Connect(m_databaseFile))
            report = importFullDbDocument(m_document, db);
        else
            report = QLatin1String(ImportFailedPrefix) + QLatin1String(" (") + db.LastError + QLatin1Char(')');
    }
    // Emitted from the worker thread, so a receiver on the main thread gets the report queued.
    emit reportReady(report);
}
