// SPDX-License-Identifier: MIT
// quorvel-server on a document of about 1 MB, against a real server process
// on 127.0.0.1: the export and the import through the program's own link
// against the protocol's floor (the program's 100 ms pause before each
// message), and the server's own time per message, measured by a client that
// does not pause.
#include "BenchSupport.h"
#include "ServerBench.h"
#include "base/texts/Texts.h"
#include "exchange/DocumentParts.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ImportPipeline.h"
#include "exchange/ServerLink.h"
#include "exchange/Tjsonutils.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const QString Host = QStringLiteral("127.0.0.1");

// A client of the link that sends each message as soon as the answer to the
// last one is in: what it measures is the server's own time (and loopback's).
class Client
{
public:
    explicit Client(quint16 port)
    {
        m_socket.connectToHost(Host, port);
        if (!m_socket.waitForConnected(5000))
            qFatal("cannot connect");
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }
    // Sends a line that gets no answer (RSYNC).
    void tell(const QString &line)
    {
        m_socket.write(line.toUtf8() + "\r\n");
        m_socket.flush();
    }
    // Sends one line and waits for the answer; its round trip in ms.
    double ask(const QString &line, Tjsonutils &answer)
    {
        QElapsedTimer t;
        t.start();
        m_socket.write(line.toUtf8() + "\r\n");
        qsizetype end;
        while ((end = m_buffer.indexOf("\r\n")) < 0) {
            if (!m_socket.waitForReadyRead(30000))
                qFatal("no answer");
            m_buffer += m_socket.readAll();
        }
        const double elapsed = Bench::msOf(t);
        answer.parseMessage(m_buffer.left(end));
        m_buffer.remove(0, end + 2);
        return elapsed;
    }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

QString request(const QString &cmd, const QList<QPair<QString, QString>> &params, const QString &dbase = QString())
{
    Tjsonutils msg;
    for (const auto &p : params)
        msg.addParam(p.first, p.second);
    return msg.buildMessage(Host, cmd, msg.version(), dbase, QStringLiteral("request"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir editorHome, serverHome, importHome;
    const QString editorFile = editorHome.filePath(QStringLiteral("quorvel.db"));
    TDBMaint db;
    if (const Result r = Database::openOrCreate(db, editorFile); !r.ok())
        qFatal("cannot create the database: %s", qPrintable(r.error));
    Bench::addMegabyteDocument(db);
    const QString document = buildFullDbDocument(db).text;
    const DocumentParts parts(document);
    std::printf("document:                      %lld characters, %d parts\n", static_cast<long long>(parts.length()),
                parts.count());

    const quint16 port = Bench::freePort();
    QProcess server;
    Bench::startServer(server, serverHome.path(), port, Bench::freePort());

    const int runs = 3;
    const double floor = parts.count() * double(ServerLink::SendPause);
    // Export: from the start (the document build included) to CMPCPOSTEND,
    // which the link reports half a second later.
    std::vector<double> exports, exportsConnected, imports;
    for (int i = 0; i < runs; ++i) {
        ServerLink link;
        QElapsedTimer t;
        double connected = -1;
        // The first progress comes once connected, before part 0 is sent.
        QObject::connect(&link, &ServerLink::progress, [&] {
            if (connected < 0)
                connected = Bench::msOf(t);
        });
        t.start();
        link.startServerExport(db, Host, port);
        const ServerResult result = Bench::waitFor(link);
        if (!result.ok())
            qFatal("export failed: %s", qPrintable(result.detail));
        exports.push_back(Bench::msOf(t) - ServerLink::MessagedlgInterval);
        exportsConnected.push_back(exports.back() - connected);
        link.closeConnection();
    }
    // Import: from the start to the whole document received (RSYNC and the local import follow).
    const ImportOptions options{importHome.filePath(QStringLiteral("Savings")), Texts(Texts::English)};
    {
        TDBMaint target;
        Database::openOrCreate(target, importHome.filePath(QStringLiteral("quorvel.db")));
    }
    for (int i = 0; i < runs; ++i) {
        ServerLink link;
        QElapsedTimer t;
        double received = 0;
        QObject::connect(&link, &ServerLink::importing, [&] { received = Bench::msOf(t); });
        t.start();
        link.startServerImport(importHome.filePath(QStringLiteral("quorvel.db")), options, Host, port);
        const ServerResult result = Bench::waitFor(link);
        if (!result.ok() || link.receivedDocument() != document)
            qFatal("import failed: %s", qPrintable(result.detail));
        imports.push_back(received);
        link.closeConnection();
    }
    std::printf("export to CMPCPOSTEND:         %8.1f ms (median of %d); floor %8.1f ms; +%.2f %%\n", Bench::medianOf(exports),
                runs, floor, (Bench::medianOf(exports) / floor - 1) * 100);
    std::printf("  from the connection on:      %8.1f ms (the program's document build left out); +%.2f %%\n",
                Bench::medianOf(exportsConnected), (Bench::medianOf(exportsConnected) / floor - 1) * 100);
    std::printf("import to the last part:       %8.1f ms (median of %d); floor %8.1f ms; +%.2f %%\n", Bench::medianOf(imports),
                runs, floor, (Bench::medianOf(imports) / floor - 1) * 100);

    // The server's own time: a client that does not pause.
    std::vector<double> gets, posts;
    double last = 0;
    for (int i = 0; i < runs; ++i) {
        Client client(port);
        Tjsonutils answer;
        for (int n = 0; n < parts.count(); ++n)
            gets.push_back(client.ask(request(QStringLiteral("CMPCGET"), {{QStringLiteral("pcounter"), QString::number(n)}}), answer));
        client.tell(request(QStringLiteral("RSYNC"), {}));
    }
    for (int i = 0; i < runs; ++i) {
        Client client(port);
        Tjsonutils answer;
        for (int n = 0; n < parts.count(); ++n) {
            const double t = client.ask(request(QStringLiteral("CMPCPOST"),
                                                {{QStringLiteral("pcounter"), QString::number(n)},
                                                 {QStringLiteral("pmessagesize"), QString::number(parts.length())},
                                                 {QStringLiteral("pdatapartsize"), QString::number(parts.partLength(n))}},
                                                parts.part(n)),
                                        answer);
            if (n + 1 < parts.count())
                posts.push_back(t);
            else
                last = t;
            if (answer.cmd != QLatin1String(n + 1 < parts.count() ? "CMPCPOST" : "CMPCPOSTEND"))
                qFatal("unexpected answer %s", qPrintable(answer.cmd));
        }
    }
    std::printf("server, CMPCGET answer:        %8.3f ms median, %8.3f ms at the 95th percentile (%zu messages)\n",
                Bench::medianOf(gets), Bench::percentileOf(gets, 0.95), gets.size());
    std::printf("server, CMPCPOST answer:       %8.3f ms median, %8.3f ms at the 95th percentile (%zu messages)\n",
                Bench::medianOf(posts), Bench::percentileOf(posts, 0.95), posts.size());
    std::printf("server, last part to CMPCPOSTEND (checksum, backup, import, copy rebuilt): %8.1f ms\n", last);

    server.terminate();
    server.waitForFinished(10000);
    std::printf("server exit status after SIGTERM: %d\n", server.exitCode());
    return 0;
}
