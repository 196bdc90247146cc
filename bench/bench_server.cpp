// SPDX-License-Identifier: MIT
// Times the server link on a document of about 1 MB against a server on
// 127.0.0.1: the export against the protocol's floor (a 100 ms pause before
// each message), and the import of the received document against a restore
// from a backup file of the same document.
#include "BenchSupport.h"
#include "ServerBench.h"
#include "base/texts/Texts.h"
#include "exchange/BackupFiles.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ImportPipeline.h"
#include "exchange/ImportWorker.h"
#include "exchange/ServerLink.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The server's side: asks for every part of an export, serves the parts of an import.
class Peer : public QObject
{
public:
    // serve is the text handed out to CMPCGET requests and is empty for the export peer. listen
    // picks a free port on the loopback address, which port() reports. Each new connection
    // replaces m_socket, so only the latest one is read.
    explicit Peer(QString serve = QString()) : m_serve(std::move(serve))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_socket = m_server.nextPendingConnection();
            connect(m_socket, &QTcpSocket::readyRead, this, &Peer::read);
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }

    // main starts the clock just before the link starts, so endAt and the gaps are measured from
    // the start of the transfer.
    QElapsedTimer clock;
    double endAt = 0;     // ms: CMPCPOSTEND sent, or RSYNC received
    int messages = 0;     // lines the program sent
    // The dbase texts of every CMPCPOST, in arrival order.
    QString received;
    // From a reply of the server to the program's next message.
    double gapSum = 0, gapMax = 0;
    int gaps = 0;
    QString gapText() const
    {
        // max(1, gaps) avoids a division by zero, so a run without gaps prints 0.0 on average.
        return QStringLiteral("reply to next message %1 ms on average, %2 ms at most")
            .arg(gapSum / std::max(1, gaps), 0, 'f', 1)
            .arg(gapMax, 0, 'f', 1);
    }

private:
    // A reply is a compact JSON object framed by '#' on both sides and ended by CR LF; read strips
    // the same framing from incoming lines. The checksum is the uppercase hex SHA-1 of a fixed
    // prefix, the messageid and a fixed suffix. All parameters go into a single object, the
    // array's only element.
    static QByteArray line(const QString &cmd, const QJsonObject &params, const QString &dbase = QString())
    {
        QJsonObject o;
        o.insert(QLatin1String("desthost"), QStringLiteral("127.0.0.1"));
        o.insert(QLatin1String("cmd"), cmd);
        o.insert(QLatin1String("messageid"), QStringLiteral("1") + QTime::currentTime().toString(QStringLiteral("mmsszzz")));
        o.insert(QLatin1String("method"), QStringLiteral("response"));
        o.insert(QLatin1String("version"), QStringLiteral("1.4"));
        const QString sum = QStringLiteral("QT27MV1.4") + o.value(QLatin1String("messageid")).toString()
                            + QStringLiteral("re.1");
        o.insert(QLatin1String("checksum"),
                 QString::fromLatin1(QCryptographicHash::hash(sum.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper()));
        if (!dbase.isEmpty())
            o.insert(QLatin1String("dbase"), dbase);
        if (!params.isEmpty())
            o.insert(QLatin1String("params"), QJsonArray{params});
        return '#' + QJsonDocument(o).toJson(QJsonDocument::Compact) + "#\r\n";
    }

    void read()
    {
        // Lines can arrive split across readyRead signals or several in one chunk. So bytes
        // accumulate in m_buffer, and only complete CR LF lines are taken out.
        m_buffer += m_socket->readAll();
        qsizetype end;
        while ((end = m_buffer.indexOf("\r\n")) >= 0) {
            const QByteArray raw = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            ++messages;
            const double now = double(clock.nsecsElapsed()) / 1e6;
            // m_repliedAt starts at -1, so the first line opens no gap.
            if (m_repliedAt >= 0) {
                const double gap = now - m_repliedAt;
                gapMax = std::max(gapMax, gap);
                gapSum += gap;
                ++gaps;
            }
            // mid(1, size - 2) drops the leading and trailing '#'.
            const QJsonObject m = QJsonDocument::fromJson(raw.mid(1, raw.size() - 2)).object();
            const QString cmd = m.value(QLatin1String("cmd")).toString();
            const QJsonObject params = m.value(QLatin1String("params")).toArray().at(0).toObject();
            // pcounter is read from the first params element; if it is missing, the empty string
            // converts to 0.
            const qint64 n = params.value(QLatin1String("pcounter")).toString().toLongLong();
            if (cmd == QLatin1String("CMPCPOST")) {
                received += m.value(QLatin1String("dbase")).toString();
                const qint64 size = m.value(QLatin1String("params")).toArray().at(1).toObject()
                                        .value(QLatin1String("pmessagesize")).toString().toLongLong();
                // The peer asks for part n + 1 until the collected text reaches the announced
                // pmessagesize, then answers CMPCPOSTEND and stamps endAt.
                if (received.size() < size) {
                    m_socket->write(line(QStringLiteral("CMPCPOST"), {{QStringLiteral("pcounter"), QString::number(n + 1)}}));
                } else {
                    m_socket->write(line(QStringLiteral("CMPCPOSTEND"), {}));
                    endAt = double(clock.nsecsElapsed()) / 1e6;
                }
            } else if (cmd == QLatin1String("CMPCGET")) {
                // Parts are 7000 characters long. A 15,000-character document gives parts 0 and 1
                // of 7000 characters and part 2 of 1000, and a counter past the end yields an
                // empty part.
                const QString part = m_serve.mid(n * 7000, 7000);
                m_socket->write(line(QStringLiteral("CMPCGET"),
                                     {{QStringLiteral("pcounter"), QString::number(n)},
                                      {QStringLiteral("pmessagesize"), QString::number(m_serve.size())},
                                      {QStringLiteral("pdatapartsize"), QString::number(part.size())}},
                                     part));
            } else if (cmd == QLatin1String("RSYNC")) {
                // RSYNC gets no reply; it only marks the end of the transfer for the import
                // figure.
                endAt = double(clock.nsecsElapsed()) / 1e6;
            }
            // This stamp is taken after every line, RSYNC included, and the next line's gap starts
            // from it.
            m_repliedAt = double(clock.nsecsElapsed()) / 1e6;
        }
    }

    QTcpServer m_server;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_buffer;
    QString m_serve;
    double m_repliedAt = -1;
};

