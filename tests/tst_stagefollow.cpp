// SPDX-License-Identifier: MIT
// A member's phone on the night: Debian's headless chromium at phone size on
// the real quorvel-server follows what the leader plays (steps over the link,
// as the editor and `quorvelctl live` send them), stops following when the
// member taps another song and follows again on "Follow"; shows his
// instrument's part and capo; catches up after the server restarts.
#include "ExchangeFixture.h"
#include "testsupport/BrowserPage.h"
#include "testsupport/ServerProcess.h"
#include "testsupport/StageClient.h"
#include "testsupport/TestHome.h"

#include "base/texts/Texts.h"
#include "exchange/LiveLink.h"
#include "store/TDBMaint.h"

#include <QTest>

namespace {

const QString Server = QStringLiteral(QUORVEL_SERVER_PATH);
const QString Fixtures = QStringLiteral(QUORVEL_FIXTURES);
const QString Playlist = QStringLiteral("/band/1/playlist/1");

// The chords of the lyrics as the page shows them, one string.
const QString Chords = QStringLiteral(
    "Array.from(document.querySelectorAll('.lyrics .chord')).map(function (c) { return c.textContent; }).join(' ')");

QString playingIs(int n)
{
    return QStringLiteral("(function () { var p = document.querySelectorAll('ol.entries li.playing');"
                          " return p.length === 1 && p[0].dataset.n === '%1'; })()")
        .arg(n);
}

QString pathIs(const QString &path)
{
    return QStringLiteral("location.pathname === '%1'").arg(path);
}

const QString FollowShown = QStringLiteral("!document.getElementById('follow').hidden");

} // namespace

class TstStageFollow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void playlist_marksThePlayingEntry_withoutAReload();
    void songPage_follows_stopsAfterATap_andFollowsAgain();
    void songPage_showsTheInstrumentsPart_andTheCapo();
    void songPage_autoscrolls_andStopsOnATouch();
    void page_catchesUpAfterTheServerRestarts();

private:
    bool step(int entry)
    {
        return m_link->send(QStringLiteral("127.0.0.1"), m_server->linkPort(), entry > 0 ? LiveStep{1, 1, entry} : LiveStep())
            .ok();
    }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->httpPort()).arg(path); }

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ServerProcess> m_server;
    Texts m_texts{Texts::English};
    std::unique_ptr<LiveLink> m_link;
    BrowserPage m_page;
};

void TstStageFollow::initTestCase()
{
    m_home = std::make_unique<TestHome>();
    {
        // Band 1's playlist 1: song 1 (in G, played in F in the base configuration), a break, song 2.
        auto db = m_home->openDb();
        ExchangeFixture::populate(*db);
        const QString lyrics = QStringLiteral("{key: G}\n[G]Hello [D]world\n[C]La la\n");
        QVERIFY(db->ExecSql(QStringLiteral("update songs set lyrics=? where id=1"), {lyrics}).ok());
        // Song 2 (4:00) has lyrics longer than a phone's screen.
        QVERIFY(db->ExecSql(QStringLiteral("update songs set lyrics=? where id=2"),
                            {lyrics + QStringLiteral("and on and on\n").repeated(150)}).ok());
    }
    // 127.0.0.1 is Kiss Anna's device: her own page without a pick.
    QVERIFY(prepareStageHome(m_home->path(), Fixtures));
    m_server = std::make_unique<ServerProcess>(Server, m_home->path());
    QVERIFY2(m_server->start(), qPrintable(m_server->errorText()));
    m_link = std::make_unique<LiveLink>(m_texts);
    QVERIFY(m_page.start());
}

void TstStageFollow::cleanupTestCase()
{
    if (m_server)
        QCOMPARE(m_server->terminate(), 0);
}

void TstStageFollow::playlist_marksThePlayingEntry_withoutAReload()
{
    QVERIFY(m_page.open(url(Playlist)));
    QVERIFY(m_page.waitFor(QStringLiteral("document.documentElement.dataset.live === '1'")));
    // Nothing plays: nothing is marked, and there is nothing to follow.
    QCOMPARE(m_page.evaluate(QStringLiteral("document.querySelectorAll('li.playing').length")).toInt(), 0);
    QVERIFY(!m_page.evaluate(FollowShown).toBool());

    const int loads = m_page.loads();
    QVERIFY(step(1));
    QVERIFY(m_page.waitFor(playingIs(0)));
    QVERIFY(step(3));
    QVERIFY(m_page.waitFor(playingIs(2)));
    // The break plays too; the member's own mark is another thing.
    QVERIFY(step(2));
    QVERIFY(m_page.waitFor(playingIs(1)));
    QVERIFY(m_page.evaluate(QStringLiteral("document.querySelector('li.break').classList.contains('playing')")).toBool());
    QCOMPARE(m_page.evaluate(QStringLiteral("document.querySelectorAll('li.current.playing').length")).toInt(), 0);
    QCOMPARE(m_page.loads(), loads);
    // Live mode ends: the mark goes.
    QVERIFY(step(0));
    QVERIFY(m_page.waitFor(QStringLiteral("document.querySelectorAll('li.playing').length === 0")));
    QCOMPARE(m_page.loads(), loads);
}

