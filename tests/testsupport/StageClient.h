// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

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

// A page's open connection for news (GET /events) as a raw client: the
// answer's head, then the events as they arrive.
class StageFollower
{
public:
    StageFollower();
    ~StageFollower();
    // Connects from `from` and sends the request; false when no connection stands.
    bool open(quint16 port, const QString &from = QStringLiteral("127.0.0.1"));
    // The answer's head (empty until it has arrived, waiting up to `ms`).
    QByteArray head(int ms = 5000);
    // The data of the next event named `name` (events of other names before
    // it are passed over); null when none arrives within `ms` or the server closed.
    QByteArray next(const QByteArray &name, int ms = 5000);
    bool isOpen() const;

private:
    bool fill(int ms);
    struct Private;
    std::unique_ptr<Private> d;
};

// A server's data folder as the stage view's tests use it: the neighbour
// table of `fixtures`/stage/arp (127.0.0.1 is device AB1 of the exchange
// fixture, 127.0.0.2 device XY9) and English key names; false when the table
// cannot be copied.
bool prepareStageHome(const QString &home, const QString &fixtures);
