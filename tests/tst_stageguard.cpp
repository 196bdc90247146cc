// SPDX-License-Identifier: MIT
// The stage view against a hostile neighbour: who gets a connection (the
// gate alone, then the real quorvel-server on 127.0.0.1 with clients from
// several loopback addresses), requests that trickle, pile up or come
// pipelined, and pages whose data would be far larger than a page.
#include "ExchangeFixture.h"
#include "ServerPeer.h"
#include "testsupport/ServerProcess.h"
#include "testsupport/StageClient.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "base/TNaplo.h"
#include "server/ConnectionGate.h"
#include "server/GuardedTcpServer.h"
#include "server/ServerLog.h"
#include "server/StageEvents.h"
#include "stage/StageHtml.h"
#include "stage/StageQueries.h"
#include "store/TDBMaint.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <vector>

namespace {

const QString Server = QStringLiteral(QUORVEL_SERVER_PATH);
const QString CutNote = QStringLiteral("This page is too long to show whole: the rest is left out.");

// The server's log written in process, into a file of a fresh home, without time stamps.
struct InProcessLog
{
    TestHome home;
    TNaplo naplo;
    ServerLog log{naplo};
    InProcessLog()
    {
        naplo.FileName = home.file(QStringLiteral("quorvel_log.txt"));
        naplo.TimeStamps = false;
    }
};

enum Probe {
    Refused,        // a request from `from` gets no answer at all
    Served,         // a request from `from` is answered 200
    StartRefused,   // the server does not start: exit 1 and `logged` on standard error
    SlowHeader,     // a request dripping in from `from` is dropped at its deadline; others are served
    PerAddressCap,  // one connection more than an address may hold is closed; others are served
    IdlestMakesWay, // with every connection taken, a new one is served and the idlest is closed
    Pipelined,      // a second request after "Connection: close" gets nothing
    BadRequest,     // a request line that is not HTTP is answered 400
    OversizedSong,  // a song of 10 million characters: its page cut within the budget, the link answering
    LongPlaylist,   // a playlist of 300,000 entries: its page cut within the budget
};

void exec(TDBMaint &db, const QString &sql, const QVariantList &binds = {})
{
    if (const Result done = db.ExecSql(sql, binds); !done.ok())
        qFatal("%s: %s", qPrintable(sql), qPrintable(done.error));
}

// A connection that is open and stays silent.
std::unique_ptr<QTcpSocket> silentConnection(quint16 port, const QString &from)
{
    auto socket = std::make_unique<QTcpSocket>();
    if (!socket->bind(QHostAddress(from)))
        qFatal("cannot bind to %s", qPrintable(from));
    socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket->waitForConnected(10000))
        qFatal("cannot connect from %s", qPrintable(from));
    return socket;
}

bool closedByServer(QTcpSocket &socket, int timeoutMs)
{
    return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
}

// The playlist page of the fixture (band 1, playlist 1), or another target.
bool servedWithin(quint16 port, const QByteArray &target = "/band/1/playlist/1?member=1")
{
    const StageReply reply = stageRequest(port, target);
    return reply.status == 200 && reply.all.size() <= StageHtml::PageBudget + 4096;
}

} // namespace

class TstStageGuard : public QObject
{
    Q_OBJECT
private slots:
    void gate_data();
    void gate();
    void logLines_escapeControlCharacters();
    void events_aFollowerThatDoesNotRead_isClosed();
    void hostileViewInput_data();
    void hostileViewInput();
};