void TstStageFollow::songPage_follows_stopsAfterATap_andFollowsAgain()
{
    QVERIFY(step(1));
    QVERIFY(m_page.open(url(Playlist + QStringLiteral("/song/0"))));
    QVERIFY(m_page.waitFor(QStringLiteral("document.querySelector('section.songhead').classList.contains('playing')")));
    QVERIFY(!m_page.evaluate(FollowShown).toBool());

    // The leader moves on: the page goes to the song that plays now.
    QVERIFY(step(3));
    QVERIFY(m_page.waitFor(pathIs(Playlist + QStringLiteral("/song/2"))));
    QVERIFY(m_page.waitFor(QStringLiteral("document.querySelector('section.songhead').classList.contains('playing')")));

    // The member taps another song: he stays there whatever the leader plays, and may follow again.
    QVERIFY(m_page.evaluate(QStringLiteral("document.getElementById('prev').click(), true")).toBool());
    QVERIFY(m_page.waitFor(pathIs(Playlist + QStringLiteral("/song/0"))));
    QVERIFY(m_page.waitFor(FollowShown));
    QVERIFY(step(1));
    QVERIFY(m_page.waitFor(QStringLiteral("document.querySelector('section.songhead').classList.contains('playing')")));
    QVERIFY(step(3));
    QVERIFY(m_page.waitFor(QStringLiteral("!document.querySelector('section.songhead').classList.contains('playing')")));
    QTest::qWait(1000);
    QCOMPARE(m_page.evaluate(QStringLiteral("location.pathname")).toString(), Playlist + QStringLiteral("/song/0"));
    QVERIFY(m_page.evaluate(FollowShown).toBool());

    // "Follow": to the song that plays, and on with the leader.
    QVERIFY(m_page.evaluate(QStringLiteral("document.getElementById('follow').click(), true")).toBool());
    QVERIFY(m_page.waitFor(pathIs(Playlist + QStringLiteral("/song/2"))));
    QVERIFY(m_page.waitFor(QStringLiteral("document.getElementById('follow').hidden")));
    QVERIFY(step(1));
    QVERIFY(m_page.waitFor(pathIs(Playlist + QStringLiteral("/song/0"))));
    QVERIFY(step(0));
}

void TstStageFollow::songPage_showsTheInstrumentsPart_andTheCapo()
{
    struct Case
    {
        const char *query;
        const char *chords;
        const char *keys; // the key he reads, and the one that sounds; empty: the written key only
    };
    // Sounding in F (the base configuration's key): a Bb instrument reads G, capo 2 plays Eb shapes.
    // What is not an instrument or a capo is C and 0.
    const Case cases[] = {
        {"", "F C Bb", ""},
        {"?instrument=Bb&capo=0", "G D C", "For you in G, sounding in F"},
        {"?instrument=C&capo=2", "Eb Bb Ab", "For you in Eb, sounding in F"},
        {"?instrument=Eb&capo=0", "D A G", "For you in D, sounding in F"},
        {"?instrument=F&capo=0", "C G F", "For you in C, sounding in F"},
        {"?instrument=C&capo=9", "F C Bb", ""},
        {"?instrument=Xb&capo=0", "F C Bb", ""},
    };
    for (const Case &c : cases) {
        QVERIFY(m_page.open(url(Playlist + QStringLiteral("/song/0") + QLatin1String(c.query))));
        QCOMPARE(m_page.evaluate(Chords).toString(), QLatin1String(c.chords));
        QCOMPARE(m_page.evaluate(QStringLiteral("(document.querySelector('p.keys') || {}).textContent || ''")).toString(),
                 QLatin1String(c.keys));
    }
    // Remembered by the browser: the next song page (song 2, sounding in its own G) is drawn for his instrument.
    QVERIFY(m_page.open(url(Playlist + QStringLiteral("/song/0?instrument=Bb&capo=0"))));
    QVERIFY(m_page.open(url(Playlist + QStringLiteral("/song/2"))));
    QCOMPARE(m_page.evaluate(Chords).toString(), QStringLiteral("A E D"));
    QCOMPARE(m_page.evaluate(QStringLiteral("document.getElementById('instrument').value")).toString(), QStringLiteral("Bb"));
    // Chosen on the page itself: a capo on 2 for the Bb part is the sounding key's shapes.
    QVERIFY(m_page.evaluate(QStringLiteral("(function () { var s = document.getElementById('capo'); s.value = '2';"
                                           " s.dispatchEvent(new Event('change')); return true; })()"))
                .toBool());
    QVERIFY(m_page.waitFor(QStringLiteral("document.readyState === 'complete' && location.search.indexOf('capo=2') >= 0")));
    QCOMPARE(m_page.evaluate(Chords).toString(), QStringLiteral("G D C"));
    QVERIFY(m_page.open(url(Playlist + QStringLiteral("/song/0?instrument=C&capo=0"))));
}

