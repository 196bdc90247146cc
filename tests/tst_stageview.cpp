// SPDX-License-Identifier: MIT
// The members' stage view of the real quorvel-server on 127.0.0.1, over a
// small fixture database; its neighbour table is a fixture file.
#include "ExchangeFixture.h"
#include "testsupport/HeadlessBrowser.h"
#include "testsupport/ServerProcess.h"
#include "testsupport/StageClient.h"
#include "testsupport/TestHome.h"

#include "exchange/FullDbDocument.h"
#include "stage/NeighbourTable.h"
#include "store/TDBMaint.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Build-time macros give the server binary, the control program that performs the export, and the
// folder of fixture files.
const QString Server = QStringLiteral(QUORVEL_SERVER_PATH);
const QString Ctl = QStringLiteral(QUORVEL_CTL_PATH);
const QString Fixtures = QStringLiteral(QUORVEL_FIXTURES);
// Playlist 1 of band 1 has three entries: song 1 at entry 0, a break at entry 1 and song 2 at
// entry 2. So song/1 and song/3 must answer 404.
const QString Playlist = QStringLiteral("/band/1/playlist/1");

using Reply = StageReply;

// One HTTP/1.1 request on a connection of its own, from `from` (a loopback address).
Reply http(quint16 port, const QByteArray &target, const QList<QByteArray> &headers = {},
           const QByteArray &method = "GET", const QString &from = QStringLiteral("127.0.0.1"),
           const QByteArray &body = QByteArray())
{
    return stageRequest(port, target, headers, method, from, body);
}

// The version an open page shows (its body's data-version).
QString versionOf(const Reply &page)
{
    // Only 40 lowercase hex digits match. A page without the attribute gives an empty string, and
    // the export test checks for that before comparing.
    return QRegularExpression(QStringLiteral("data-version=\"([0-9a-f]{40})\"")).match(page.text()).captured(1);
}

// A failed statement stops the whole test process, not just one check, so no later check ever runs
// on a database that was only partly changed.
void exec(TDBMaint &db, const QString &sql, const QVariantList &binds = {})
{
    if (const Result r = db.ExecSql(sql, binds); !r.ok())
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

// The device switches in the devices table's order, and the class each one shows.
const char *const Switches[] = {"song_id", "song_title", "singer_name", "tempo", "measure", "keyof", "info"};
// Index i here and in Switches names the same device column. song_title has no class because the
// title is shown whatever the switches say, so the switch checks skip it.
const char *const Classes[] = {"f-code", nullptr, "f-singer", "f-tempo", "f-measure", "f-key", "f-info"};

} // namespace

// Every slot shares one server process and one database. Slots change that database in place, so
// each one sets the device switches it relies on before it makes any request.
class TstStageView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void playlist_showsTheFieldsTheDeviceEnables_data();
    void playlist_showsTheFieldsTheDeviceEnables();
    void neighbourTable_tellsTheDevice_data();
    void neighbourTable_tellsTheDevice();
    void memberWithoutAMatch_picksFromTheBand_andTheBrowserRemembers();
    void textFromTheDatabase_isEscaped();
    void onlyGetAndHead_otherMethodsAre405_andNothingChanges_data();
    void onlyGetAndHead_otherMethodsAre405_andNothingChanges();
    void wrongAddressesAndOversizedRequests_data();
    void wrongAddressesAndOversizedRequests();
    void language_followsTheBrowser_andTheSwitch_data();
    void language_followsTheBrowser_andTheSwitch();
    void newExport_changesTheVersionAnOpenPageHolds();
    void headlessBrowser_runsThePageScript();

private:
    // Writes all seven switch columns of one devices row at once. Positions missing from `on`
    // count as off, because QList::value returns false past the end.
    void setSwitches(int device, const QList<bool> &on);
    // The temporary home folder. Both the server and m_db work in it, and it is shared by all
    // slots.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ServerProcess> m_server;
    // Opens the same database the server reads. The tests change rows through it and expect the
    // next page request to show the change.
    std::unique_ptr<TDBMaint> m_db;
};

