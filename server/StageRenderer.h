// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Chord.h"
#include "stage/StageView.h"

#include <QHostAddress>
#include <QObject>
#include <memory>

// Builds the stage view's pages on a thread of its own, with its own
// read-only connection to the server's database, so that no page, however
// large its data, holds up the link or the other connections. Pages are
// built one after the other in the order asked for; each comes back through
// rendered() on the thread that owns this object.
class StageRenderer : public QObject
{
    Q_OBJECT
public:
    struct Job
    {
        quint64 ticket = 0;
        StageRequest request;
        QString stamp;     // the version of the copy the page shows
        QHostAddress peer; // looked up in the neighbour table on the thread
    };

    StageRenderer(const QString &databaseFile, Lyrics::Notation notation, const QString &neighbourTable,
                  QObject *parent = nullptr);
    ~StageRenderer() override;

    // Opens the connection on the thread; false with `error` when it cannot.
    bool start(QString *error);
    void render(Job job);
    // Ends a page being built (its statements are interrupted) and the thread;
    // pages not built yet are dropped. Returns once the thread has ended.
    void stop();

signals:
    void rendered(quint64 ticket, const StagePage &page);

private:
    class Thread;
    std::unique_ptr<Thread> m_thread;
};
