// SPDX-License-Identifier: MIT
#include "server/StageEvents.h"

#include "server/GuardedTcpServer.h"

#include <QTcpSocket>

StageEvents::StageEvents(GuardedTcpServer &tcp, QObject *parent) : QObject(parent), m_tcp(tcp)
{
    m_keepAlive.setInterval(KeepAliveMs);
    // ":" starts a comment line in the event stream; browsers ignore it, but it keeps bytes
    // flowing. The timer runs only while there are followers.
    connect(&m_keepAlive, &QTimer::timeout, this, [this] { toAll(QByteArrayLiteral(":\n\n")); });
}

QByteArray StageEvents::event(const char *name, const QByteArray &data)
{
    // The data goes on one data line, so it must not hold a line break; event("copy", S) gives
    // "event: copy\ndata: S\n\n".
    return QByteArrayLiteral("event: ") + name + QByteArrayLiteral("\ndata: ") + data + QByteArrayLiteral("\n\n");
}

void StageEvents::follow(QTcpSocket *socket, const QByteArray &head, const QByteArray &liveJson, const QString &stamp)
{
    m_tcp.keepOpen(socket);
    // With RetryMs of 2000 the stream opens with "retry: 2000\n\n", then the live event, then the
    // copy event.
    const QByteArray state = QByteArrayLiteral("retry: ") + QByteArray::number(RetryMs) + QByteArrayLiteral("\n\n")
                             + event("live", liveJson.isEmpty() ? QByteArrayLiteral("null") : liveJson)
                             + event("copy", stamp.toLatin1());
    // A head and state already over MaxQueued close the socket here, and it never joins the
    // followers.
    if (!send(socket, head + state))
        return;
    m_followers.append(socket);
    // The QPointer of a destroyed socket has become null, so removing the null entries takes it
    // out; the timer stops with the last follower.
    connect(socket, &QObject::destroyed, this, [this] {
        m_followers.removeIf([](const QPointer<QTcpSocket> &s) { return s.isNull(); });
        if (m_followers.isEmpty())
            m_keepAlive.stop();
    });
    if (!m_keepAlive.isActive())
        m_keepAlive.start();
}

void StageEvents::liveChanged(const QByteArray &liveJson)
{
    toAll(event("live", liveJson.isEmpty() ? QByteArrayLiteral("null") : liveJson));
}

void StageEvents::copyChanged(const QString &stamp)
{
    toAll(event("copy", stamp.toLatin1()));
}

void StageEvents::toAll(const QByteArray &bytes)
{
    // A copy: a follower closed on the way leaves the list.
    const QList<QPointer<QTcpSocket>> followers = m_followers;
    for (const QPointer<QTcpSocket> &socket : followers)
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            send(socket, bytes);
}

bool StageEvents::send(QTcpSocket *socket, const QByteArray &bytes)
{
    // Queued plus new bytes: with 15000 bytes unsent, 2000 more passes 16384 and the socket is
    // dropped before anything more is written.
    if (socket->bytesToWrite() + bytes.size() > MaxQueued) {
        m_tcp.drop(socket, QStringLiteral("it does not read the events sent to it"));
        return false;
    }
    socket->write(bytes);
    return true;
}