// The order is needed: the database is filled and song 1's lyrics are set before the server
// starts, so its first pages already show the fixture data.
void TstStageView::initTestCase()
{
    m_home = std::make_unique<TestHome>();
    m_db = m_home->openDb();
    // The exchange fixture: band 1 with members 1 (device AB1, AA:BB:CC:DD:EE:FF) and
    // 2 (device XY9, 11:22:33:44:55:66); playlist 1 of band 1: song 1, a break, song 2.
    ExchangeFixture::populate(*m_db);
    exec(*m_db, QStringLiteral("update songs set lyrics=? where id=1"),
         {QStringLiteral("{key: G}\n[G]Hello [D]world\n{soc}\n[C]La la\n{eoc}\n")});
    // A failed QVERIFY in initTestCase makes Qt skip every test slot, so no test runs against a
    // home that was only half prepared.
    QVERIFY(prepareStageHome(m_home->path(), Fixtures));
    m_server = std::make_unique<ServerProcess>(Server, m_home->path());
    // The server's own error text becomes the failure message if it cannot start.
    QVERIFY2(m_server->start(), qPrintable(m_server->errorText()));
}

void TstStageView::cleanupTestCase()
{
    // The guard covers an initTestCase that failed before the server was created. Otherwise the
    // server must end with exit code 0, so an error exit during the run fails cleanup.
    if (m_server)
        QCOMPARE(m_server->terminate(), 0);
}

void TstStageView::setSwitches(int device, const QList<bool> &on)
{
    QStringList sets;
    for (int i = 0; i < 7; ++i)
        sets << QStringLiteral("%1=%2").arg(QLatin1String(Switches[i])).arg(on.value(i) ? 1 : 0);
    // Builds for example "update devices set
    // song_id=1,song_title=0,singer_name=0,tempo=0,measure=0,keyof=0,info=0 where id=?", with the
    // device id bound to the placeholder.
    exec(*m_db, QStringLiteral("update devices set ") + sets.join(QLatin1Char(',')) + QStringLiteral(" where id=?"), {device});
}

// Nine rows: each switch on by itself (named after its column), then all on, then none on.
void TstStageView::playlist_showsTheFieldsTheDeviceEnables_data()
{
    QTest::addColumn<QList<bool>>("on");
    for (int i = 0; i < 7; ++i) {
        QList<bool> on(7, false);
        on[i] = true;
        QTest::newRow(Switches[i]) << on;
    }
    QTest::newRow("all") << QList<bool>(7, true);
    QTest::newRow("none") << QList<bool>(7, false);
}

void TstStageView::playlist_showsTheFieldsTheDeviceEnables()
{
    QFETCH(QList<bool>, on);
    setSwitches(1, on);
    // 127.0.0.1 is device AB1 in the neighbour table.
    for (const QByteArray &page : {QByteArray("/band/1/playlist/1"), QByteArray("/band/1/playlist/1/song/0")}) {
        const Reply r = http(m_server->httpPort(), page);
        QCOMPARE(r.status, 200);
        // The title must be present in every row, including "none".
        QVERIFY2(r.text().contains(QLatin1String("<span class=\"f-title\">Song one</span>")), page.constData());
        for (int i = 0; i < 7; ++i) {
            if (!Classes[i])
                continue;
            // Each field's class must appear exactly when its switch is on. A class that shows up
            // while its switch is off fails the check just as a missing one does.
            QCOMPARE(r.text().contains(QStringLiteral("class=\"f %1\"").arg(QLatin1String(Classes[i]))), on[i]);
        }
        // The values themselves: song 1 in the base configuration.
        QCOMPARE(QRegularExpression(QStringLiteral(">120</(span|dd)>")).match(r.text()).hasMatch(), on[3]);
        // The info text contains double quotes, and they must come out as &quot;.
        if (on[6])
            QVERIFY(r.text().contains(QLatin1String("intro &quot;soft&quot;")));
        // The tempo pulses only where the tempo is shown.
        QCOMPARE(r.text().contains(QLatin1String("data-tempo=\"120\" data-beats=\"4\"")), on[3]);
    }
}

// Each row holds a raw table, an IPv4 address and the expected result: uppercase hex without
// separators, or empty when no complete entry matches.
void TstStageView::neighbourTable_tellsTheDevice_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("ipv4");
    QTest::addColumn<QString>("address");
    QFile f(Fixtures + QStringLiteral("/stage/arp"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray fixture = f.readAll();
    QTest::newRow("colons, lower case") << fixture << "127.0.0.1" << "AABBCCDDEEFF";
    QTest::newRow("hyphens") << fixture << "127.0.0.2" << "112233445566";
    QTest::newRow("an incomplete entry") << fixture << "127.0.0.3" << "";
    QTest::newRow("not in the table") << fixture << "127.0.0.9" << "";
    QTest::newRow("a prefix of another address") << fixture << "127.0.0.4" << "";
    QTest::newRow("the heading alone") << fixture.left(fixture.indexOf('\n') + 1) << "127.0.0.1" << "";
}

void TstStageView::neighbourTable_tellsTheDevice()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, ipv4);
    QFETCH(QString, address);
    // The parser is called directly, without going through the server.
    QCOMPARE(NeighbourTable::addressIn(table, ipv4), address);
}

