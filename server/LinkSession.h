// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/ServerLines.h"
#include "server/StoredCopy.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QTcpSocket;
class ServerLog;
class Tjsonutils;

// One connection of the editor's server link, from the server's side.
//
// Export from the editor: each CMPCPOST request brings a part; the session
// keeps it and asks for the next by pcounter until it holds pmessagesize
// characters. A whole document whose checksum is right replaces the stored
// copy; only then does CMPCPOSTEND go. A document refused (checksum, import)
// ends the connection without it, so the editor reports the failure.
//
// Import to the editor: each CMPCGET request gets its part of the copy the
// transfer started with (an empty part past the end); RSYNC ends it.
//
// A line that is not a message, or whose checksum is wrong, ends the
// connection; so do 10 s of silence and a transfer that never completes.
class LinkSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int SilenceMs = 10000;
    // Against a client that never finishes: how often one part may be asked
    // for again, and so how many messages a transfer may take.
    static constexpr int MaxReRequests = 10;

    LinkSession(QTcpSocket *socket, StoredCopy &store, ServerLog &log, const QString &key, QObject *parent = nullptr);
    ~LinkSession() override;

    // The client's address as the log names it.
    QString peer() const { return m_peer; }
    // Ends the connection; a transfer in progress is dropped and logged.
    void end(const QString &why);

signals:
    void closed();

private:
    void readyRead();
    void disconnected();
    void silent();

    void handleLine(const QByteArray &line);
    void exportPart(const Tjsonutils &msg);
    void servePart(const Tjsonutils &msg);
    void documentComplete();
    void askFor(qint64 counter);
    void send(const QString &cmd, const QList<QPair<QString, QString>> &params, const QString &dbase = QString());

    // Logs "Refused <peer>: why" and drops the connection.
    void refuse(const QString &why);
    void close();
    bool inTransfer() const;

    QTcpSocket *m_socket;
    StoredCopy &m_store;
    ServerLog &m_log;
    QString m_key;
    QString m_peer;
    QString m_desthost;
    ServerLines m_lines;
    QTimer m_silence;
    bool m_closing = false;

    // Export: the document as it arrives.
    QString m_received;
    qsizetype m_receivedLength = 0;
    qint64 m_declared = -1; // pmessagesize of part 0; -1 outside an export
    qint64 m_expected = 0;  // the part asked for
    int m_reAsks = 0;       // of the part asked for
    qint64 m_parts = 0;     // parts taken
    bool m_importing = false;

    // Import: the copy this transfer serves, and what it took.
    std::shared_ptr<const StoredDocument> m_serving;
    qint64 m_served = 0;
};
