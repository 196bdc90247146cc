// SPDX-License-Identifier: MIT
#include "server/LiveState.h"

#include "server/ServerLog.h"
#include "stage/StageQueries.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

// Restores the step kept in `file` at once, checked against `db`, so the database must already be
// open and readable when this is built.
LiveState::LiveState(TDBMaint &db, ServerLog &log, const QString &file, QObject *parent)
    : QObject(parent), m_db(db), m_log(log), m_file(file)
{
    load();
}

QByteArray LiveState::json() const
{
    // Empty means nothing plays: the events send null for it and /live.json answers 204.
    if (!m_current)
        return {};
    // Three integers need no escaping; band 3, playlist 7, entry 2 gives
    // {"band":3,"playlist":7,"entry":2}.
    return QStringLiteral("{\"band\":%1,\"playlist\":%2,\"entry\":%3}")
        .arg(m_current->band)
        .arg(m_current->playlist)
        .arg(m_current->entry)
        .toLatin1();
}

void LiveState::load()
{
    QFile f(m_file);
    // No file, or one that cannot be read, leaves nothing playing.
    if (!f.open(QIODevice::ReadOnly))
        return;
    // A small file of our own; anything else in it is not a step.
    const QJsonObject o = QJsonDocument::fromJson(f.read(4096)).object();
    const LiveStep step{o.value(QLatin1String("band")).toInt(), o.value(QLatin1String("playlist")).toInt(),
                        o.value(QLatin1String("entry")).toInt()};
    // The database may have changed since the step was kept: an entry past the playlist's count,
    // or a playlist it reports missing (a negative count), starts the server with nothing playing.
    if (!step.isStop() && StageQueries::entryCount(m_db, step.band, step.playlist) >= step.entry)
        m_current = step;
}

bool LiveState::save(QString *why)
{
    // QSaveFile replaces `m_file` only on commit, so a failed write leaves the step kept before.
    QSaveFile f(m_file);
    if (!f.open(QIODevice::WriteOnly) || f.write(json()) < 0 || !f.commit()) {
        *why = QStringLiteral("what plays cannot be kept in %1: %2").arg(m_file, f.errorString());
        return false;
    }
    return true;
}

bool LiveState::take(const LiveStep &step, const QString &peer, QString *why)
{
    // Restored if the save fails, so memory and file agree after a refusal.
    const std::optional<LiveStep> before = m_current;
    if (step.isStop()) {
        m_current.reset();
    } else {
        // A negative count means the band or the playlist is not in the copy.
        const int count = StageQueries::entryCount(m_db, step.band, step.playlist);
        if (count < 0) {
            *why = QStringLiteral("band %1 has no playlist %2").arg(step.band).arg(step.playlist);
            return false;
        }
        // Entries count from 1: with 12 entries, 12 is taken and 13 refused as "playlist P has 12
        // entries, not 13".
        if (step.entry > count) {
            *why = QStringLiteral("playlist %1 has %2 entries, not %3").arg(step.playlist).arg(count).arg(step.entry);
            return false;
        }
        m_current = step;
    }
    // On failure `save` has filled *why.
    if (!save(why)) {
        m_current = before;
        return false;
    }
    // A repeated step, or a stop while nothing plays, is saved but neither logged nor signalled,
    // so followers get no repeated event.
    if (m_current == before)
        return true;
    if (m_current)
        m_log.line(QStringLiteral("Live from %1: band %2, playlist %3, entry %4")
                       .arg(peer)
                       .arg(step.band)
                       .arg(step.playlist)
                       .arg(step.entry));
    else
        m_log.line(QStringLiteral("Live from %1: ended").arg(peer));
    // The stage view's events listen to this and send the new JSON to every follower.
    emit changed();
    return true;
}