void TstStageView::memberWithoutAMatch_picksFromTheBand_andTheBrowserRemembers()
{
    // The two devices get different switches: device 1 shows code and tempo, device 2 shows singer
    // and key. The classes on a page therefore reveal whose switches were used.
    setSwitches(1, {true, true, false, true, false, false, false});
    setSwitches(2, {false, true, true, false, false, true, false});
    // 127.0.0.2 is device XY9 of Nagy Béla: his own fields.
    Reply r = http(m_server->httpPort(), Playlist.toLatin1(), {}, "GET", QStringLiteral("127.0.0.2"));
    QCOMPARE(r.status, 200);
    QVERIFY(r.text().contains(QStringLiteral("For Nagy Béla <span class=\"device\">(XY9)</span>")));
    QVERIFY(r.text().contains(QLatin1String("class=\"f f-singer\"")));
    // f-code is switched on only for device 1, so its absence proves device 2's switches were
    // applied.
    QVERIFY(!r.text().contains(QLatin1String("class=\"f f-code\"")));

    // 127.0.0.3 has no complete entry: the band's members to pick from.
    r = http(m_server->httpPort(), Playlist.toLatin1(), {}, "GET", QStringLiteral("127.0.0.3"));
    QCOMPARE(r.status, 200);
    // With no member known, the page lists no playlist entries. It offers one link per band
    // member, each with a member query.
    QVERIFY(!r.text().contains(QLatin1String("<ol class=\"entries\">")));
    QVERIFY(r.text().contains(QStringLiteral("<a href=\"/band/1/playlist/1?member=1\">Kiss Anna</a>")));
    QVERIFY(r.text().contains(QStringLiteral("<a href=\"/band/1/playlist/1?member=2\">Nagy Béla</a>")));

    // The pick: Kiss Anna's page, and the browser is told to remember it.
    r = http(m_server->httpPort(), (Playlist + QStringLiteral("?member=1")).toLatin1(), {}, "GET", QStringLiteral("127.0.0.3"));
    QVERIFY(r.text().contains(QStringLiteral("For Kiss Anna")));
    QVERIFY(r.text().contains(QLatin1String("class=\"f f-code\"")));
    const QByteArray cookie = r.header("Set-Cookie");
    // The cookie must begin with the pair member1=1, with the attributes after the semicolon.
    QVERIFY2(cookie.startsWith("member1=1;"), cookie.constData());
    QVERIFY(cookie.contains("HttpOnly"));
    // Remembered: the next page needs no pick.
    r = http(m_server->httpPort(), Playlist.toLatin1(), {"Cookie: " + cookie.left(cookie.indexOf(';'))}, "GET",
             QStringLiteral("127.0.0.3"));
    QVERIFY(r.text().contains(QStringLiteral("For Kiss Anna")));
    // A member of no band of the playlist's, or not a number, is no pick.
    for (const char *member : {"?member=-1", "?member=99", "?member=1x"}) {
        r = http(m_server->httpPort(), Playlist.toLatin1() + member, {}, "GET", QStringLiteral("127.0.0.3"));
        QVERIFY2(r.text().contains(QStringLiteral("Who are you?")), member);
        QVERIFY(r.header("Set-Cookie").isEmpty());
    }
}

