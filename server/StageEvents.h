// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class GuardedTcpServer;
class QTcpSocket;

// The pages' one open connection for news (Server-Sent Events): on connect
// what plays now (`live`, its JSON or null) and the copy's version (`copy`),
// then an event on each change of either. One timer for all of them sends a
// comment every `KeepAliveMs` while any is open, which keeps routers from
// forgetting the connection and lets the system find peers that have gone.
// A follower with more than `MaxQueued` bytes not yet sent does not read: it
// is closed. Nothing is logged per event.
class StageEvents : public QObject
{
    Q_OBJECT
public:
    static constexpr int KeepAliveMs = 20000;
    static constexpr qint64 MaxQueued = 16 * 1024;
    // How long a page waits before it connects again.
    static constexpr int RetryMs = 2000;

    explicit StageEvents(GuardedTcpServer &tcp, QObject *parent = nullptr);

    // Takes `socket`, whose request is whole, as a follower: `head` is the
    // answer's head, then the current state.
    void follow(QTcpSocket *socket, const QByteArray &head, const QByteArray &liveJson, const QString &stamp);
    // What plays has changed: `liveJson` empty when nothing does.
    void liveChanged(const QByteArray &liveJson);
    void copyChanged(const QString &stamp);
    qsizetype followers() const { return m_followers.size(); }

    // One event as it goes on the wire.
    static QByteArray event(const char *name, const QByteArray &data);

private:
    void toAll(const QByteArray &bytes);
    // False when `socket` was closed for not reading.
    bool send(QTcpSocket *socket, const QByteArray &bytes);

    GuardedTcpServer &m_tcp;
    QList<QPointer<QTcpSocket>> m_followers;
    QTimer m_keepAlive;
};
