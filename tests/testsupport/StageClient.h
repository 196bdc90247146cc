// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// An answer of the stage view as a client reads it.
struct StageReply
{
    int status = -1; // -1: no answer before the connection ended
    QByteArray head;
    QByteArray body;
    QByteArray all; // every byte the server sent
    QByteArray header(const QByteArray &name) const;
    QString text() const { return QString::fromUtf8(body); }
};

// One HTTP/1.1 request on a connection of its own, from `from` (a loopback
// address), read until the server closes the connection.
StageReply stageRequest(quint16 port, const QByteArray &target, const QList<QByteArray> &headers = {},
                        const QByteArray &method = "GET", const QString &from = QStringLiteral("127.0.0.1"),
                        const QByteArray &body = QByteArray());
// Sends `bytes` as they are and reads what comes back until the server closes.
StageReply stageRaw(quint16 port, const QByteArray &bytes, const QString &from = QStringLiteral("127.0.0.1"));