void TstStageView::textFromTheDatabase_isEscaped()
{
    // The text covers tags, double and single quotes and an ampersand, each of which must be
    // escaped.
    const QString hostile = QStringLiteral("<script>alert(\"x\")</script>'&");
    const QString shown = QStringLiteral("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&#39;&amp;");
    exec(*m_db, QStringLiteral("update bands set name=? where id=1"), {hostile});
    exec(*m_db, QStringLiteral("update songs set title=? where id=2"), {hostile});
    exec(*m_db, QStringLiteral("update programme set location=? where id=1"), {hostile});
    exec(*m_db, QStringLiteral("update repcfg set title=? where id=3"), {hostile});
    exec(*m_db, QStringLiteral("update members set nname=? where id=1"), {hostile}); // song 1's singer
    // All switches are on, so the singer name and every other field reach the page.
    setSwitches(1, QList<bool>(7, true));
    // Together these cover the start page, the band page, the playlist page and both song pages.
    for (const char *page : {"/", "/band/1", "/band/1/playlist/1", "/band/1/playlist/1/song/0", "/band/1/playlist/1/song/2"}) {
        const Reply r = http(m_server->httpPort(), page);
        QCOMPARE(r.status, 200);
        // The song page of entry 0 must carry the escaped text at least twice, every other page at
        // least once.
        QVERIFY2(r.text().count(shown) >= (QByteArray(page).contains("song/0") ? 2 : 1), page);
        QVERIFY2(!r.text().contains(QLatin1String("<script>alert")), page);
        QCOMPARE(r.text().count(QLatin1String("<script")), 1); // the page's own script alone
    }
    // Puts back the values that later slots check, for example the location Budapest in the
    // language test's date line.
    exec(*m_db, QStringLiteral("update bands set name='Alpha' where id=1"));
    exec(*m_db, QStringLiteral("update songs set title='TRUE' where id=2"));
    exec(*m_db, QStringLiteral("update programme set location='Budapest' where id=1"));
    exec(*m_db, QStringLiteral("update repcfg set title='Acoustic' where id=3"));
    exec(*m_db, QStringLiteral("update members set nname='Anni' where id=1"));
}

void TstStageView::onlyGetAndHead_otherMethodsAre405_andNothingChanges_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("POST") << QByteArray("POST");
    QTest::newRow("PUT") << QByteArray("PUT");
    QTest::newRow("DELETE") << QByteArray("DELETE");
    QTest::newRow("PATCH") << QByteArray("PATCH");
}

void TstStageView::onlyGetAndHead_otherMethodsAre405_andNothingChanges()
{
    QFETCH(QByteArray, method);
    // The full database document is rebuilt after the request. Equal text proves the refused
    // request wrote nothing.
    const QString before = buildFullDbDocument(*m_db).text;
    // The query picks member 1 and a form body is sent. The answer must still be a refusal that
    // sets no cookie, and Accept-Language hu makes it Hungarian.
    const Reply r = http(m_server->httpPort(), Playlist.toLatin1() + "?member=1",
                         {"Accept-Language: hu", "Content-Type: application/x-www-form-urlencoded"}, method,
                         QStringLiteral("127.0.0.1"), "title=x");
    QCOMPARE(r.status, 405);
    QCOMPARE(r.header("Allow"), QByteArray("GET, HEAD"));
    QVERIFY(r.text().contains(QStringLiteral("Ez az oldal csak megtekinthető.")));
    QVERIFY(r.header("Set-Cookie").isEmpty());
    QCOMPARE(buildFullDbDocument(*m_db).text, before);

    // HEAD: a GET's headers without its body.
    const Reply get = http(m_server->httpPort(), Playlist.toLatin1());
    const Reply head = http(m_server->httpPort(), Playlist.toLatin1(), {}, "HEAD");
    QCOMPARE(head.status, 200);
    QVERIFY(head.body.isEmpty());
    // HEAD must announce the same length as the body the matching GET actually returned.
    QCOMPARE(head.header("Content-Length"), QByteArray::number(get.body.size()));
    // The security headers, on every answer.
    for (const Reply &any : {r, get, head}) {
        QVERIFY(any.header("Content-Security-Policy").contains("script-src 'self'"));
        QVERIFY(!any.header("Content-Security-Policy").contains("unsafe-inline"));
        QCOMPARE(any.header("X-Content-Type-Options"), QByteArray("nosniff"));
    }
}

