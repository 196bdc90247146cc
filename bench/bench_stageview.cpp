// SPDX-License-Identifier: MIT
// The members' stage view of a real quorvel-server on the large benchmark
// database (20,000 songs, playlists of 60 entries): a playlist page served to
// a member's device, and an export through the program's link while 50 open
// pages poll the copy's version every second (and reload when it changes),
// against the same export with nobody polling.
#include "BenchSupport.h"
#include "ServerBench.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ServerLink.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const QString Host = QStringLiteral("127.0.0.1");

// One GET to its end (the server closes each connection); the body.
QByteArray get(quint16 port, const QByteArray &target)
{
    QTcpSocket socket;
    socket.connectToHost(Host, port);
    if (!socket.waitForConnected(5000))
        qFatal("cannot connect");
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Language: en\r\n\r\n");
    QByteArray all;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        all += socket.readAll();
    all += socket.readAll();
    return all.mid(all.indexOf("\r\n\r\n") + 4);
}

// An open page: polls /version every second, reloads the page when it changes.
class Poller : public QObject
{
public:
    Poller(quint16 port, int offsetMs) : m_port(port)
    {
        m_timer.setInterval(1000);
        connect(&m_timer, &QTimer::timeout, this, &Poller::poll);
        QTimer::singleShot(offsetMs, this, [this] { m_timer.start(); poll(); });
    }

private:
    void request(const QByteArray &target, std::function<void(const QByteArray &)> done)
    {
        auto *socket = new QTcpSocket(this);
        auto *reply = new QByteArray;
        connect(socket, &QTcpSocket::connected, socket, [socket, target] {
            socket->write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        });
        connect(socket, &QTcpSocket::readyRead, socket, [socket, reply] { *reply += socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, socket, [socket, reply, done] {
            done(reply->mid(reply->indexOf("\r\n\r\n") + 4));
            delete reply;
            socket->deleteLater();
        });
        socket->connectToHost(Host, m_port);
    }
    void poll()
    {
        request("/version", [this](const QByteArray &version) {
            if (!m_version.isEmpty() && version != m_version)
                request("/band/0/playlist/0", [](const QByteArray &) {});
            m_version = version;
        });
    }

    quint16 m_port;
    QTimer m_timer;
    QByteArray m_version;
};

// Export to CMPCPOSTEND, which the link reports half a second later.
double exportOnce(TDBMaint &db, quint16 port)
{
    ServerLink link;
    QElapsedTimer t;
    t.start();
    link.startServerExport(db, Host, port);
    const ServerResult result = Bench::waitFor(link);
    if (!result.ok())
        qFatal("export failed: %s", qPrintable(result.detail));
    link.closeConnection();
    return Bench::msOf(t) - ServerLink::MessagedlgInterval;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The pollers run in a process of their own, so the export's client does not share their loop.
    if (argc == 4 && qstrcmp(argv[1], "--poll") == 0) {
        const quint16 port = quint16(QByteArray(argv[2]).toUInt());
        const int count = QByteArray(argv[3]).toInt();
        std::vector<std::unique_ptr<Poller>> pollers;
        for (int i = 0; i < count; ++i)
            pollers.push_back(std::make_unique<Poller>(port, i * 1000 / count));
        return app.exec();
    }

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir serverHome, editorHome;
    {
        TDBMaint db;
        if (const Result r = Database::openOrCreate(db, serverHome.filePath(QStringLiteral("quorvel.db"))); !r.ok())
            qFatal("cannot create the database: %s", qPrintable(r.error));
        std::printf("benchmark database:        %d rows\n", Bench::generateLarge(db));
    }
    // 127.0.0.1 is member 0's device (D00) of band 0; playlist 0 is band 0's, 60 entries.
    QFile arp(serverHome.filePath(QStringLiteral("arp")));
    arp.open(QIODevice::WriteOnly);
    arp.write("IP address       HW type     Flags       HW address            Mask     Device\n"
              "127.0.0.1        0x1         0x2         aa:bb:cc:dd:ee:00     *        eth0\n");
    arp.close();
    QFile ini(serverHome.filePath(QStringLiteral("quorvel.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write("[Settings]\nneighbourTable=" + arp.fileName().toUtf8() + "\n");
    ini.close();

    const quint16 link = Bench::freePort(), http = Bench::freePort();
    QProcess server;
    Bench::startServer(server, serverHome.path(), link, http);

    // A playlist page of 60 entries for member 0's device, then a song's page.
    const QByteArray page = get(http, "/band/0/playlist/0");
    if (page.count("<li class=\"entry\"") != 60)
        qFatal("the playlist page does not hold 60 entries");
    std::vector<double> pages, songs, versions;
    for (int i = 0; i < 201; ++i) {
        QElapsedTimer t;
        t.start();
        get(http, "/band/0/playlist/0");
        pages.push_back(Bench::msOf(t));
        t.start();
        get(http, "/band/0/playlist/0/song/7");
        songs.push_back(Bench::msOf(t));
        t.start();
        get(http, "/version");
        versions.push_back(Bench::msOf(t));
    }
    std::printf("playlist page, 60 entries: %7.2f ms median, %7.2f ms at the 95th percentile (%zu requests, %lld bytes)\n",
                Bench::medianOf(pages), Bench::percentileOf(pages, 0.95), pages.size(), static_cast<long long>(page.size()));
    std::printf("song page:                 %7.2f ms median, %7.2f ms at the 95th percentile\n", Bench::medianOf(songs),
                Bench::percentileOf(songs, 0.95));
    std::printf("/version:                  %7.2f ms median, %7.2f ms at the 95th percentile\n", Bench::medianOf(versions),
                Bench::percentileOf(versions, 0.95));

    // An export of about 1 MB, alone and with 50 open pages polling.
    TDBMaint editor;
    Database::openOrCreate(editor, editorHome.filePath(QStringLiteral("quorvel.db")));
    Bench::addMegabyteDocument(editor);
    const int parts = int((buildFullDbDocument(editor).text.size() + 6999) / 7000);
    const int runs = 3;
    std::vector<double> alone, polled;
    exportOnce(editor, link); // the first one also backs up the large database it replaces
    for (int i = 0; i < runs; ++i)
        alone.push_back(exportOnce(editor, link));
    QProcess pollers;
    pollers.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--poll"), QString::number(http), QStringLiteral("50")});
    pollers.waitForStarted();
    QElapsedTimer settle;
    settle.start();
    while (Bench::msOf(settle) < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    for (int i = 0; i < runs; ++i)
        polled.push_back(exportOnce(editor, link));
    pollers.kill();
    pollers.waitForFinished();
    std::printf("export, %d parts, alone:        %8.1f ms (median of %d)\n", parts, Bench::medianOf(alone), runs);
    std::printf("export, 50 pages polling:      %8.1f ms (median of %d); +%.2f %%\n", Bench::medianOf(polled), runs,
                (Bench::medianOf(polled) / Bench::medianOf(alone) - 1) * 100);

    server.terminate();
    server.waitForFinished(10000);
    return 0;
}
