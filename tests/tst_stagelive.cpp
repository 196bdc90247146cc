// SPDX-License-Identifier: MIT
// What plays now, as the members' pages learn it from the real quorvel-server:
// /live.json, and the pages' one open connection for news (/events) as a raw
// client reads it; the leader's steps go over the link (LiveLink).
#include "ExchangeFixture.h"
#include "testsupport/ServerProcess.h"
#include "testsupport/StageClient.h"
#include "testsupport/TestHome.h"

#include "base/texts/Texts.h"
#include "exchange/LiveLink.h"
#include "store/TDBMaint.h"

#include <QTest>

namespace {

const QString Server = QStringLiteral(QUORVEL_SERVER_PATH);
const QString Ctl = QStringLiteral(QUORVEL_CTL_PATH);

} // namespace

class TstStageLive : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void liveJson_andEvents_followTheLeadersSteps();
    void newCopy_isAnEvent();
    void events_countInThePerAddressCap_andOutliveTheLifetime();
    void restart_keepsWhatPlays_andFollowersCatchUp();

private:
    Result step(const LiveStep &s) { return m_link->send(QStringLiteral("127.0.0.1"), m_server->linkPort(), s); }
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ServerProcess> m_server;
    Texts m_texts{Texts::English};
    std::unique_ptr<LiveLink> m_link;
};

void TstStageLive::initTestCase()
{
    m_home = std::make_unique<TestHome>();
    {
        // Band 1's playlist 1: song 1, a break, song 2.
        auto db = m_home->openDb();
        ExchangeFixture::populate(*db);
    }
    m_server = std::make_unique<ServerProcess>(Server, m_home->path());
    QVERIFY2(m_server->start(), qPrintable(m_server->errorText()));
    m_link = std::make_unique<LiveLink>(m_texts);
}

void TstStageLive::cleanupTestCase()
{
    if (m_server)
        QCOMPARE(m_server->terminate(), 0);
}

void TstStageLive::liveJson_andEvents_followTheLeadersSteps()
{
    const quint16 port = m_server->httpPort();
    // Nothing plays: 204, for HEAD too, with the view's policy.
    for (const QByteArray &method : {QByteArray("GET"), QByteArray("HEAD")}) {
        const StageReply r = stageRequest(port, "/live.json", {}, method);
        QCOMPARE(r.status, 204);
        QVERIFY(r.body.isEmpty());
        QVERIFY(r.header("Content-Security-Policy").contains("default-src 'none'"));
    }

    // HEAD of the stream: its head alone, and the connection closed.
    const StageReply streamHead = stageRequest(port, "/events", {}, "HEAD");
    QCOMPARE(streamHead.status, 200);
    QCOMPARE(streamHead.header("Content-Type"), QByteArray("text/event-stream"));
    QVERIFY(streamHead.body.isEmpty());

    // A follower gets the state on connect: nothing plays, and the copy's version.
    const qsizetype logged = m_server->log().size();
    StageFollower follower;
    QVERIFY(follower.open(port));
    const QByteArray head = follower.head();
    QVERIFY2(head.startsWith("HTTP/1.1 200 "), head.constData());
    QVERIFY(head.contains("Content-Type: text/event-stream"));
    QVERIFY(head.contains("Content-Security-Policy: default-src 'none'"));
    QCOMPARE(follower.next("live"), QByteArray("null"));
    QCOMPARE(follower.next("copy"), stageRequest(port, "/version").body);

    // The leader steps: the follower hears it, /live.json says it.
    const QByteArray playing("{\"band\":1,\"playlist\":1,\"entry\":3}");
    QVERIFY(step({1, 1, 3}).ok());
    QCOMPARE(follower.next("live"), playing);
    StageReply r = stageRequest(port, "/live.json");
    QCOMPARE(r.status, 200);
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(r.body, playing);
    r = stageRequest(port, "/live.json", {}, "HEAD");
    QCOMPARE(r.status, 200);
    QVERIFY(r.body.isEmpty());

    // One who connects now starts where the band is.
    StageFollower late;
    QVERIFY(late.open(port));
    QCOMPARE(late.next("live"), playing);

    // A step the copy has not is refused and nobody hears of it; the end of live mode is heard.
    QCOMPARE(step({1, 1, 9}).outcome, Result::Refused);
    QVERIFY(step({1, 1, 1}).ok());
    QCOMPARE(follower.next("live"), QByteArray("{\"band\":1,\"playlist\":1,\"entry\":1}"));
    QVERIFY(step(LiveStep()).ok());
    QCOMPARE(follower.next("live"), QByteArray("null"));
    QCOMPARE(late.next("live"), QByteArray("{\"band\":1,\"playlist\":1,\"entry\":1}"));
    QCOMPARE(late.next("live"), QByteArray("null"));
    QCOMPARE(stageRequest(port, "/live.json").status, 204);
    // The log has a line per change of what plays (and one for the refused step), none per event or follower.
    const QStringList lines = m_server->log().mid(logged).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 4, qPrintable(lines.join(QLatin1Char(10))));
    QCOMPARE(lines.filter(QStringLiteral("Live from 127.0.0.1")).size(), 3);
}

