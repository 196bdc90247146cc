// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/ServerLines.h"
#include "server/StoredCopy.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class ExportSlot;
class LinkProtocol;
struct LinkAnswer;
struct LiveStep;
class QTcpSocket;
class ServerLog;

// One connection of the editor's server link, from the server's side: the
// bytes and the time of it. LinkProtocol reads the lines and keeps the
// transfer; this session writes its answers, imports a whole document into
// the stored copy, and logs.
//
// Export from the editor: a whole document whose checksum is right replaces
// the stored copy; only then does CMPCPOSTEND go. A document refused
// (checksum, import) ends the connection without it, so the editor reports
// the failure. Import to the editor: the parts of the copy the transfer
// started with; RSYNC ends it.
//
// One export is taken at a time: a second one is refused at once, so its
// editor reports the failure instead of a success that another export undoes.
//
// A line that is not a message, or whose checksum is wrong, ends the
// connection; so does a transfer that never completes, and 10 s without a
// whole message (bytes that trickle in do not count).
class LinkSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int SilenceMs = 10000;
    // What a document coming in may hold, as UTF-8: with one export at a
    // time, all the link holds for unfinished transfers (besides a line
    // each). Four times the 20,000-song benchmark's document.
    static constexpr qint64 MaxHeldBytes = 64LL * 1024 * 1024;

    // Takes what the editor says plays now (`peer` says who): true with what
    // plays then in *now, or false with *why.
    using LiveHandler = std::function<bool(const LiveStep &step, const QString &peer, LiveStep *now, QString *why)>;

    LinkSession(QTcpSocket *socket, StoredCopy &store, ExportSlot &exports, ServerLog &log, const QString &key,
                QObject *parent = nullptr);
    ~LinkSession() override;

    // The client's address as the log names it.
    QString peer() const { return m_peer; }
    // Ends the connection; a transfer in progress is dropped and logged.
    void end(const QString &why);
    // Where live steps go; without one, they are refused.
    void setLiveHandler(LiveHandler handler) { m_live = std::move(handler); }

signals:
    // A whole message came in: the connection is doing something useful.
    void messageArrived();
    void closed();

private:
    void readyRead();
    void disconnected();
    void silent();
    void releaseExport();

    void act(const LinkAnswer &answer);
    void write(const QStringList &lines);
    void documentComplete();

    // Logs "Refused <peer>: why" and drops the connection.
    void refuse(const QString &why);
    void close();

    QTcpSocket *m_socket;
    StoredCopy &m_store;
    ExportSlot &m_exports;
    quint64 m_exportOwner;
    ServerLog &m_log;
    QString m_peer;
    std::unique_ptr<LinkProtocol> m_protocol;
    ServerLines m_lines;
    QTimer m_silence;
    LiveHandler m_live;
    bool m_closing = false;
    bool m_importing = false; // the received document is being imported
};
