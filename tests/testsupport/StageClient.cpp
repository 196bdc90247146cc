// SPDX-License-Identifier: MIT
#include "testsupport/StageClient.h"

#include "base/Settings.h"
#include "stage/NeighbourTable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>

// Names match case-insensitively, and the first matching line wins. The head is split on \n, so
// each value keeps a trailing \r, which trimmed() removes: "Content-Type: text/html\r" asked for
// as "content-type" gives "text/html". Gives empty when the header is absent.
QByteArray StageReply::header(const QByteArray &name) const
{
    for (const QByteArray &line : head.split('\n')) {
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

// The socket is bound to `from` before connecting, so the server sees that source address. A
// failed bind aborts the whole test process. Reading ends when the server closes or stays silent
// for 10 s; with no blank line in the reply, only `all` is filled.
StageReply stageRaw(quint16 port, const QByteArray &bytes, const QString &from)
{
    QTcpSocket socket;
    if (!socket.bind(QHostAddress(from)))
        qFatal("cannot bind to %s", qPrintable(from));
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    StageReply reply;
    if (!socket.waitForConnected(10000))
        return reply;
    socket.write(bytes);
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        reply.all += socket.readAll();
    reply.all += socket.readAll();
    const qsizetype end = reply.all.indexOf("\r\n\r\n");
    if (end < 0)
        return reply;
    reply.head = reply.all.left(end);
    reply.body = reply.all.mid(end + 4);
    // The second word of the status line: "HTTP/1.1 404 Not Found" gives 404.
    reply.status = reply.head.split(' ').value(1).toInt();
    return reply;
}

StageReply stageRequest(quint16 port, const QByteArray &target, const QList<QByteArray> &headers,
                        const QByteArray &method, const QString &from, const QByteArray &body)
{
    // Only Host is always sent, and Content-Length only for a non-empty body. The request does not
    // ask to close the connection, so stageRaw stops reading when the server closes or after 10 s
    // of silence.
    QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const QByteArray &h : headers)
        request += h + "\r\n";
    if (!body.isEmpty())
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return stageRaw(port, request + "\r\n" + body, from);
}

// buffer holds bytes received but not yet parsed; head is empty until the blank line ending the
// header has arrived.
struct StageFollower::Private
{
    QTcpSocket socket;
    QByteArray buffer;
    QByteArray head;
};

StageFollower::StageFollower() : d(std::make_unique<Private>()) {}

StageFollower::~StageFollower() = default;

// Returns once the request is written; the reply header is read later by head() or next().
bool StageFollower::open(quint16 port, const QString &from)
{
    if (!d->socket.bind(QHostAddress(from)))
        qFatal("cannot bind to %s", qPrintable(from));
    d->socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!d->socket.waitForConnected(10000))
        return false;
    d->socket.write("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n");
    return d->socket.waitForBytesWritten(5000);
}

bool StageFollower::isOpen() const
{
    return d->socket.state() == QAbstractSocket::ConnectedState;
}

// False only when nothing was waiting and nothing came within `ms`. The first time a blank line
// appears, the header is split off and the rest stays in buffer as events.
bool StageFollower::fill(int ms)
{
    // What came before the wait counts too: a server that closed has said all.
    if (d->socket.bytesAvailable() == 0 && !d->socket.waitForReadyRead(ms))
        return false;
    d->buffer += d->socket.readAll();
    if (d->head.isEmpty()) {
        const qsizetype end = d->buffer.indexOf("\r\n\r\n");
        if (end >= 0) {
            d->head = d->buffer.left(end);
            d->buffer.remove(0, end + 4);
        }
    }
    return true;
}

QByteArray StageFollower::head(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Each fill gets the time still left, at least 1 ms, and the loop stops when a fill brings
    // nothing.
    while (d->head.isEmpty() && clock.elapsed() < ms)
        if (!fill(int(qMax<qint64>(1, ms - clock.elapsed()))))
            break;
    return d->head;
}

// Events end at a blank line and are parsed only after the header. Events with other names are
// dropped, and only the last data line of an event is kept. "event: song\ndata: 7\n\n" asked for
// as "song" gives "7". A matching event without data gives an empty but non-null array, which
// tells it apart from a timeout (null).
QByteArray StageFollower::next(const QByteArray &name, int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (!d->head.isEmpty()) {
            qsizetype end;
            while ((end = d->buffer.indexOf("\n\n")) >= 0) {
                const QList<QByteArray> lines = d->buffer.left(end).split('\n');
                d->buffer.remove(0, end + 2);
                QByteArray event, data;
                for (const QByteArray &line : lines) {
                    if (line.startsWith("event: "))
                        event = line.mid(7);
                    else if (line.startsWith("data: "))
                        data = line.mid(6);
                }
                if (event == name)
                    return data.isNull() ? QByteArray("") : data;
            }
        }
        const qint64 left = ms - clock.elapsed();
        if (left <= 0 || !fill(int(left)))
            return {};
    }
}

// QFile::copy does not overwrite, so this fails when the home already holds an arp file.
bool prepareStageHome(const QString &home, const QString &fixtures)
{
    const QString table = home + QStringLiteral("/arp");
    if (!QFile::copy(fixtures + QStringLiteral("/stage/arp"), table))
        return false;
    Settings settings(home + QStringLiteral("/quorvel.ini"));
    settings.writeString(QLatin1String(NeighbourTable::Setting), table);
    settings.writeInt(QStringLiteral("ixRbKeynote"), 0);
    return true;
}
