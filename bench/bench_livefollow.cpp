// SPDX-License-Identifier: MIT
// 50 members' pages following a real quorvel-server on the large benchmark
// database, each with its one open connection for news (/events, read as a
// raw client): from the leader's step returning (LiveLink) to the new entry
// received by every follower (the 95th percentile of 50 steps x 50
// followers); the server's CPU while they are connected and nothing changes
// for 10 s, against 50 pages polling /version every second for as long; the
// server's memory per follower. QUORVEL_BENCH_SERVER names another build.
#include "BenchSupport.h"
#include "PagePoller.h"
#include "ServerBench.h"
#include "base/texts/Texts.h"
#include "exchange/LiveLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

const QString Host = QStringLiteral("127.0.0.1");
constexpr int Followers = 50;
constexpr int Steps = 50;
constexpr int IdleMs = 10000;

// One clock for the whole run.
QElapsedTimer &runClock()
{
    static QElapsedTimer c;
    return c;
}

// User + system CPU time of process `pid`, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the server's stat");
    const QByteArray stat = f.readAll();
    // After the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

void runFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(ms - t.elapsed()));
}

// A page's open connection for news: when each entry arrived, by the clock.
class Follower : public QObject
{
public:
    // From `from`: each phone has an address of its own (one address may hold 16 connections).
    Follower(quint16 port, const QHostAddress &from)
    {
        if (!m_socket.bind(from))
            qFatal("cannot bind to %s", qPrintable(from.toString()));
        connect(&m_socket, &QTcpSocket::connected, this,
                [this] { m_socket.write("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n"); });
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        m_socket.connectToHost(Host, port);
    }
    bool connectedToStream() const { return m_stream; }
    // When `entry` was heard last; -1 when not since forget().
    qint64 heard(int entry) const { return entry == m_entry ? m_at : -1; }
    void forget() { m_entry = -1; }

private:
    void read()
    {
        m_buffer += m_socket.readAll();
        qsizetype end;
        while ((end = m_buffer.indexOf("\n\n")) >= 0) {
            const QByteArray event = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            m_stream = true;
            const qsizetype at = event.indexOf("\"entry\":");
            if (event.startsWith("event: live") && at >= 0) {
                m_entry = event.mid(at + 8).chopped(1).toInt();
                m_at = runClock().nsecsElapsed();
            }
        }
    }

    QByteArray m_buffer;
    bool m_stream = false;
    int m_entry = -1;
    qint64 m_at = -1;
    QTcpSocket m_socket; // last: it goes first, before what its signals reach
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    runClock().start();
    QTemporaryDir serverHome;
    Bench::createLargeDatabase(serverHome.path());
    const quint16 link = Bench::freePort(), http = Bench::freePort();
    QProcess server;
    Bench::startServer(server, serverHome.path(), link, http);
    const qint64 pid = server.processId();
    const Texts texts(Texts::English);
    LiveLink leader(texts);
    if (!leader.send(Host, link, LiveStep{0, 0, 1}).ok())
        qFatal("the first step was not taken");
    runFor(500);

    // Memory: the server with nobody following, then with 50 followers.
    const qint64 before = Bench::statusKiB(pid, "VmRSS");
    std::vector<std::unique_ptr<Follower>> followers;
    for (int i = 0; i < Followers; ++i)
        followers.push_back(std::make_unique<Follower>(http, QHostAddress(QStringLiteral("127.0.1.%1").arg(i + 1))));
    QElapsedTimer wait;
    wait.start();
    while (!std::all_of(followers.begin(), followers.end(), [](const auto &f) { return f->connectedToStream(); })) {
        if (wait.elapsed() > 10000)
            qFatal("the followers did not connect");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    runFor(1000);
    const qint64 with = Bench::statusKiB(pid, "VmRSS");
    std::printf("memory per follower:       %7.1f KiB (RSS %lld KiB, %lld KiB with %d followers)\n",
                double(with - before) / Followers, before, with, Followers);

    // CPU while nothing changes.
    double cpu = cpuSeconds(pid);
    runFor(IdleMs);
    const double idle = (cpuSeconds(pid) - cpu) / (IdleMs / 1000.0) * 100;
    // The kernel counts CPU time in ticks (10 ms at 100 Hz): 0.00 means less than one tick in the whole time.
    std::printf("server CPU, %d followers idle for %d s: %6.2f %% of a core (one tick: %.2f %%)\n", Followers,
                IdleMs / 1000, idle, 100.0 / double(sysconf(_SC_CLK_TCK)) / (IdleMs / 1000.0));

    // Steps: from the step returning, and from its start, to each follower's receipt.
    std::vector<double> fromReturn, fromStart;
    for (int s = 0; s < Steps; ++s) {
        const int entry = s % 59 + 2;
        for (const auto &f : followers)
            f->forget();
        std::optional<Result> answer;
        const QMetaObject::Connection c = QObject::connect(&leader, &LiveLink::finished, [&](const Result &r) { answer = r; });
        const qint64 start = runClock().nsecsElapsed();
        leader.start(Host, link, LiveStep{0, 0, entry});
        while (!answer)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 returned = runClock().nsecsElapsed();
        QObject::disconnect(c);
        if (!answer->ok())
            qFatal("the step was not taken: %s", qPrintable(answer->error));
        wait.restart();
        while (!std::all_of(followers.begin(), followers.end(), [entry](const auto &f) { return f->heard(entry) >= 0; })) {
            if (wait.elapsed() > 10000)
                qFatal("a follower did not hear step %d", s);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        for (const auto &f : followers) {
            fromReturn.push_back(std::max<double>(0, double(f->heard(entry) - returned) / 1e6));
            fromStart.push_back(double(f->heard(entry) - start) / 1e6);
        }
        runFor(20);
    }
    std::printf("step returned -> received: %7.2f ms median, %7.2f ms at the 95th percentile (%d steps x %d followers)\n",
                Bench::medianOf(fromReturn), Bench::percentileOf(fromReturn, 0.95), Steps, Followers);
    std::printf("step started  -> received: %7.2f ms median, %7.2f ms at the 95th percentile\n",
                Bench::medianOf(fromStart), Bench::percentileOf(fromStart, 0.95));

    // The yardstick: the same pages polling every second instead.
    followers.clear();
    runFor(500);
    // Nothing changes: they poll the version only.
    std::vector<double> pages, versions;
    std::vector<std::unique_ptr<Bench::Poller>> pollers;
    for (int i = 0; i < Followers; ++i)
        pollers.push_back(std::make_unique<Bench::Poller>(http, i * 1000 / Followers, pages, versions));
    runFor(1000);
    cpu = cpuSeconds(pid);
    runFor(IdleMs);
    const double polling = (cpuSeconds(pid) - cpu) / (IdleMs / 1000.0) * 100;
    std::printf("server CPU, %d pages polling every second for %d s: %6.2f %% of a core\n", Followers, IdleMs / 1000,
                polling);
    pollers.clear();
    server.terminate();
    server.waitForFinished(10000);
    return 0;
}
