// SPDX-License-Identifier: MIT
// quorvel-server's link against hostile neighbours, on a real server process
// on 127.0.0.1 (the hostile ones on other loopback addresses):
//   - its peak memory while 32 connections try to make it hold as much as
//     they can (one export declared at the link's ceiling and fed as fast as
//     the server asks, the others lines that never end, dripping);
//   - the time of a normal export of about 1 MB, idle and while one address
//     holds 256 slow connections on the link's port and 256 on the view's.
#include "BenchSupport.h"
#include "ServerBench.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ServerLink.h"
#include "exchange/Tjsonutils.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString Host = QStringLiteral("127.0.0.1");

// The server's peak resident memory so far, and now, in MB.
double peakMb(qint64 pid)
{
    return double(Bench::statusKiB(pid, "VmHWM")) / 1024.0;
}

double residentMb(qint64 pid)
{
    return double(Bench::statusKiB(pid, "VmRSS")) / 1024.0;
}

std::unique_ptr<QTcpSocket> connectFrom(const QString &from, quint16 port)
{
    auto s = std::make_unique<QTcpSocket>();
    s->bind(QHostAddress(from));
    s->connectToHost(Host, port);
    s->waitForConnected(2000);
    return s;
}

QByteArray requestLine(const QString &cmd, const QList<QPair<QString, QString>> &params, const QString &dbase)
{
    Tjsonutils msg(QLatin1String(Tjsonutils::Version), QLatin1String(Tjsonutils::DefaultKey));
    for (const auto &p : params)
        msg.addParam(p.first, p.second);
    return msg.buildMessage(Host, cmd, msg.version(), dbase, QStringLiteral("request")).toUtf8() + "\r\n";
}

// An export that declares the ceiling and sends each part the moment the
// server asks for it, never finishing: what one connection can make the link hold.
void feedToTheCeiling(QTcpSocket &s, qint64 ceiling)
{
    const QString part(7000, QChar(0x151)); // two bytes of UTF-8 each
    auto send = [&](qint64 n) {
        s.write(requestLine(QStringLiteral("CMPCPOST"),
                            {{QStringLiteral("pcounter"), QString::number(n)},
                             {QStringLiteral("pmessagesize"), QString::number(ceiling)},
                             {QStringLiteral("pdatapartsize"), QStringLiteral("7000")}},
                            part));
    };
    send(0);
    QByteArray buffer;
    QElapsedTimer t;
    t.start();
    while (s.state() == QAbstractSocket::ConnectedState && t.elapsed() < 60000) {
        if (!s.waitForReadyRead(2000))
            break;
        buffer += s.readAll();
        qsizetype end;
        while ((end = buffer.indexOf("\r\n")) >= 0) {
            Tjsonutils ask;
            ask.parseMessage(buffer.left(end));
            buffer.remove(0, end + 2);
            qint64 n = 0;
            if (ask.countParam(QStringLiteral("pcounter"), n))
                send(n);
        }
    }
}

double exportMs(const QString &document, quint16 port)
{
    ServerLink link;
    QElapsedTimer t;
    t.start();
    link.startExport(document, Host, port);
    const ServerResult r = Bench::waitFor(link);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    link.closeConnection();
    if (r.status != ServerResult::Exported)
        qFatal("the export did not go through: %s %s", qPrintable(r.key), qPrintable(r.detail));
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir home, editor;
    QString document;
    {
        TDBMaint db;
        if (!Database::openOrCreate(db, editor.filePath(QStringLiteral("quorvel.db"))).ok())
            qFatal("cannot make the editor's database");
        TDBTransaction tx(db);
        for (int id = 1; id < 900; ++id)
            db.ExecSql(QStringLiteral("insert into songs values(?,?,1,'',?,'00:03:00')"),
                       {id, QStringLiteral("Dal %1").arg(id), QString(1000, QLatin1Char('l'))});
        tx.commit();
        document = buildFullDbDocument(db).text;
    }
    const quint16 linkPort = Bench::freePort(), httpPort = Bench::freePort();
    QProcess server;
    Bench::startServer(server, home.path(), linkPort, httpPort);
    const qint64 pid = server.processId();

    std::printf("quorvel-server's link against hostile neighbours (a document of %lld characters)\n",
                static_cast<long long>(document.size()));
    std::vector<double> idle;
    for (int i = 0; i < 5; ++i)
        idle.push_back(exportMs(document, linkPort));
    std::printf("  memory at rest after 5 exports: %.1f MB resident\n", residentMb(pid));

    // 32 hostile connections from 32 addresses.
    std::vector<std::unique_ptr<QTcpSocket>> hostile;
    for (int i = 0; i < 31; ++i) {
        hostile.push_back(connectFrom(QStringLiteral("127.0.1.%1").arg(i + 1), linkPort));
        hostile.back()->write(QByteArray(65000, '{')); // a line that never ends
    }
    auto feeder = connectFrom(QStringLiteral("127.0.2.1"), linkPort);
    feedToTheCeiling(*feeder, 64LL * 1024 * 1024);
    QCoreApplication::processEvents();
    std::printf("  peak memory with 32 hostile connections: %.1f MB (resident now %.1f MB)\n", peakMb(pid),
                residentMb(pid));
    hostile.clear();
    feeder.reset();

    // One address holds 256 slow connections on each port.
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < 256; ++i) {
        slow.push_back(connectFrom(QStringLiteral("127.0.3.1"), linkPort));
        slow.back()->write("#");
        slow.push_back(connectFrom(QStringLiteral("127.0.3.1"), httpPort));
        slow.back()->write("G");
    }
    QCoreApplication::processEvents();
    std::vector<double> crowded;
    for (int i = 0; i < 5; ++i)
        crowded.push_back(exportMs(document, linkPort));
    std::printf("  export, median of 5: idle %.0f ms, one address holding 256 slow connections on each port %.0f "
                "ms (%.2fx)\n",
                Bench::medianOf(idle), Bench::medianOf(crowded), Bench::medianOf(crowded) / Bench::medianOf(idle));
    slow.clear();
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}
