// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/DocumentParts.h"
#include "exchange/FullDbDocument.h"
#include "exchange/LinkParts.h"
#include "exchange/ServerLines.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "exchange/ImportPipeline.h"

class LinkProtocol;
struct LinkAnswer;
class QTcpSocket;
class TDBMaint;
class TPcGetThread;

// How a transfer with the local server ended.
struct ServerResult
{
    enum Status {
        Exported,       // the server has the whole document (expSuccess)
        Imported,       // the server's document replaced the database (impSuccess)
        Cancelled,      // the user ended it; nothing to say
        ExportFailed,   // the document could not be built; nothing was sent (expFailed)
        ConnectFailed,  // no connection, or no answer in time (connectFailed [address:port])
        Disconnected,   // the server closed the connection mid-transfer (impFailed / expFailed)
        InvalidMessage, // a bad message while importing (msgFailed), or a server that never
                        // finishes (msgFailed / expFailed); nothing changed
        ImportFailed,   // the received document was not imported; nothing changed (impFailed)
    };
    Status status = Cancelled;
    bool upload = false;
    QString key;    // catalogue key of the message to show; empty for Cancelled
    QString detail; // "address:port", the import's report, the rows it left out, or what was wrong
    bool ok() const { return status == Exported || status == Imported; }
    // The message in the catalogue's words: connectFailed carries " [address:port]".
    QString message(const Texts &texts) const;
};
Q_DECLARE_METATYPE(ServerResult)

// The editor's end of the server link: the whole database moves to or from the
// local server over one TCP connection, as LinkProtocol says. This class moves
// the bytes and keeps the time: a pause before each line, the time-out, the
// half second before an export's success. Runs on the main thread; the
// received document is imported on TPcGetThread. No widgets: the window and
// quorvelctl drive the same object and show its result.
class ServerLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int PartSize = DocumentParts::PartSize;
    static constexpr int TimeoutInterval = 10000;
    static constexpr int MessagedlgInterval = 500;
    static constexpr int SendPause = 100;
    static constexpr qsizetype ReceiveLimit = ServerLines::Limit;
    static constexpr int MaxReRequests = LinkParts::MaxReRequests;
    static constexpr qint64 MaxMessageSize = FullDbDocument::MaxSize;

    explicit ServerLink(QObject *parent = nullptr);
    ~ServerLink() override;

    // Salt of the message checksum (setting serverKey).
    void setKey(const QString &key) { m_key = key; }
    // Silence allowed before a transfer ends with connectFailed (tests shorten it).
    void setTimeoutInterval(int ms);

    // Builds the document and sends it. A document that cannot be built
    // completely ends the transfer at once with ExportFailed. False while
    // another transfer runs.
    bool startServerExport(TDBMaint &db, const QString &host, quint16 port);
    // Sends `document` as it is.
    bool startExport(const QString &document, const QString &host, quint16 port);
    // Fetches the server's document and imports it into `databaseFile` on a
    // connection of its own, in one transaction.
    bool startServerImport(const QString &databaseFile, const ImportOptions &options, const QString &host,
                           quint16 port);

    // Ends a running transfer at once: the connection is dropped and nothing
    // has been changed locally. False once the document is being imported
    // (or the export is complete): that end comes anyway.
    bool cancel();
    bool canCancel() const { return m_state == State::Transfer; }
    // A transfer (or its import) runs; finished() ends it.
    bool isActive() const { return m_state != State::Idle; }
    bool isUpload() const { return m_upload; }
    // The server as set for the transfer, "address:port".
    QString address() const;
    // What the last import received.
    const QString &receivedDocument() const { return m_received; }

    // Closes the connection, sending what is still queued. A finished
    // transfer leaves it open until the next one starts.
    void closeConnection();

signals:
    // Parts done of parts in all; `total` is 0 while unknown.
    void progress(int done, int total);
    // The whole document has arrived and is being imported; no cancel any more.
    void importing();
    void finished(const ServerResult &result);

private:
    enum class State { Idle, Transfer, Importing, Closing };
    struct Outgoing
    {
        QByteArray bytes;
        std::function<void()> after;
    };

    bool begin(bool upload, const QString &host, quint16 port);
    // Connection and timer events.
    void ApdWsWsConnect();
    void ApdWsWsDisconnect();
    void ApdWsTriggerAvail();
    void ApdWsError();
    void tmrTimeoutTimer();
    void tmrMessagedlgTimer();
    void importFinished();

    // Acts on what the protocol said: lines out, time kept, the end.
    void act(const LinkAnswer &answer);
    // Queues a line; each waits 100 ms before it is written. `after` runs once it is.
    void sendServerLine(const QString &line, std::function<void()> after = {});
    void writeNextLine();
    void startImport(const QString &document);

    void finish(ServerResult::Status status, const char *key, const QString &detail = QString());
    // Leaves the socket open but deaf, or drops it.
    void detachSocket(bool keepOpen);

    QString m_key;
    int m_timeoutInterval = TimeoutInterval;
    State m_state = State::Idle;
    bool m_upload = false;
    bool m_busy = false;
    bool m_connected = false;
    QString m_host;
    quint16 m_port = 0;
    QString m_databaseFile;
    ImportOptions m_importOptions;
    std::shared_ptr<const DocumentParts> m_document; // the export's
    QString m_received;                              // the import's
    std::unique_ptr<LinkProtocol> m_protocol;

    QTcpSocket *m_socket = nullptr;
    ServerLines m_lines;
    QList<Outgoing> m_outbox;
    QTimer m_sendTimer;
    QTimer tmrTimeout;
    QTimer tmrMessagedlg;
    QPointer<TPcGetThread> m_worker;
};
