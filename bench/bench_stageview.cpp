// SPDX-License-Identifier: MIT
// The members' stage view of a real quorvel-server on the large benchmark
// database (20,000 songs, playlists of 60 entries): a playlist page served to
// a member's device, idle and while one address holds 256 slow connections;
// then back-to-back exports through the program's link while 50 open pages
// poll the copy's version every second and reload when it changes (the
// pages' times at the 95th percentile), against the same exports with nobody
// polling. QUORVEL_BENCH_SERVER names another quorvel-server to measure.
#include "BenchSupport.h"
#include "PagePoller.h"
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
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <unistd.h>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const QString Host = QStringLiteral("127.0.0.1");

// One GET to its end (the server closes each connection): the body, and
// whether an answer came at all.
QByteArray get(quint16 port, const QByteArray &target, bool *answered = nullptr)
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
    if (answered)
        *answered = all.startsWith("HTTP/1.1 200");
    return all.mid(all.indexOf("\r\n\r\n") + 4);
}

// "12.34 ms median, 23.45 ms at the 95th percentile"
QString figures(const std::vector<double> &times)
{
    if (times.empty())
        return QStringLiteral("no answers");
    return QStringLiteral("%1 ms median, %2 ms at the 95th percentile")
        .arg(Bench::medianOf(times), 7, 'f', 2)
        .arg(Bench::percentileOf(times, 0.95), 7, 'f', 2);
}

// A connection from one address that never finishes its request: a byte now
// and then; closed, it comes back at once.
class SlowClient : public QObject
{
public:
    SlowClient(quint16 port, QHostAddress from) : m_port(port), m_from(std::move(from))
    {
        m_drip.setInterval(500);
        connect(&m_drip, &QTimer::timeout, this, [this] {
            if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
                m_socket->write("a");
        });
        m_drip.start();
        open();
    }

private:
    void open()
    {
        m_socket = new QTcpSocket(this);
        m_socket->bind(m_from);
        connect(m_socket, &QTcpSocket::connected, m_socket,
                [s = m_socket] { s->write("GET /band/0/playlist/0 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "); });
        connect(m_socket, &QTcpSocket::disconnected, this, [this] {
            m_socket->deleteLater();
            m_socket = nullptr;
            QTimer::singleShot(100, this, &SlowClient::open);
        });
        m_socket->connectToHost(Host, m_port);
    }

    quint16 m_port;
    QHostAddress m_from;
    QTcpSocket *m_socket = nullptr;
    QTimer m_drip;
};

// The band the pages show, in the exported copy as in the large database:
// band 0 with member 0 (device aa:bb:cc:dd:ee:00, every field on) and
// playlist 0 of 60 songs.
void addStageBand(TDBMaint &db)
{
    TDBTransaction tx(db);
    db.ExecSql(QStringLiteral("insert into bands values(0,'Band 0')"));
    db.ExecSql(QStringLiteral("insert into members values(0,'Given','Family 0','N0')"));
    db.ExecSql(QStringLiteral("insert into memberof values(0,0)"));
    db.ExecSql(QStringLiteral("insert into repcfg values(0,0,'Config 0',0)"));
    db.ExecSql(QStringLiteral("insert into programname values(0,'Event 0')"));
    db.ExecSql(QStringLiteral("insert into programme values(0,0,0,'2020-01-01 20:00:00','Place 0',0,0)"));
    db.ExecSql(QStringLiteral("insert into devices values(0,0,'D00',1,1,1,1,1,1,1,'Tablet',NULL)"));
    db.ExecSql(QStringLiteral("insert into dev_settings values(0,0,'AA:BB:CC:DD:EE:00','',0)"));
    for (int i = 0; i < 60; ++i) {
        db.ExecSql(QStringLiteral("insert into songcfg values(0,?,0,120,0,?,'info')"), {i * 13 + 1, i % 24});
        db.ExecSql(QStringLiteral("insert into lists values(?,0,?,?)"), {i * 13 + 1, i, QStringLiteral("%1.").arg(i + 1)});
    }
    if (const Result committed = tx.commit(); !committed.ok())
        qFatal("cannot add the band: %s", qPrintable(committed.error));
}

// Slow connections left over end within the view's lifetime of a connection.
constexpr int LifetimeSettleMs = 11000;

// Runs the event loop for `ms`.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (Bench::msOf(t) < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