void TstStageLive::newCopy_isAnEvent()
{
    StageFollower follower;
    QVERIFY(follower.open(m_server->httpPort()));
    const QByteArray before = follower.next("copy");
    QCOMPARE(before.size(), 40);

    // The leader exports a copy in which song 1 has another title.
    TestHome editor;
    {
        auto db = editor.openDb();
        ExchangeFixture::populate(*db);
        QVERIFY(db->ExecSql(QStringLiteral("update songs set title='Song one, new' where id=1")).ok());
    }
    const ProgramRun exported = runProgram(Ctl, {QStringLiteral("--home"), editor.path(), QStringLiteral("server-export"),
                                                 QStringLiteral("127.0.0.1"), QString::number(m_server->linkPort())});
    QVERIFY2(exported.exitCode == 0, exported.err.constData());
    const QByteArray after = follower.next("copy", 10000);
    QCOMPARE(after, stageRequest(m_server->httpPort(), "/version").body);
    QVERIFY(after != before);
}

void TstStageLive::events_countInThePerAddressCap_andOutliveTheLifetime()
{
    // One address holds as many followers as it may hold connections.
    const QString from = QStringLiteral("127.0.0.5");
    std::vector<std::unique_ptr<StageFollower>> followers;
    for (int i = 0; i < 16; ++i) {
        followers.push_back(std::make_unique<StageFollower>());
        QVERIFY(followers.back()->open(m_server->httpPort(), from));
        QCOMPARE(followers.back()->next("live"), QByteArray("null"));
    }
    // A 17th connection of that address gets no answer; another address is served.
    QCOMPARE(stageRequest(m_server->httpPort(), "/live.json", {}, "GET", from).status, -1);
    QCOMPARE(stageRequest(m_server->httpPort(), "/live.json", {}, "GET", QStringLiteral("127.0.0.6")).status, 204);

    // Past the 10 s a connection may otherwise live, every follower still hears the next step.
    QTest::qWait(10500);
    QVERIFY(step({1, 1, 2}).ok());
    for (const auto &f : followers)
        QCOMPARE(f->next("live"), QByteArray("{\"band\":1,\"playlist\":1,\"entry\":2}"));
    // The one that leaves frees its place.
    followers.pop_back();
    QVERIFY(QTest::qWaitFor([&] {
        return stageRequest(m_server->httpPort(), "/live.json", {}, "GET", from).status == 200;
    }, 5000));
}

void TstStageLive::restart_keepsWhatPlays_andFollowersCatchUp()
{
    QVERIFY(step({1, 1, 3}).ok());
    StageFollower follower;
    QVERIFY(follower.open(m_server->httpPort()));
    QCOMPARE(follower.next("live"), QByteArray("{\"band\":1,\"playlist\":1,\"entry\":3}"));

    // SIGTERM ends the server at once though a follower is connected; the follower hears the end.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(m_server->terminate(), 0);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(QTest::qWaitFor([&] { return !follower.isOpen() || follower.next("none", 100).isNull(); }, 3000));

    // Started again on the same ports, it still knows what plays, and one who connects again is told.
    QVERIFY2(m_server->restart(), qPrintable(m_server->errorText()));
    QCOMPARE(stageRequest(m_server->httpPort(), "/live.json").body, QByteArray("{\"band\":1,\"playlist\":1,\"entry\":3}"));
    StageFollower again;
    QVERIFY(again.open(m_server->httpPort()));
    QCOMPARE(again.next("live"), QByteArray("{\"band\":1,\"playlist\":1,\"entry\":3}"));
}

QTEST_GUILESS_MAIN(TstStageLive)
#include "tst_stagelive.moc"
