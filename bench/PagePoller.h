// SPDX-License-Identifier: MIT
#pragma once

#include "BenchSupport.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

// An open page of the stage view as the benchmarks play it: its requests, and
// polling the copy's version every second.
namespace Bench {

// One request of an open page, timed from its start to the server's close.
inline void timedRequest(QObject *owner, quint16 port, const QByteArray &target,
                         std::function<void(const QByteArray &body, double ms)> done)
{
    auto *socket = new QTcpSocket(owner);
    auto reply = std::make_shared<QByteArray>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(socket, &QTcpSocket::connected, socket, [socket, target] {
        socket->write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, reply] { *reply += socket->readAll(); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, reply, done, clock] {
        *reply += socket->readAll();
        if (reply->startsWith("HTTP/1.1 200"))
            done(reply->mid(reply->indexOf("\r\n\r\n") + 4), Bench::msOf(*clock));
        socket->deleteLater();
    });
    socket->connectToHost(QStringLiteral("127.0.0.1"), port);
}

// An open page: polls /version every second, reloads the page when it changes.
class Poller : public QObject
{
public:
    Poller(quint16 port, int offsetMs, std::vector<double> &pages, std::vector<double> &versions)
        : m_port(port), m_pages(pages), m_versions(versions)
    {
        // Precise: each page keeps its own phase, as pages on separate phones do.
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1000);
        connect(&m_timer, &QTimer::timeout, this, &Poller::poll);
        QTimer::singleShot(offsetMs, this, [this] { m_timer.start(); poll(); });
    }
    // Requests still under way end unheard: their answers would reach a page that is gone.
    ~Poller() override
    {
        for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly)) {
            socket->disconnect();
            delete socket;
        }
    }

private:
    void poll()
    {
        timedRequest(this, m_port, "/version", [this](const QByteArray &version, double ms) {
            m_versions.push_back(ms);
            if (!m_version.isEmpty() && version != m_version)
                timedRequest(this, m_port, "/band/0/playlist/0", [this](const QByteArray &, double ms) { m_pages.push_back(ms); });
            m_version = version;
        });
    }

    quint16 m_port;
    QTimer m_timer;
    QByteArray m_version;
    std::vector<double> &m_pages;
    std::vector<double> &m_versions;
};

} // namespace Bench
