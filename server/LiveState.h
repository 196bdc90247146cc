// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/LinkProtocol.h"

#include <QObject>
#include <QString>
#include <optional>

class ServerLog;
class TDBMaint;

// What the band plays now, as the leader's editor says over the link: a
// band, one of its playlists and an entry of it (counted from 1, breaks
// included), or nothing. Kept in a file of the data folder, so the server
// still knows it after its own restart; every change is one log line.
class LiveState : public QObject
{
    Q_OBJECT
public:
    // `file`: where the step is kept ("live.json" in the data folder).
    LiveState(TDBMaint &db, ServerLog &log, const QString &file, QObject *parent = nullptr);

    // What plays now; nothing when live mode is off.
    std::optional<LiveStep> current() const { return m_current; }
    // {"band":B,"playlist":P,"entry":N}, or empty when nothing plays.
    QByteArray json() const;

    // Takes a step from `peer`: false with *why when the copy has no such
    // band, playlist or entry (what plays stays as it was). A stop always goes.
    bool take(const LiveStep &step, const QString &peer, QString *why);

signals:
    void changed();

private:
    void load();
    bool save(QString *why);

    TDBMaint &m_db;
    ServerLog &m_log;
    QString m_file;
    std::optional<LiveStep> m_current;
};
