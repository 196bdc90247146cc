// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/DocumentParts.h"
#include "exchange/ImportPipeline.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class ImportWorker;
class TDBMaint;

// The server's copy of the full-database document, as built from its
// database by the program's own builder. A copy never changes: a transfer
// and a page hold the one they started with, whatever replaces it meanwhile.
struct StoredDocument
{
    DocumentParts parts;
    // Changes whenever the copy does: the SHA-1 of its text.
    QString stamp;

    static std::shared_ptr<const StoredDocument> of(QString text);
};

// Keeps the server's database and the copy served from it. A received
// document replaces both on a worker thread of its own (an automatic backup
// of the old copy first, one transaction, the program's own import); one
// replacement runs at a time and the next ones wait their turn.
class StoredCopy : public QObject
{
    Q_OBJECT
public:
    struct Outcome
    {
        bool ok = false;
        QString report;          // why not, when not
        QString leftOut;         // the rows of the document left out, one a line; empty when none
        QString automaticBackup; // the old copy's backup file
    };
    using Done = std::function<void(const Outcome &)>;

    // `db`: the main thread's connection to the server's database.
    StoredCopy(TDBMaint &db, ImportOptions options, QObject *parent = nullptr);
    ~StoredCopy() override;

    // Builds the copy served from the database as it is; false with `error`.
    bool load(QString *error = nullptr);
    std::shared_ptr<const StoredDocument> current() const { return m_current; }

    // Imports `document` (whole, its checksum already checked); `done` runs
    // on this object's thread once the new copy is current or the old one
    // has stayed.
    void replace(const QString &document, Done done);

    // Ends the running replacement (its transaction rolls back unless it has
    // already committed whole) and drops the waiting ones; returns once the
    // worker has stopped. Their `done` is not called.
    void stop();
    // The same, for at most `ms`: false when the worker is still at work (in
    // a step no interrupt reaches, such as reading a long value). Its
    // transaction has not committed then, and never will if the process ends.
    bool stopWithin(int ms);

signals:
    // A received document has become the current copy.
    void replaced();

private:
    struct Pending
    {
        QString document;
        Done done;
    };
    class Interrupter;

    void startNext();
    void workerFinished();

    TDBMaint &m_db;
    ImportOptions m_options;
    std::shared_ptr<const StoredDocument> m_current;
    QList<Pending> m_waiting;
    ImportWorker *m_worker = nullptr; // a child while it runs
    Done m_running;
    std::shared_ptr<Interrupter> m_interrupter;
    std::shared_ptr<std::shared_ptr<const StoredDocument>> m_built;
    bool m_stopped = false;
};