// Each row gives a target, extra headers and the expected status. The row with 20 KiB of headers
// expects -1 rather than any HTTP status code.
void TstStageView::wrongAddressesAndOversizedRequests_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QList<QByteArray>>("headers");
    QTest::addColumn<int>("status");
    QTest::newRow("a file of the system") << QByteArray("/etc/passwd") << QList<QByteArray>() << 404;
    // The same climb out of the static folder is tried plainly and with percent-encoded dots. Both
    // must be refused like any unknown page.
    QTest::newRow("out of the static folder") << QByteArray("/static/../quorvel.ini") << QList<QByteArray>() << 404;
    QTest::newRow("escaped dots") << QByteArray("/static/%2e%2e/quorvel.db") << QList<QByteArray>() << 404;
    QTest::newRow("the static folder itself") << QByteArray("/static/") << QList<QByteArray>() << 404;
    QTest::newRow("a band that does not exist") << QByteArray("/band/99") << QList<QByteArray>() << 404;
    QTest::newRow("another band's playlist") << QByteArray("/band/1/playlist/2") << QList<QByteArray>() << 404;
    QTest::newRow("a break's page") << QByteArray("/band/1/playlist/1/song/1") << QList<QByteArray>() << 404;
    QTest::newRow("past the last entry") << QByteArray("/band/1/playlist/1/song/3") << QList<QByteArray>() << 404;
    // "1e2" must not be read as a number such as 100.
    QTest::newRow("not a number") << QByteArray("/band/1e2") << QList<QByteArray>() << 404;
    QTest::newRow("the script") << QByteArray("/static/stage.js") << QList<QByteArray>() << 200;
    QTest::newRow("headers of 20 KiB") << QByteArray("/") << QList<QByteArray>{"X-Pad: " + QByteArray(20 * 1024, 'a')} << -1;
}

void TstStageView::wrongAddressesAndOversizedRequests()
{
    QFETCH(QByteArray, target);
    QFETCH(QList<QByteArray>, headers);
    QFETCH(int, status);
    const Reply r = http(m_server->httpPort(), target, headers);
    QCOMPARE(r.status, status);
    if (status == 404) {
        // A plain page: no path, no file name, no trace.
        QVERIFY(r.text().contains(QStringLiteral("This page does not exist.")));
        QVERIFY(!r.text().contains(m_home->path()));
        QVERIFY(!r.text().contains(QLatin1String("quorvel.")));
    }
    // The only 200 row is the page script, which must be served with a JavaScript content type.
    if (status == 200)
        QCOMPARE(r.header("Content-Type"), QByteArray("text/javascript; charset=utf-8"));
}

void TstStageView::language_followsTheBrowser_andTheSwitch_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QList<QByteArray>>("headers");
    // The band page heading, Listák or Playlists, shows which language was chosen.
    QTest::addColumn<QString>("heading");
    // The expected start of Set-Cookie. An empty value accepts any header or none at all, because
    // every byte array starts with an empty one.
    QTest::addColumn<QByteArray>("cookie");
    QTest::newRow("no preference") << QByteArray() << QList<QByteArray>() << "Playlists" << QByteArray();
    QTest::newRow("Hungarian first") << QByteArray() << QList<QByteArray>{"Accept-Language: hu-HU,hu;q=0.9,en;q=0.8"}
                                     << "Listák" << QByteArray();
    // de has weight 1 but gives no supported language. en at 0.7 then beats hu at 0.5, so English
    // is used.
    QTest::newRow("English weighs more") << QByteArray() << QList<QByteArray>{"Accept-Language: de, hu;q=0.5, en;q=0.7"}
                                         << "Playlists" << QByteArray();
    // The query switch overrides the browser's English and is remembered in a lang=hu cookie.
    QTest::newRow("the switch") << QByteArray("?lang=hu") << QList<QByteArray>{"Accept-Language: en"} << "Listák"
                                << QByteArray("lang=hu;");
    // The remembered cookie alone wins over Accept-Language en, and no new cookie is required.
    QTest::newRow("the switch remembered") << QByteArray() << QList<QByteArray>{"Accept-Language: en", "Cookie: lang=hu"}
                                           << "Listák" << QByteArray();
}

void TstStageView::language_followsTheBrowser_andTheSwitch()
{
    QFETCH(QByteArray, query);
    QFETCH(QList<QByteArray>, headers);
    QFETCH(QString, heading);
    QFETCH(QByteArray, cookie);
    const Reply r = http(m_server->httpPort(), "/band/1" + query, headers);
    QCOMPARE(r.status, 200);
    QVERIFY(r.text().contains(QStringLiteral("<h2>%1</h2>").arg(heading)));
    QVERIFY(r.header("Set-Cookie").startsWith(cookie));
    // The playlist's date in the language's own format.
    QVERIFY2(r.text().contains(heading == QStringLiteral("Listák") ? QStringLiteral("Gala (2015.03.07. 20:00) Budapest")
                                                                    : QStringLiteral("Gala (03/07/2015 20:00) Budapest")), qPrintable(r.text().section(QLatin1String("<main>"), 1)));
}

