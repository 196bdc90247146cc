// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

// The server of the server link, played on 127.0.0.1 with its own reader and
// writer of the envelope (Qt's JSON, its own checksum), so the program's
// envelope code is checked rather than reused. It takes one connection at a
// time and records every line the program sends.
class ServerPeer : public QObject
{
    Q_OBJECT
public:
    using Params = QList<QPair<QString, QString>>;

    struct Message
    {
        QByteArray raw;  // the line without CR LF
        QJsonObject json;
        bool framed = false;      // "#...#"
        bool checksumOk = false;  // computed from the received members with the key
        QString cmd() const { return json.value(QLatin1String("cmd")).toString(); }
        QString param(const QString &name) const; // empty when absent
        bool hasParams() const { return json.contains(QLatin1String("params")); }
        bool hasDbase() const { return json.contains(QLatin1String("dbase")); }
        QString dbase() const { return json.value(QLatin1String("dbase")).toString(); }
    };

    explicit ServerPeer(QObject *parent = nullptr);
    ~ServerPeer() override;

    static QString host() { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_server.serverPort(); }

    // Stops listening: a connection to port() is then refused.
    void stopListening() { m_server.close(); }

    // What the peer does with each message of the program (after recording it).
    std::function<void(ServerPeer &, const Message &)> onMessage;

    // Ready-made server behaviour. Export: asks for the parts one after the
    // other until it has pmessagesize characters, then CMPCPOSTEND.
    void acceptDocument();
    // Import: answers each CMPCGET with the part it names; `tamper` may change
    // the line's bytes before they go (n = the part's number).
    void serveDocument(const QString &document,
                       std::function<QByteArray(qint64 n, const QByteArray &line)> tamper = {});

    // A server message line (no CR LF) as the server writes it.
    static QByteArray line(const QString &cmd, const Params &params, const QString &dbase = QString(),
                           const QString &ack = QString(), const QString &key = QStringLiteral("QT27MV"),
                           const QString &method = QStringLiteral("response"));
    // A received line (no CR LF) read with Qt's JSON, its checksum computed with `key`.
    static Message read(const QByteArray &raw, const QString &key = QStringLiteral("QT27MV"));
    // The message checksum of a message's members, computed independently of the program.
    static QString checksumOf(const QString &key, const QJsonObject &message);
    // Characters as the protocol counts them (code points), and the part of a
    // document numbered n (7000 characters).
    static qsizetype length(const QString &text);
    static QString part(const QString &document, qint64 n);

    void send(const QByteArray &lineWithoutCrLf);
    void sendRaw(const QByteArray &bytes);
    void dropConnection();

    bool hasConnection() const { return m_connection != nullptr; }
    int connectionsSeen() const { return m_connections; }
    bool connectionClosedByProgram() const { return m_closedByProgram; }

    QList<Message> received;
    // What acceptDocument assembled.
    QString document;

signals:
    void messageReceived();
    void programClosedConnection();

private:
    void onNewConnection();
    void onReadyRead();

    QTcpServer m_server;
    QTcpSocket *m_connection = nullptr;
    QByteArray m_buffer;
    int m_connections = 0;
    bool m_closedByProgram = false;
};
