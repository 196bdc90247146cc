// SPDX-License-Identifier: MIT
#include "testsupport/StageClient.h"

#include <QHostAddress>
#include <QTcpSocket>

QByteArray StageReply::header(const QByteArray &name) const
{
    for (const QByteArray &line : head.split('\n')) {
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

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
    reply.status = reply.head.split(' ').value(1).toInt();
    return reply;
}

StageReply stageRequest(quint16 port, const QByteArray &target, const QList<QByteArray> &headers,
                        const QByteArray &method, const QString &from, const QByteArray &body)
{
    QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const QByteArray &h : headers)
        request += h + "\r\n";
    if (!body.isEmpty())
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return stageRaw(port, request + "\r\n" + body, from);
}