void TstStageGuard::gate_data()
{
    // Steps: A, B, C, D admit a connection from that address; +N marks
    // connection N as having done something useful, -N closes it. For each
    // admission: its id, "id/made-way" when another made way, x when refused.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("outcomes");
    // At most 2 from one address, 3 in all.
    QTest::newRow("an address at its cap") << "A A A B" << "1 2 x 3";
    QTest::newRow("full: the idlest makes way") << "A B C D" << "1 2 3 4/1";
    QTest::newRow("one that did something is not the idlest") << "A B C +1 D" << "1 2 3 4/2";
    QTest::newRow("a closed one frees its places") << "A A -1 A B C D" << "1 2 3 4 5/2 6/3";
    QTest::newRow("the one that made way frees its address") << "A A B C A" << "1 2 3 4/1 5/2";
    QTest::newRow("closing twice, or what made way, changes nothing") << "A B C D -1 -1 -9 D" << "1 2 3 4/1 5/2";
    QTest::newRow("an IPv4-mapped address is its IPv4 address") << "A M A" << "1 2 x";
}

void TstStageGuard::gate()
{
    QFETCH(QString, steps);
    QFETCH(QString, outcomes);
    ConnectionGate gate(2, 3);
    const QHash<QString, QHostAddress> addresses{
        {"A", QHostAddress("10.0.0.1")}, {"B", QHostAddress("10.0.0.2")}, {"C", QHostAddress("10.0.0.3")},
        {"D", QHostAddress("10.0.0.4")}, {"M", QHostAddress("::ffff:10.0.0.1")}};
    QStringList got;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step.startsWith(QLatin1Char('+'))) {
            gate.touched(step.mid(1).toULongLong());
        } else if (step.startsWith(QLatin1Char('-'))) {
            gate.closed(step.mid(1).toULongLong());
        } else {
            const ConnectionGate::Admission a = gate.admit(addresses.value(step));
            got << (a.kind == ConnectionGate::Admission::Refused ? QStringLiteral("x")
                    : a.kind == ConnectionGate::Admission::MakeWay
                        ? QStringLiteral("%1/%2").arg(a.id).arg(a.makeWay)
                        : QString::number(a.id));
            QVERIFY(gate.open() <= 3);
        }
    }
    QCOMPARE(got.join(QLatin1Char(' ')), outcomes);
}

void TstStageGuard::logLines_escapeControlCharacters()
{
    // What a peer sends (a command name, say) may carry an escape sequence or a line break.
    InProcessLog logged;
    ServerLog &log = logged.log;
    log.line(QStringLiteral("Refused 127.0.0.1: an unknown command \"DROP\x1b[2J\x1b]0;owned\x07" "ALL\r\nServer stop\x7f\u0085\""));
    QFile file(logged.naplo.FileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("Refused 127.0.0.1: an unknown command "
                            "\"DROP\\x1B[2J\\x1B]0;owned\\x07ALL\\x0D\\x0AServer stop\\x7F\\x85\"\r\n"));
}

