// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/LinkProtocol.h"
#include "exchange/ServerLines.h"
#include "store/Result.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QTcpSocket;
class Texts;

// The editor's end of one live step: it connects to the server's link, says
// what plays now (CMPCLIVE through LinkProtocol) and waits for the answer.
// Done once the server has taken the step; refused when the server closes the
// connection unanswered (it holds no such band, playlist or entry) or answers
// with another step; failed when it cannot be reached or says nothing before
// the deadline, which nothing the server sends extends. The step goes out as
// soon as the connection stands: a leader's key press must not wait. No
// widgets: the window and quorvelctl run the same object.
class LiveLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int Deadline = 5000;

    // Messages in the language of `texts`.
    explicit LiveLink(const Texts &texts, QObject *parent = nullptr);
    ~LiveLink() override;

    // Salt of the message checksum (setting serverKey).
    void setKey(const QString &key) { m_key = key; }
    // From the start of a step to its answer, whatever arrives meanwhile.
    void setDeadline(int ms) { m_deadline.setInterval(ms); }

    // Starts one step; finished() ends it. False while another one runs.
    bool start(const QString &host, quint16 port, const LiveStep &step);
    bool isActive() const { return m_socket != nullptr; }
    // Runs one step to its end on an event loop of its own.
    Result send(const QString &host, quint16 port, const LiveStep &step);

signals:
    void finished(const Result &result);

private:
    void connected();
    void readyRead();
    void disconnected();
    void socketError();
    void finish(const Result &result);
    QString message(const char *key) const;

    const Texts &m_texts;
    QString m_key;
    QString m_desthost; // looked up once: a host-name lookup is no part of a step
    QString m_address;  // "host:port" of the step under way
    LiveStep m_step;
    std::unique_ptr<LinkProtocol> m_protocol;
    ServerLines m_lines;
    QTcpSocket *m_socket = nullptr;
    bool m_connected = false;
    QTimer m_deadline;
};