// Runs an import worker to its end; its wall time in ms.
double timeWorker(ImportWorker &worker)
{
    // The time spans thread start to finish, because wait() blocks until the worker ends; a failed
    // result ends the program with its report.
    QElapsedTimer t;
    t.start();
    worker.start();
    worker.wait();
    if (!worker.result().ok())
        qFatal("import failed: %s", qPrintable(worker.result().report));
    return Bench::msOf(t);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    const ImportOptions options{home.filePath(QStringLiteral("Savings")), Texts(Texts::English)};
    // The program's home variable points at the temporary folder, next to the database and the
    // Savings folder.
    qputenv("QUORVEL_HOME", home.path().toUtf8());
    const QString file = home.filePath(QStringLiteral("quorvel.db"));
    TDBMaint db;
    if (const Result r = Database::openOrCreate(db, file); !r.ok())
        qFatal("cannot create the database: %s", qPrintable(r.error));
    Bench::addMegabyteDocument(db);
    const QString document = buildFullDbDocument(db).text;
    // This is a ceiling division. 1,050,000 characters give 1,056,999 / 7000 = 150 parts, and
    // 1,050,001 characters give 151.
    const int parts = int((document.size() + 6999) / 7000);
    std::printf("document:                  %lld characters, %d parts\n", static_cast<long long>(document.size()),
                parts);

    // Export: from the start (the document build included) to CMPCPOSTEND.
    {
        Peer peer;
        ServerLink link;
        peer.clock.start();
        link.startServerExport(db, QStringLiteral("127.0.0.1"), peer.port());
        const ServerResult result = Bench::waitFor(link);
        // The export counts only if the peer's collected text equals the built document character
        // for character.
        if (!result.ok() || peer.received != document)
            qFatal("export failed");
        // Every line the program sent counts toward the floor. An endAt of 16,200 ms against a
        // floor of 16,000 prints +1.25 %.
        const double floor = peer.messages * double(ServerLink::SendPause);
        std::printf("export to CMPCPOSTEND:     %8.1f ms for %d messages; floor %8.1f ms; +%.2f %%\n", peer.endAt,
                    peer.messages, floor, (peer.endAt / floor - 1) * 100);
        std::printf("                           %s\n", qPrintable(peer.gapText()));
    }

    // Import: the transfer up to RSYNC, then the import on TPcGetThread.
    double transfer = 0, wholeImport = 0;
    {
        Peer peer(document);
        ServerLink link;
        QElapsedTimer t;
        peer.clock.start();
        // Both clocks start back to back, so the peer's RSYNC time and the link's total share
        // nearly one origin, and their difference is the part after RSYNC.
        t.start();
        link.startServerImport(file, options, QStringLiteral("127.0.0.1"), peer.port());
        const ServerResult result = Bench::waitFor(link);
        wholeImport = Bench::msOf(t);
        if (!result.ok() || link.receivedDocument() != document)
            qFatal("import failed: %s", qPrintable(result.detail));
        transfer = peer.endAt;
        const double floor = peer.messages * double(ServerLink::SendPause);
        std::printf("import to RSYNC:           %8.1f ms for %d messages; floor %8.1f ms; +%.2f %%\n", transfer,
                    peer.messages, floor, (transfer / floor - 1) * 100);
        std::printf("                           %s\n", qPrintable(peer.gapText()));
        std::printf("import, RSYNC to the end:  %8.1f ms (TPcGetThread)\n", wholeImport - transfer);
    }

    // The import of the received document against a restore of the same document from a file.
    const QString backup = BackupFiles::writeBackupFile(db, options.savingsFolder).path;
    std::vector<double> received, restored;
    for (int i = 0; i < 5; ++i) {
        TPcGetThread get(file, document, options);
        received.push_back(timeWorker(get));
        ImportWorker restore(file, [backup, options](TDBMaint &own) { return ImportPipeline::restoreFile(own, backup, options); });
        restored.push_back(timeWorker(restore));
    }
    std::printf("TPcGetThread import:       %8.1f ms (median of 5)\n", Bench::medianOf(received));
    std::printf("restore from backup file:  %8.1f ms (median of 5, file read and checksum included)\n",
                Bench::medianOf(restored));
    return 0;
}
