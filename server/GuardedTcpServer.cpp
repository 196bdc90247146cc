// SPDX-License-Identifier: MIT
#include "server/GuardedTcpServer.h"

#include "server/ServerLog.h"

#include <QTcpSocket>
#include <QTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

GuardedTcpServer::GuardedTcpServer(const AcceptList &accept, ServerLog &log, QObject *parent)
    : QTcpServer(parent), m_accept(accept), m_throttled(log), m_gate(MaxPerAddress, MaxConnections)
{
}

qint64 GuardedTcpServer::unsent() const
{
    // Sums the bytes Qt still holds for every open socket. A peer that reads slowly, such as one
    // holding a kept-open stream, adds to this total until its bytes go out.
    qint64 bytes = 0;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        bytes += it.key()->bytesToWrite();
    return bytes;
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    // Refused before any socket object is made: a flood of refusals costs little.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // getpeername fails when the peer has already gone. No socket object owns the descriptor yet,
    // so it is closed by hand here.
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(int(descriptor));
        return;
    }
    const QHostAddress from(reinterpret_cast<const sockaddr *>(&address));
    const QString peer = AcceptList::plain(from).toString();
    // A peer outside the accept list keeps the default Admission, whose kind is Refused, so the
    // gate is never asked and counts nothing for it.
    ConnectionGate::Admission admission;
    if (!m_accept.allows(from)) {
        admission.why = QStringLiteral("not in acceptFrom");
    } else {
        admission = m_gate.admit(from);
    }
    if (admission.kind == ConnectionGate::Admission::Refused) {
        logLimited(QStringLiteral("Refused %1 (stage view): %2").arg(peer, admission.why));
        ::close(int(descriptor));
        return;
    }
    auto *socket = new QTcpSocket(this);
    // If Qt cannot take the descriptor, the id the gate just granted is handed back here, because
    // no destroyed handler will ever be connected for it.
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        m_gate.closed(admission.id);
        return;
    }
    // The gate has already taken the idlest off its books, so drop's own call to closed for that
    // id is ignored and only the abort and the log line remain.
    if (admission.kind == ConnectionGate::Admission::MakeWay) {
        if (QTcpSocket *idlest = m_sockets.value(admission.makeWay))
            drop(idlest, QStringLiteral("idle the longest of %1, it made way for %2").arg(MaxConnections).arg(peer));
    }

    Connection connection;
    connection.id = admission.id;
    connection.peer = peer;
    // Both timers are children of the socket, so they are deleted with it and cannot fire for a
    // socket that is gone.
    connection.requestDeadline = new QTimer(socket);
    connection.requestDeadline->setSingleShot(true);
    connect(connection.requestDeadline, &QTimer::timeout, this, [this, socket] {
        drop(socket, QStringLiteral("no whole request within %1 ms").arg(RequestMs));
    });
    connection.requestDeadline->start(RequestMs);
    connection.lifetime = new QTimer(socket);
    connection.lifetime->setSingleShot(true);
    connect(connection.lifetime, &QTimer::timeout, this, [this, socket] {
        drop(socket, QStringLiteral("open longer than %1 ms").arg(LifetimeMs));
    });
    connection.lifetime->start(LifetimeMs);
    m_connections.insert(socket, std::move(connection));
    m_sockets.insert(admission.id, socket);

    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Deletion of the socket is the one place where both maps and the gate forget the connection.
    // A second closed for an id that drop already gave back is ignored.
    connect(socket, &QObject::destroyed, this, [this, socket, id = admission.id] {
        m_connections.remove(socket);
        m_sockets.remove(id);
        m_gate.closed(id);
    });
    // Bytes that came with the connection.
    if (socket->bytesAvailable() > 0)
        readyRead(socket);
}

void GuardedTcpServer::keepOpen(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    // Only a head read whole qualifies. A Bad or still incomplete request keeps its lifetime cap.
    if (it == m_connections.end() || it->reader.status() != HttpRequestHead::Complete)
        return;
    // The request deadline already stopped when the head completed, and now the lifetime timer
    // stops too. TCP_USER_TIMEOUT is the Linux socket option, in milliseconds, that lets the
    // kernel end a connection whose sent data stays unacknowledged that long.
    it->lifetime->stop();
    // No timer of ours per stream: the system ends one whose peer has gone silent.
    const unsigned int ms = SilentPeerMs;
    ::setsockopt(int(socket->socketDescriptor()), IPPROTO_TCP, TCP_USER_TIMEOUT, &ms, sizeof ms);
}

void GuardedTcpServer::readyRead(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    Connection &connection = it.value();
    // Each read drains the socket, even after the head, so bytes sent later are counted against
    // MaxBytes instead of piling up in Qt's buffer.
    const QByteArray bytes = socket->readAll();
    connection.received += bytes.size();
    // The count covers the whole connection. With MaxBytes at 16384, a 16000-byte read followed by
    // a 400-byte read is dropped on the second read.
    if (connection.received > MaxBytes) {
        drop(socket, QStringLiteral("more than %1 bytes sent").arg(MaxBytes));
        return;
    }
    // After the head, nothing is read as a request: what else comes is counted and left.
    if (connection.reader.status() != HttpRequestHead::Incomplete)
        return;
    // While the head is still incomplete, the request deadline keeps running from the connection's
    // start.
    if (connection.reader.feed(bytes) == HttpRequestHead::Incomplete)
        return;
    connection.requestDeadline->stop();
    // Only a finished head, readable or not, counts as useful, so a peer that trickles bytes stays
    // the idlest.
    m_gate.touched(connection.id);
    if (connection.reader.status() == HttpRequestHead::Bad)
        logLimited(QStringLiteral("Bad request from %1 (stage view)").arg(connection.peer));
    // This is reached once per connection: after it, the status is no longer Incomplete and the
    // return above stops every later read.
    emit requestArrived(socket, connection.reader.head(), connection.reader.status() == HttpRequestHead::Complete);
}

void GuardedTcpServer::drop(QTcpSocket *socket, const QString &why)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    logLimited(QStringLiteral("Closed %1 (stage view): %2").arg(it->peer, why));
    // The slot goes back to the gate at once, before the socket is deleted, so the next admission
    // can use it.
    m_gate.closed(it->id);
    // abort closes the socket at once and discards any answer bytes not yet written.
    socket->abort();
}

void GuardedTcpServer::logLimited(const QString &line)
{
    m_throttled.line(line);
}