// A page's stream of events in process: a follower that stops reading while
// events pile up is closed once what waits for it passes the bound; one that
// reads hears every event.
void TstStageGuard::events_aFollowerThatDoesNotRead_isClosed()
{
    InProcessLog logged;
    ServerLog &log = logged.log;
    GuardedTcpServer tcp(AcceptList::loopback(), log);
    StageEvents events(tcp);
    connect(&tcp, &GuardedTcpServer::requestArrived, &events, [&](QTcpSocket *socket, const HttpRequestHead &, bool) {
        events.follow(socket, "HTTP/1.1 200 OK\r\n\r\n", QByteArray(), QStringLiteral("v0"));
    });
    QVERIFY(tcp.listen(QHostAddress::LocalHost));

    QTcpSocket reading, stuck;
    stuck.setReadBufferSize(1); // takes nothing more off the connection
    QByteArray heard;
    connect(&reading, &QTcpSocket::readyRead, this, [&] { heard += reading.readAll(); });
    for (QTcpSocket *s : {&reading, &stuck}) {
        s->connectToHost(QHostAddress::LocalHost, tcp.serverPort());
        QVERIFY(s->waitForConnected(5000));
        s->write("GET /events HTTP/1.1\r\n\r\n");
    }
    QVERIFY(QTest::qWaitFor([&] { return events.followers() == 2; }, 5000));

    // New copies in a rush (each event 1 KiB, far longer than a real one).
    const QString version(1024, QLatin1Char('v'));
    int sent = 0;
    while (sent < 100000 && events.followers() == 2) {
        events.copyChanged(version);
        ++sent;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // (The stuck peer reads nothing more, so it does not see the close itself.)
    QCOMPARE(events.followers(), 1);
    QCOMPARE(tcp.unsent() < 2 * StageEvents::MaxQueued, true);
    QVERIFY(reading.state() == QAbstractSocket::ConnectedState);
    QVERIFY(QTest::qWaitFor([&] { return heard.count("event: copy") == sent + 1; }, 10000));
    QFile file(logged.naplo.FileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Closed 127.0.0.1 (stage view): it does not read the events sent to it"));
}

void TstStageGuard::hostileViewInput_data()
{
    QTest::addColumn<int>("probe");
    QTest::addColumn<QString>("acceptFrom"); // empty: the default (this machine, loopback included)
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("logged");
    QTest::newRow("a peer outside acceptFrom, on the view's port")
        << int(Refused) << "127.0.0.1" << "127.0.0.2" << "Refused 127.0.0.2 (stage view): not in acceptFrom";
    QTest::newRow("::/0 admits no IPv4 peer") << int(Refused) << "::/0" << "127.0.0.1"
                                              << "Refused 127.0.0.1 (stage view): not in acceptFrom";
    QTest::newRow("::/0 beside an IPv4 address") << int(Served) << "::/0, 127.0.0.2" << "127.0.0.2" << "";
    QTest::newRow("an IPv4-mapped network names IPv4 peers") << int(Served) << "::ffff:127.0.0.0/104" << "127.0.0.3" << "";
    QTest::newRow("an IPv4-mapped network, a peer outside it")
        << int(Refused) << "::ffff:127.0.0.0/120" << "127.0.1.1" << "Refused 127.0.1.1 (stage view): not in acceptFrom";
    QTest::newRow("multicast can match no peer")
        << int(StartRefused) << "127.0.0.1, 224.0.0.0/4" << ""
        << "quorvel-server: acceptFrom: \"224.0.0.0/4\" matches no address a connection can come from\n";
    QTest::newRow("the unspecified IPv6 address can match no peer")
        << int(StartRefused) << "::" << ""
        << "quorvel-server: acceptFrom: \"::\" matches no address a connection can come from\n";
    QTest::newRow("an IPv4-mapped broadcast address can match no peer")
        << int(StartRefused) << "::ffff:255.255.255.255" << ""
        << "quorvel-server: acceptFrom: \"::ffff:255.255.255.255\" matches no address a connection can come from\n";
    QTest::newRow("a header dripping in") << int(SlowHeader) << "" << "127.0.0.2"
                                          << "Closed 127.0.0.2 (stage view): no whole request within 3000 ms";
    QTest::newRow("one connection over the address's cap")
        << int(PerAddressCap) << "" << "127.0.0.3"
        << "Refused 127.0.0.3 (stage view): 16 connections from this address are open already";
    QTest::newRow("every connection taken") << int(IdlestMakesWay) << "" << "127.0.0.1"
                                            << "(stage view): idle the longest of 256, it made way for 127.0.0.1";
    QTest::newRow("a request pipelined after Connection: close") << int(Pipelined) << "" << "127.0.0.1" << "";
    QTest::newRow("a request line that is not HTTP") << int(BadRequest) << "" << "127.0.0.1"
                                                     << "Bad request from 127.0.0.1 (stage view)";
    QTest::newRow("a song of 10 million characters") << int(OversizedSong) << "" << "127.0.0.1" << "";
    QTest::newRow("a playlist of 300,000 entries") << int(LongPlaylist) << "" << "127.0.0.1" << "";
}

void TstStageGuard::hostileViewInput()
{
    QFETCH(int, probe);
    QFETCH(QString, acceptFrom);
    QFETCH(QString, from);
    QFETCH(QString, logged);
    TestHome home;
    {
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        if (probe == OversizedSong) {
            // Song 1 (entry 0 of playlist 1): chords on every line, 10 million characters.
            QString lyrics = QStringLiteral("{key: G}\n");
            while (lyrics.size() < 10'000'000)
                lyrics += QStringLiteral("[G]Hello [D]world, <&> and [C]on\n");
            exec(*db, QStringLiteral("update songs set lyrics=? where id=1"), {lyrics});
        } else if (probe == LongPlaylist) {
            exec(*db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299999) "
                                     "INSERT INTO Lists SELECT 1 + i % 2, 1, 100 + i, (i + 4) || '.' FROM n"));
            // Titles that grow fivefold when escaped: the page's budget runs out before the entries read.
            exec(*db, QStringLiteral("update songs set title=? where id in (1, 2)"), {QString(600, QLatin1Char('&'))});
        }
    }
    if (!acceptFrom.isEmpty())
        Settings(home.file(QStringLiteral("quorvel.ini"))).writeString(QStringLiteral("acceptFrom"), acceptFrom);
    ServerProcess server(Server, home.path());

    if (probe == StartRefused) {
        const ProgramRun r = runProgram(Server, {QStringLiteral("--home"), home.path(), QStringLiteral("--link"),
                                                 QStringLiteral("127.0.0.1:%1").arg(ServerProcess::freePort()),
                                                 QStringLiteral("--http"),
                                                 QStringLiteral("127.0.0.1:%1").arg(ServerProcess::freePort())});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(QString::fromUtf8(r.err), logged);
        return;
    }
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    const quint16 port = server.httpPort();

    switch (Probe(probe)) {
    case Refused: {
        const StageReply r = stageRequest(port, "/", {}, "GET", from);
        QCOMPARE(r.all, QByteArray());
        break;
    }
    case Served:
        QCOMPARE(stageRequest(port, "/", {}, "GET", from).status, 200);
        break;
    case SlowHeader: {
        // One byte every 200 ms: each arrives well within any silence limit.
        auto slow = silentConnection(port, from);
        const QByteArray request = "GET /band/1 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(200, 'a');
        QElapsedTimer clock;
        clock.start();
        qsizetype sent = 0;
        bool served = false;
        while (slow->state() == QAbstractSocket::ConnectedState && clock.elapsed() < 8000) {
            if (sent < request.size())
                slow->write(request.mid(sent++, 1));
            slow->flush();
            if (!served && clock.elapsed() > 1000)
                served = servedWithin(port); // a member meanwhile
            QTest::qWait(200);
        }
        QVERIFY2(slow->state() != QAbstractSocket::ConnectedState, "the dripping request was never dropped");
        QVERIFY2(clock.elapsed() >= GuardedTcpServer::RequestMs - 200, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(slow->readAll(), QByteArray());
        QVERIFY(served);
        break;
    }
    case PerAddressCap: {
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < GuardedTcpServer::MaxPerAddress; ++i)
            held.push_back(silentConnection(port, from));
        auto over = silentConnection(port, from);
        QVERIFY(closedByServer(*over, 2000));
        for (const auto &socket : held)
            QCOMPARE(socket->state(), QAbstractSocket::ConnectedState);
        // Another address is served, and so is this one once a place is free.
        QVERIFY(servedWithin(port));
        held.front()->abort();
        QVERIFY(QTest::qWaitFor([&] { return stageRequest(port, "/version", {}, "GET", from).status == 200; }, 2000));
        break;
    }
    case IdlestMakesWay: {
        // Sixteen addresses, sixteen silent connections each: every place is taken.
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int a = 0; a < GuardedTcpServer::MaxConnections / GuardedTcpServer::MaxPerAddress; ++a) {
            for (int i = 0; i < GuardedTcpServer::MaxPerAddress; ++i)
                held.push_back(silentConnection(port, QStringLiteral("127.0.0.%1").arg(10 + a)));
        }
        QVERIFY(servedWithin(port));
        QVERIFY(closedByServer(*held.front(), 2000));
        QCOMPARE(held.back()->state(), QAbstractSocket::ConnectedState);
        break;
    }
    case Pipelined: {
        const QByteArray one = "GET /version HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        const StageReply r = stageRaw(port, one + "GET /band/1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", from);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.all.count("HTTP/1.1 "), 1);
        QCOMPARE(r.body.size(), 40); // the version alone
        break;
    }
    case BadRequest: {
        const StageReply r = stageRaw(port, "GET /\x1b[2J HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", from);
        QCOMPARE(r.status, 400);
        QVERIFY(r.text().contains(QLatin1String("The request cannot be read.")));
        break;
    }
    case OversizedSong: {
        // The link answers while the page is being built.
        auto page = std::make_unique<QTcpSocket>();
        page->connectToHost(QStringLiteral("127.0.0.1"), port);
        QVERIFY(page->waitForConnected(10000));
        page->write("GET /band/1/playlist/1/song/0?member=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        page->flush();
        QTcpSocket link;
        link.connectToHost(QStringLiteral("127.0.0.1"), server.linkPort());
        QVERIFY(link.waitForConnected(10000));
        link.write(ServerPeer::line(QStringLiteral("CMPCGET"), {{QStringLiteral("pcounter"), QStringLiteral("0")}},
                                    QString(), QString(), QStringLiteral("QT27MV"), QStringLiteral("request"))
                   + "\r\n");
        QVERIFY(QTest::qWaitFor([&] { return link.canReadLine(); }, 20000));
        QVERIFY(ServerPeer::read(link.readLine().trimmed()).checksumOk);

        QByteArray all;
        QVERIFY(QTest::qWaitFor(
            [&] {
                all += page->readAll();
                return page->state() == QAbstractSocket::UnconnectedState;
            },
            20000));
        all += page->readAll();
        const QString body = QString::fromUtf8(all.mid(all.indexOf("\r\n\r\n") + 4));
        QVERIFY2(all.startsWith("HTTP/1.1 200 "), all.left(200).constData());
        QVERIFY(all.size() <= StageHtml::PageBudget + 4096);
        QVERIFY(body.contains(QLatin1String("&lt;&amp;&gt;")));
        QVERIFY(body.contains(CutNote));
        QVERIFY(body.endsWith(QLatin1String("</html>\n")));
        // The chords in the configuration's key: the lyrics were read, not dropped.
        QVERIFY(body.count(QLatin1String("class=\"chord\"")) > 1000);
        // Its playlist reads the song's other values past the lyrics once.
        QVERIFY(servedWithin(port));
        break;
    }
    case LongPlaylist: {
        const StageReply r = stageRequest(port, "/band/1/playlist/1?member=1", {}, "GET", from);
        QCOMPARE(r.status, 200);
        QVERIFY(r.all.size() <= StageHtml::PageBudget + 4096);
        QVERIFY(r.text().contains(CutNote));
        QVERIFY(r.text().endsWith(QLatin1String("</html>\n")));
        const qsizetype shown = r.text().count(QLatin1String("<li class=\"entry\""));
        QVERIFY2(shown > 500 && shown < StageQueries::MaxEntries, qPrintable(QString::number(shown)));
        // No running time for a list cut short.
        QVERIFY(!r.text().contains(QLatin1String("class=\"summary\"")));
        // A song's page far down the list.
        QCOMPARE(stageRequest(port, "/band/1/playlist/1/song/1500?member=1", {}, "GET", from).status, 200);
        break;
    }
    case StartRefused:
        break;
    }
    if (!logged.isEmpty())
        QVERIFY2(server.waitForLog(logged, 5000), qPrintable(server.log().right(800)));
    QCOMPARE(server.terminate(), 0);
}

QTEST_GUILESS_MAIN(TstStageGuard)
#include "tst_stageguard.moc"