// Export to CMPCPOSTEND, which the link reports half a second later. Each
// export's copy differs from the last, so the open pages reload.
double exportOnce(TDBMaint &db, quint16 port)
{
    static int exports = 0;
    db.ExecSql(QStringLiteral("update songs set title=? where id=1"), {QStringLiteral("Song title, export %1").arg(++exports)});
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
    // The pollers and the slow clients run in processes of their own, so that
    // the measuring client does not share their loop.
    if (argc == 4 && qstrcmp(argv[1], "--poll") == 0) {
        const quint16 port = quint16(QByteArray(argv[2]).toUInt());
        const int count = QByteArray(argv[3]).toInt();
        std::vector<double> pages, versions;
        std::vector<std::unique_ptr<Bench::Poller>> pollers;
        for (int i = 0; i < count; ++i)
            pollers.push_back(std::make_unique<Bench::Poller>(port, i * 1000 / count, pages, versions));
        // Ended by a line on standard input: the figures go to standard output.
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        app.exec();
        std::printf("%s\n%zu\n%s\n", qPrintable(figures(pages)), pages.size(), qPrintable(figures(versions)));
        return 0;
    }
    if (argc == 5 && qstrcmp(argv[1], "--hold") == 0) {
        const quint16 port = quint16(QByteArray(argv[2]).toUInt());
        std::vector<std::unique_ptr<SlowClient>> clients;
        for (int i = 0; i < QByteArray(argv[4]).toInt(); ++i)
            clients.push_back(std::make_unique<SlowClient>(port, QHostAddress(QString::fromLatin1(argv[3]))));
        return app.exec();
    }

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir serverHome, editorHome;
    Bench::createLargeDatabase(serverHome.path());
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

    // The same page while one address holds 256 connections that never finish their request.
    {
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--hold"), QString::number(http), QStringLiteral("127.0.0.2"), QStringLiteral("256")});
        holder.waitForStarted();
        settle(2000);
        std::vector<double> held;
        int answered = 0;
        const int asked = 101;
        for (int i = 0; i < asked; ++i) {
            QElapsedTimer t;
            t.start();
            bool ok = false;
            get(http, "/band/0/playlist/0", &ok);
            if (ok) {
                held.push_back(Bench::msOf(t));
                ++answered;
            }
        }
        holder.kill();
        holder.waitForFinished();
        std::printf("playlist page, 256 slow:   %s; %d of %d answered; %.2fx the idle median\n", qPrintable(figures(held)),
                    answered, asked, held.empty() ? 0.0 : Bench::medianOf(held) / Bench::medianOf(pages));
        settle(LifetimeSettleMs);
    }

    // Exports of about 1 MB (the band the pages show included), back to back:
    // alone, then with 50 open pages polling and reloading at each new copy.
    TDBMaint editor;
    Database::openOrCreate(editor, editorHome.filePath(QStringLiteral("quorvel.db")));
    Bench::addMegabyteDocument(editor);
    addStageBand(editor);
    const int parts = int((buildFullDbDocument(editor).text.size() + 6999) / 7000);
    const int runs = 3;
    std::vector<double> alone, polled;
    exportOnce(editor, link); // the first one also backs up the large database it replaces
    for (int i = 0; i < runs; ++i)
        alone.push_back(exportOnce(editor, link));
    QProcess pollers;
    pollers.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--poll"), QString::number(http), QStringLiteral("50")});
    pollers.waitForStarted();
    settle(2000);
    for (int i = 0; i < runs; ++i)
        polled.push_back(exportOnce(editor, link));
    settle(2000); // the last copy's reloads
    pollers.write("\n");
    pollers.closeWriteChannel();
    pollers.waitForFinished(30000);
    const QList<QByteArray> polling = pollers.readAllStandardOutput().split('\n');
    std::printf("export, %d parts, alone:        %8.1f ms (median of %d)\n", parts, Bench::medianOf(alone), runs);
    std::printf("export, 50 pages polling:      %8.1f ms (median of %d); +%.2f %%\n", Bench::medianOf(polled), runs,
                (Bench::medianOf(polled) / Bench::medianOf(alone) - 1) * 100);
    std::printf("reloaded page, during exports: %s (%s reloads)\n", polling.value(0).constData(), polling.value(1).constData());
    std::printf("/version, during exports:      %s\n", polling.value(2).constData());
    std::vector<double> after;
    for (int i = 0; i < 101; ++i) {
        QElapsedTimer t;
        t.start();
        get(http, "/band/0/playlist/0");
        after.push_back(Bench::msOf(t));
    }
    std::printf("the page, exports done:        %s\n", qPrintable(figures(after)));

    server.terminate();
    server.waitForFinished(10000);
    return 0;
}