void TstStageView::newExport_changesTheVersionAnOpenPageHolds()
{
    // The version an open page holds must equal what /version answers, since the page compares
    // against the address it polls.
    const Reply open = http(m_server->httpPort(), Playlist.toLatin1());
    const QString version = versionOf(open);
    QVERIFY(!version.isEmpty());
    QCOMPARE(http(m_server->httpPort(), "/version").text(), version);

    // The leader exports a copy in which song 1 has another title.
    TestHome editor;
    {
        // db is destroyed at the end of this block, before the control program works on the
        // editor's home.
        auto db = editor.openDb();
        ExchangeFixture::populate(*db);
        exec(*db, QStringLiteral("update songs set title='Song one, new' where id=1"));
    }
    // The control program exports the editor's home to the running server's link port on
    // 127.0.0.1.
    const ProgramRun exported = runProgram(Ctl, {QStringLiteral("--home"), editor.path(), QStringLiteral("server-export"),
                                                 QStringLiteral("127.0.0.1"), QString::number(m_server->linkPort())});
    QVERIFY2(exported.exitCode == 0, exported.err.constData());
    // What the page polls changes, and the page it reloads shows the new copy.
    QString now;
    // Asks /version again and again for up to 10 seconds, keeping each answer in now, until it
    // differs from the old version.
    QVERIFY(QTest::qWaitFor([&] { return (now = http(m_server->httpPort(), "/version").text()) != version; }, 10000));
    QCOMPARE(now.size(), 40);
    const Reply reloaded = http(m_server->httpPort(), Playlist.toLatin1());
    QCOMPARE(versionOf(reloaded), now);
    QVERIFY(reloaded.text().contains(QLatin1String("<span class=\"f-title\">Song one, new</span>")));
}

void TstStageView::headlessBrowser_runsThePageScript()
{
    // Device 1 shows title, tempo and measure, with the code field off.
    setSwitches(1, {false, true, false, true, true, false, false});
    // The browser keeps its profile (and the member's mark) from one page to the next.
    HeadlessBrowser browser;
    // Builds the full address from the server's HTTP port and a path, and returns what the
    // browser's dom() gives for it.
    const auto load = [&](const QString &page) {
        return browser.dom(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->httpPort()).arg(page));
    };

    // The song page of entry 0 marks it as the one being played ...
    const QString song = load(Playlist + QStringLiteral("/song/0"));
    QVERIFY2(song.contains(QLatin1String("<section class=\"songhead\" data-tempo=\"120\" data-beats=\"4\"")),
             qPrintable(song.left(600)));
    // ... and the playlist page shows the mark, with the pulse at that entry's tempo.
    const QString dom = load(Playlist);
    QVERIFY2(dom.contains(QLatin1String("<ol class=\"entries\">")), qPrintable(dom.left(600)));
    // The script ran: it polled the copy's version (allowed by the page's policy) and found the server there.
    QVERIFY2(dom.contains(QLatin1String("<html lang=\"en\" class=\"dark\" data-live=\"1\">")), qPrintable(dom.left(400)));
    // The status box stays empty and hidden while the server answers.
    QVERIFY(dom.contains(QLatin1String("<div id=\"status\" class=\"status\" hidden=\"\"></div>")));
    QVERIFY(dom.contains(QLatin1String("<li class=\"entry current\" data-n=\"0\" data-tempo=\"120\" data-beats=\"4\">")));
    // Exactly one entry may be marked current.
    QCOMPARE(dom.count(QLatin1String("entry current")), 1);
    // The pulse element may carry further lowercase class words besides pulse.
    QVERIFY2(QRegularExpression(QStringLiteral("<span id=\"pulse\" class=\"pulse[a-z ]*\"></span>")).match(dom).hasMatch(),
             qPrintable(dom.section(QLatin1String("<header"), 1).left(400)));
    QVERIFY(dom.contains(QLatin1String("<span class=\"f f-tempo\" title=\"Tempo\">120</span>")));
    // The code switch is off for device 1, so no code field may appear anywhere in the page.
    QVERIFY(!dom.contains(QLatin1String("f-code")));
}

QTEST_GUILESS_MAIN(TstStageView)
#include "tst_stageview.moc"