void TstStageFollow::songPage_autoscrolls_andStopsOnATouch()
{
    QVERIFY(m_page.open(url(Playlist + QStringLiteral("/song/2"))));
    QCOMPARE(m_page.evaluate(QStringLiteral("window.scrollY")).toInt(), 0);
    QVERIFY(m_page.evaluate(QStringLiteral("document.getElementById('autoscroll').click(), true")).toBool());
    QVERIFY(m_page.evaluate(QStringLiteral("document.getElementById('autoscroll').classList.contains('on')")).toBool());
    // At the pace that ends the lyrics with the song, faster on "+".
    QVERIFY(m_page.waitFor(QStringLiteral("window.scrollY > 2"), 5000));
    const double slow = m_page.evaluate(QStringLiteral("new Promise(function (done) { var y = window.scrollY;"
                                                       " setTimeout(function () { done(window.scrollY - y); }, 1000); })"))
                            .toDouble();
    QVERIFY(m_page.evaluate(QStringLiteral("[1, 2, 3].forEach(function () { document.getElementById('faster').click(); }), true")).toBool());
    const double fast = m_page.evaluate(QStringLiteral("new Promise(function (done) { var y = window.scrollY;"
                                                       " setTimeout(function () { done(window.scrollY - y); }, 1000); })"))
                            .toDouble();
    const double end = m_page.evaluate(QStringLiteral("document.querySelector('div.lyrics').getBoundingClientRect().bottom"
                                                      " + window.scrollY - window.innerHeight")).toDouble();
    QVERIFY2(slow > end / 240 * 0.5 && slow < end / 240 * 1.5, qPrintable(QStringLiteral("%1 px in 1 s of %2").arg(slow).arg(end)));
    QVERIFY2(fast > slow * 1.4, qPrintable(QStringLiteral("%1 then %2").arg(slow).arg(fast)));

    // A touch stops it.
    QVERIFY(m_page.evaluate(QStringLiteral("window.dispatchEvent(new Event('touchstart')), true")).toBool());
    const int stopped = m_page.evaluate(QStringLiteral("window.scrollY")).toInt();
    QTest::qWait(700);
    QCOMPARE(m_page.evaluate(QStringLiteral("window.scrollY")).toInt(), stopped);
    QVERIFY(!m_page.evaluate(QStringLiteral("document.getElementById('autoscroll').classList.contains('on')")).toBool());
    // Still switched on: the next song page starts scrolling by itself.
    QVERIFY(m_page.open(url(Playlist + QStringLiteral("/song/0"))));
    QVERIFY(m_page.open(url(Playlist + QStringLiteral("/song/2"))));
    QVERIFY(m_page.waitFor(QStringLiteral("window.scrollY > 2"), 5000));
}

void TstStageFollow::page_catchesUpAfterTheServerRestarts()
{
    QVERIFY(step(1));
    QVERIFY(m_page.open(url(Playlist)));
    QVERIFY(m_page.waitFor(playingIs(0)));
    const int loads = m_page.loads();

    // The server goes: the page says it has lost it, and keeps what it shows.
    QCOMPARE(m_server->terminate(), 0);
    QVERIFY(m_page.waitFor(QStringLiteral("document.documentElement.dataset.live === '0'")));
    QVERIFY(m_page.evaluate(playingIs(0)).toBool());

    // Back on the same address, it still knows what plays; the page is told as it reconnects and goes on following.
    QVERIFY2(m_server->restart(), qPrintable(m_server->errorText()));
    QVERIFY(m_page.waitFor(QStringLiteral("document.documentElement.dataset.live === '1'"), 15000));
    QVERIFY(m_page.evaluate(playingIs(0)).toBool());
    QVERIFY(step(3));
    QVERIFY(m_page.waitFor(playingIs(2)));
    QCOMPARE(m_page.loads(), loads);
}

QTEST_GUILESS_MAIN(TstStageFollow)
#include "tst_stagefollow.moc"
