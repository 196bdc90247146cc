// SPDX-License-Identifier: MIT
#include "server/StoredCopy.h"

#include "exchange/FullDbDocument.h"
#include "exchange/ImportWorker.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QMutex>
#include <sqlite3.h>

// Lets the main thread end the statement a worker's connection runs: SQLite
// allows sqlite3_interrupt from another thread while the connection is open.
class StoredCopy::Interrupter
{
public:
    // Held by the job while its connection is open.
    class Scope
    {
    public:
        // While a Scope lives, interrupt() can reach the job's connection; before and after, it
        // only sets the stop mark.
        Scope(Interrupter &owner, sqlite3 *handle) : m_owner(owner)
        {
            QMutexLocker lock(&m_owner.m_mutex);
            m_owner.m_handle = handle;
        }
        ~Scope()
        {
            QMutexLocker lock(&m_owner.m_mutex);
            m_owner.m_handle = nullptr;
        }
        bool stopped() const
        {
            QMutexLocker lock(&m_owner.m_mutex);
            return m_owner.m_stopped;
        }

    private:
        Interrupter &m_owner;
    };

    // The mark is set even when no connection is open yet, so a job that has not begun sees
    // stopped() and returns an empty result without importing.
    void interrupt()
    {
        QMutexLocker lock(&m_mutex);
        m_stopped = true;
        if (m_handle)
            sqlite3_interrupt(m_handle);
    }

private:
    mutable QMutex m_mutex;
    sqlite3 *m_handle = nullptr;
    bool m_stopped = false;
};

// The stamp is the 40 hex digits of SHA-1 over the UTF-8 text, so equal texts always get equal
// stamps.
std::shared_ptr<const StoredDocument> StoredDocument::of(QString text)
{
    auto copy = std::make_shared<StoredDocument>();
    copy->stamp = QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
    copy->parts = DocumentParts(std::move(text));
    return copy;
}

StoredCopy::StoredCopy(TDBMaint &db, ImportOptions options, QObject *parent)
    : QObject(parent), m_db(db), m_options(std::move(options))
{
}

StoredCopy::~StoredCopy()
{
    stop();
}

bool StoredCopy::load(QString *error)
{
    FullDbDocumentResult built = buildFullDbDocument(m_db);
    if (!built.ok()) {
        if (error)
            *error = built.error;
        return false;
    }
    m_current = StoredDocument::of(std::move(built.text));
    return true;
}

// Once stopped, every later document is dropped and its done never runs; otherwise the document
// queues, and it starts at once only when no worker is running.
void StoredCopy::replace(const QString &document, Done done)
{
    if (m_stopped)
        return;
    m_waiting.append({document, std::move(done)});
    if (!m_worker)
        startNext();
}

// Each job gets its own Interrupter and result slot, so a stop reaches only the job running now
// and a late result cannot land in another job's slot.
void StoredCopy::startNext()
{
    if (m_waiting.isEmpty() || m_stopped)
        return;
    Pending next = m_waiting.takeFirst();
    m_running = std::move(next.done);
    m_interrupter = std::make_shared<Interrupter>();
    // Filled on the worker thread and read here only after the worker has finished; it stays empty
    // when the import or the rebuild failed.
    m_built = std::make_shared<std::shared_ptr<const StoredDocument>>();
    ImportPipeline::Job job = [document = std::move(next.document), options = m_options,
                               interrupter = m_interrupter, built = m_built](TDBMaint &db) {
        Interrupter::Scope scope(*interrupter, Statement::handleOf(db));
        ImportResult result;
        if (scope.stopped())
            return result;
        result = ImportPipeline::importDocument(db, document, options);
        // The copy served is what the program's builder gives from the database now.
        if (result.ok()) {
            FullDbDocumentResult served = buildFullDbDocument(db);
            if (served.ok())
                *built = StoredDocument::of(std::move(served.text));
        }
        return result;
    };
    m_worker = new ImportWorker(m_db.ConnectionString(), std::move(job), this);
    connect(m_worker, &QThread::finished, this, &StoredCopy::workerFinished);
    m_worker->start();
}

void StoredCopy::workerFinished()
{
    ImportWorker *worker = m_worker;
    if (!worker)
        return;
    const ImportResult result = worker->result();
    worker->deleteLater();
    m_worker = nullptr;
    Outcome outcome;
    outcome.ok = result.ok();
    outcome.report = result.report;
    outcome.leftOut = result.skippedReport;
    outcome.automaticBackup = result.automaticBackup;
    // When the import succeeded but the rebuild on the worker failed, load rebuilds the copy here,
    // and replaced is emitted either way.
    if (outcome.ok) {
        if (*m_built)
            m_current = *m_built;
        else
            load(); // read back on this thread's connection
        emit replaced();
    }
    // Moved out and cleared before it runs, so a stop later on cannot call it.
    const Done done = std::move(m_running);
    m_running = nullptr;
    if (done)
        done(outcome);
    startNext();
}

// Retries in rounds of one second with no overall limit, so it returns only once the worker has
// ended.
void StoredCopy::stop()
{
    while (!stopWithin(1000)) {
    }
}

bool StoredCopy::stopWithin(int ms)
{
    m_stopped = true;
    m_waiting.clear();
    m_running = nullptr;
    if (!m_worker)
        return true;
    // Cut first, so workerFinished never runs for this worker and no done is called.
    m_worker->disconnect(this);
    // An interrupt reaches only a statement that runs: repeat it until the job ends.
    QDeadlineTimer deadline(ms);
    // Each round interrupts and waits 20 ms; with ms at 1000 that is about fifty tries before
    // false.
    do {
        m_interrupter->interrupt();
        if (m_worker->wait(20)) {
            delete m_worker;
            m_worker = nullptr;
            return true;
        }
    } while (!deadline.hasExpired());
    return false;
}
