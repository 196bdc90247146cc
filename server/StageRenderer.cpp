// SPDX-License-Identifier: MIT
#include "server/StageRenderer.h"

#include "server/AcceptList.h"
#include "stage/NeighbourTable.h"
#include "stage/StageQueries.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <sqlite3.h>

// The queue, the flags, the error and the handle are shared between the owner's thread and this
// one under `m_mutex`; `m_changed` wakes both the worker, on a new job or a stop, and a caller
// waiting in opened().
class StageRenderer::Thread : public QThread
{
public:
    Thread(StageRenderer *owner, QString databaseFile, Lyrics::Notation notation, QString neighbourTable)
        : m_owner(owner), m_databaseFile(std::move(databaseFile)), m_notation(notation),
          m_neighbourTable(std::move(neighbourTable))
    {
    }

    // Waits until the connection is open or has failed.
    bool opened(QString *error)
    {
        QMutexLocker lock(&m_mutex);
        // The loop guards against spurious wakeups; run() sets `m_ready` once, opened or not.
        while (!m_ready)
            m_changed.wait(&m_mutex);
        if (error)
            *error = m_error;
        return m_error.isEmpty();
    }

    void add(Job job)
    {
        QMutexLocker lock(&m_mutex);
        // After a stop a job is dropped silently: its ticket never comes back through rendered().
        if (m_stopping)
            return;
        m_jobs.append(std::move(job));
        m_changed.wakeAll();
    }

    void stop()
    {
        {
            QMutexLocker lock(&m_mutex);
            m_stopping = true;
            m_jobs.clear();
            m_changed.wakeAll();
        }
        // An interrupt reaches only a statement that runs: repeat it until the page ends.
        while (!wait(20)) {
            QMutexLocker lock(&m_mutex);
            if (m_handle)
                sqlite3_interrupt(m_handle);
        }
    }

protected:
    void run() override
    {
        TDBMaint db;
        QString error;
        // opened() reads an empty error as success, so a failed connect without a text gets one.
        if (const Result connected = Database::connect(db, m_databaseFile); !connected.ok())
            error = connected.error.isEmpty() ? QStringLiteral("the database cannot be opened") : connected.error;
        else if (Statement only(db, QStringLiteral("PRAGMA query_only=1")); !only.exec())
            error = only.error();
        else
            StageQueries::limitValues(db);
        {
            QMutexLocker lock(&m_mutex);
            m_error = error;
            m_ready = true;
            m_handle = error.isEmpty() ? Statement::handleOf(db) : nullptr;
            m_changed.wakeAll();
        }
        if (!error.isEmpty())
            return;
        // One view for the thread's whole life, on this thread's connection.
        StageView view(db, m_notation);
        for (;;) {
            Job job;
            {
                QMutexLocker lock(&m_mutex);
                while (m_jobs.isEmpty() && !m_stopping)
                    m_changed.wait(&m_mutex);
                // A stop wins over queued jobs, which stop() has cleared anyway.
                if (m_stopping)
                    break;
                job = m_jobs.takeFirst();
            }
            const QHostAddress peer = AcceptList::plain(job.peer);
            // Only an IPv4 peer is looked up in the neighbour table; for any other, deviceAddress
            // stays as the request had it.
            if (peer.protocol() == QAbstractSocket::IPv4Protocol)
                job.request.deviceAddress = NeighbourTable::addressOf(m_neighbourTable, peer.toString());
            // `page` is captured by value, so the owner's thread gets its own copy.
            const StagePage page = view.render(job.request, job.stamp);
            // Delivered on the owner's thread, and dropped if the owner is gone by then.
            QMetaObject::invokeMethod(
                m_owner, [owner = m_owner, ticket = job.ticket, page] { emit owner->rendered(ticket, page); },
                Qt::QueuedConnection);
        }
        QMutexLocker lock(&m_mutex);
        m_handle = nullptr;
    }

private:
    StageRenderer *m_owner;
    const QString m_databaseFile;
    const Lyrics::Notation m_notation;
    const QString m_neighbourTable;

    QMutex m_mutex;
    QWaitCondition m_changed;
    QList<Job> m_jobs;
    bool m_ready = false;
    bool m_stopping = false;
    QString m_error;
    sqlite3 *m_handle = nullptr; // while the connection is open
};

// The thread is built here but does not run until start().
StageRenderer::StageRenderer(const QString &databaseFile, Lyrics::Notation notation, const QString &neighbourTable,
                             QObject *parent)
    : QObject(parent), m_thread(std::make_unique<Thread>(this, databaseFile, notation, neighbourTable))
{
}

StageRenderer::~StageRenderer()
{
    // The thread must have ended before the unique_ptr destroys it.
    stop();
}

bool StageRenderer::start(QString *error)
{
    // Blocks the caller until the thread has opened its connection or failed.
    m_thread->start();
    return m_thread->opened(error);
}

void StageRenderer::render(Job job)
{
    m_thread->add(std::move(job));
}

void StageRenderer::stop()
{
    // Before start(), or after a thread that failed to open has returned, there is nothing to
    // stop.
    if (m_thread->isRunning())
        m_thread->stop();
}
