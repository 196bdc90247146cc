// SPDX-License-Identifier: MIT
// Playlist operations on a real database: the page's dataset and summary, the
// editor's lists, titles, and create / edit / delete as one transaction each.
#include "PlaylistsFixture.h"
#include "playlists/PlaylistOps.h"
#include "store/TDataset.h"
#include "testsupport/TestHome.h"

#include <QtTest>

using namespace PlaylistsFixture;

namespace {

// Parses the fixed "yyyy-MM-dd hh:mm:ss" pattern. Text that does not match gives an invalid
// QDateTime, so every literal below must follow the pattern exactly.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Builds the editor's input for one save. In songs, a 0 stands for a break, as the expected
// entries show: a 0 gets a position but an empty display number.
PlaylistOps::PlaylistInput input(int title, const char *when, const QString &location, const QList<int> &songs)
{
    PlaylistOps::PlaylistInput in;
    in.titleId = title;
    in.when = at(when);
    in.location = location;
    in.songIds = songs;
    return in;
}

// Keeps only the caption of each entry, in list order, so a whole list compares as one
// QStringList.
QStringList captions(const TDBList &list)
{
    QStringList out;
    for (const TDBObjlist &e : list)
        out << e.caption;
    return out;
}

// Triggers that refuse the third entry of any playlist, written new or over another.
const QStringList RefuseThirdEntry = {
    "create trigger refuse_third before insert on lists when new.number = 2 "
    "begin select raise(abort, 'third entry refused'); end",
    "create trigger refuse_third_update before update on lists when new.number = 2 "
    "begin select raise(abort, 'third entry refused'); end"};

} // namespace

// Each test opens its own TestHome database and fills it with the shared fixture. The fixture has
// titles 1 to 3 and playlists 0 to 2, so no test depends on another test's writes.
class TstPlaylistOps : public QObject
{
    Q_OBJECT
private slots:
    void create_numbersSongsOnly_breaksLeftEmpty_minuteKept();
    void create_sameMinuteOfTheBand_refused_data();
    void create_sameMinuteOfTheBand_refused();
    void edit_keepingItsOwnDate_saved_anotherPlaylistsMinute_refused();
    void remove_deletesEntries_andEveryUnusedTitle();
    void failedSave_leavesPlaylistExactlyAsItWas_data();
    void failedSave_leavesPlaylistExactlyAsItWas();
    void runningTime_data();
    void runningTime();
    void dataset_breaksShow_settingsOptional_entriesWithoutSettingsHidden();
    void select_marksOnlyThatPlaylistOfTheBand();
    void editorLists_repertoireEntriesAndImport();
    void titles_addRenameDelete_userTextLiteral();
    void firstTitleAndPlaylist_ofEmptyTables_getTheirRulesIds();
};

// "select max(id) from programname" plus one, and "select max(id)+1 from
// programme": an empty table's null maximum reads 0, so 1 and 0.
void TstPlaylistOps::firstTitleAndPlaylist_ofEmptyTables_getTheirRulesIds()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db));
    // All three tables are emptied, so both id rules start from an empty table.
    QVERIFY(db->ExecSql(QStringLiteral("delete from lists")).ok());
    QVERIFY(db->ExecSql(QStringLiteral("delete from programme")).ok());
    QVERIFY(db->ExecSql(QStringLiteral("delete from programname")).ok());
    int title = -1;
    QVERIFY(PlaylistOps::addTitle(*db, QStringLiteral("Prom"), &title).ok());
    QCOMPARE(title, 1);
    int playlist = -1;
    const Result r = PlaylistOps::create(*db, BandId(0), input(title, "2026-06-01 21:15:00", QStringLiteral("Hall"), {7}), &playlist);
    QVERIFY2(r.ok(), qPrintable(r.error));
    // On the same empty tables the two rules differ: the title starts at 1 and the playlist at 0.
    QCOMPARE(playlist, 0);
    // The new playlist 0 points at the title 1 just added.
    QCOMPARE(rows(*db, QStringLiteral("select id, progname_id from programme")), QStringLiteral("0|1;"));
    QVERIFY(PlaylistOps::addTitle(*db, QStringLiteral("Ball"), &title).ok());
    // With title 1 present, the rule gives max(1) + 1 = 2.
    QCOMPARE(title, 2);
}

void TstPlaylistOps::create_numbersSongsOnly_breaksLeftEmpty_minuteKept()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db));
    int id = -1;
    // Quotes that would change an SQL statement if pasted into it. The stored row must hold them
    // verbatim.
    const QString hostile = QStringLiteral(R"(a" or "1"="1)");
    const Result r =
        PlaylistOps::create(*db, BandId(0), input(2, "2026-06-01 21:15:42", hostile, {0, 7, 10, 0, 8, 0}), &id);
    QVERIFY2(r.ok(), qPrintable(r.error));
    // The fixture's highest playlist id is 2, so the new one gets 3.
    QCOMPARE(id, 3);
    // Each entry reads song|position|display number. Songs 7, 10 and 8 are numbered 1., 2. and 3.
    // in order, and all three breaks keep a position but no number.
    QCOMPARE(entries(*db, 3), QStringLiteral("0|0|;7|1|1.;10|2|2.;0|3|;8|4|3.;0|5|;"));
    // The 42 seconds are dropped and the minute is stored as 21:15:00. After the id come band 0
    // and title 2.
    QCOMPARE(rows(*db, QStringLiteral("select * from programme where id=3")),
             QStringLiteral("3|0|2|2026-06-01 21:15:00|%1|0|0;").arg(hostile));
    // Numbering ignores the ids and counts only non-zero entries: {12, 40, 0, 7} gives 1., 2., an
    // empty text, then 3.
    QCOMPARE(PlaylistOps::displayNumbers({12, 40, 0, 7}), (QStringList{"1.", "2.", "", "3."}));
}

// Each row is a band, a time and whether create must refuse it. The fixture's band 0 playlists are
// at 2026-03-14 20:30 and 2026-01-10 18:00.
void TstPlaylistOps::create_sameMinuteOfTheBand_refused_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same minute, other seconds") << "0" << "2026-03-14 20:30:59" << true;
    QTest::newRow("the next minute") << "0" << "2026-03-14 20:31:00" << false;
    // Band 1 may use band 0's Wedding minute, because the duplicate check stays within one band.
    QTest::newRow("another band's minute") << "1" << "2026-01-10 18:00:00" << false;
    QTest::newRow("its other playlist") << "0" << "2026-01-10 18:00:00" << true;
}

void TstPlaylistOps::create_sameMinuteOfTheBand_refused()
{
    QFETCH(QString, band);
    QFETCH(QString, when);
    QFETCH(bool, refused);
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db));
    // A snapshot of the playlist tables, taken to prove that a refusal writes nothing.
    const QString before = playlistTables(*db);
    const Result r =
        PlaylistOps::create(*db, BandId::fromVariant(band), input(1, qPrintable(when), QStringLiteral("X"), {7}));
    // A duplicate minute is Refused. That outcome is kept apart from Failed, which the
    // engine-error test expects.
    QCOMPARE(r.outcome, refused ? Result::Refused : Result::Done);
    if (refused)
        QCOMPARE(playlistTables(*db), before);
    else
        QCOMPARE(db->RecordCount(QStringLiteral("select id from programme")).value, 4);
}

void TstPlaylistOps::edit_keepingItsOwnDate_saved_anotherPlaylistsMinute_refused()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db));
    // Its own date and time is no duplicate.
    Result r = PlaylistOps::edit(*db, BandId(0), 0,
                                          input(2, "2026-03-14 20:30:00", QStringLiteral("Barn"), {8, 0, 7}));
    QVERIFY2(r.ok(), qPrintable(r.error));
    // The entries are rewritten from the new list. Song 8 now comes first and gets 1., the break
    // stays blank, and song 7 becomes 2.
    QCOMPARE(entries(*db, 0), QStringLiteral("8|0|1.;0|1|;7|2|2.;"));
    QCOMPARE(rows(*db, QStringLiteral("select progname_id, Locdate, location from programme where id=0")),
             QStringLiteral("2|2026-03-14 20:30:00|Barn;"));
    // The minute of its other playlist is refused, and nothing changes.
    const QString before = playlistTables(*db);
    // 18:00:30 falls in the minute of playlist 1, the band's other playlist, so the edit is
    // refused even though playlist 0 is the one being saved.
    r = PlaylistOps::edit(*db, BandId(0), 0, input(1, "2026-01-10 18:00:30", QStringLiteral("Y"), {10}));
    QCOMPARE(r.outcome, Result::Refused);
    QCOMPARE(playlistTables(*db), before);
}

void TstPlaylistOps::remove_deletesEntries_andEveryUnusedTitle()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db));
    // Deletes playlist 1 with its entries.
    QVERIFY(PlaylistOps::remove(*db, 1).ok());
    QCOMPARE(db->RecordCount(QStringLiteral("select * from programme where id=1")).value, 0);
    QCOMPARE(entries(*db, 1), QString());
    // "Wedding" lost its playlist, "Unused" never had one; "Gala" is still used.
    QCOMPARE(rows(*db, QStringLiteral("select id, name from programname order by id")), QStringLiteral("1|Gala;"));
    // Playlist 0's four entries are untouched by the removal.
    QCOMPARE(entries(*db, 0), QStringLiteral("7|0|1.;0|1|;8|2|2.;12|3|3.;"));
}

// The same failing save is run once through create and once through edit.
void TstPlaylistOps::failedSave_leavesPlaylistExactlyAsItWas_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("create") << false;
    QTest::newRow("edit") << true;
}

void TstPlaylistOps::failedSave_leavesPlaylistExactlyAsItWas()
{
    QFETCH(bool, editing);
    TestHome home;
    auto db = home.openDb();
    // The triggers refuse any entry with number 2, whether inserted or updated.
    QVERIFY(fill(*db, RefuseThirdEntry));
    const QString before = playlistTables(*db);
    // The third entry is song 11, so the save aborts after two entries have already been written.
    const PlaylistOps::PlaylistInput in = input(2, "2026-07-01 10:00:00", QStringLiteral("Z"), {10, 0, 11, 7});
    const Result r = editing ? PlaylistOps::edit(*db, BandId(0), 0, in)
                                      : PlaylistOps::create(*db, BandId(0), in);
    // An engine error comes back as Failed, and error carries the trigger's message.
    QCOMPARE(r.outcome, Result::Failed);
    QVERIFY2(r.error.contains(QStringLiteral("third entry refused")), qPrintable(r.error));
    // Even the two entries written before the abort are gone, because the whole save is undone.
    QCOMPARE(playlistTables(*db), before);
    // No transaction is left open after the failure.
    QVERIFY(!db->InTransaction());
}

// Each row gives the page's "mm:ss" texts with the expected unpadded h:m sum and the texts
// reported as unreadable. It also gives the stored "hh:mm:ss" texts with the expected padded h:mm
// sum.
void TstPlaylistOps::runningTime_data()
{
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QStringList>("unreadable");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("padded");
    // 3:30 + 4:45 = 8:15, so the sum shows 0 hours and 8 minutes. Seconds below a full minute are
    // not shown.
    QTest::newRow("3:30 and 4:45") << QStringList{"03:30", "04:45"} << "0:8" << QStringList{}
                                   << QStringList{"00:03:30", "00:04:45"} << "0:08";
    QTest::newRow("61 minutes") << QStringList{"30:00", "31:00"} << "1:1" << QStringList{}
                                << QStringList{"00:30:00", "00:31:00"} << "1:01";
    // 24 × 30 minutes = 720 minutes, which is 12:0, or 12:00 padded.
    QTest::newRow("twelve hours") << QStringList(24, "30:00") << "12:0" << QStringList{}
                                  << QStringList(24, "00:30:00") << "12:00";
    QTest::newRow("breaks and songs without a length add nothing")
        << QStringList{"", "00:00", "02:00"} << "0:2" << QStringList{} << QStringList{"", "00:02:00"} << "0:02";
    // The minutes of a text whose seconds do not convert still count on the page.
    QTest::newRow("unreadable") << QStringList{"05:xx", "ab:10", "01:00"} << "0:6" << QStringList{"05:xx", "ab:10"}
                                << QStringList{"00:05:xx", "00:01:00"} << "0:01";
}

void TstPlaylistOps::runningTime()
{
    QFETCH(QStringList, page);
    QFETCH(QString, plain);
    QFETCH(QStringList, unreadable);
    QFETCH(QStringList, stored);
    QFETCH(QString, padded);
    // sumDurations works on the page's texts and sumStoredDurations on the stored texts; each is
    // checked in its own format.
    const PlaylistOps::RunningTime p = PlaylistOps::sumDurations(page);
    QCOMPARE(p.plain(), plain);
    QCOMPARE(p.unreadable, unreadable);
    QCOMPARE(PlaylistOps::sumStoredDurations(stored).padded(), padded);
}

void TstPlaylistOps::dataset_breaksShow_settingsOptional_entriesWithoutSettingsHidden()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db));
    TDataset d(*db);
    d.setSql(PlaylistOps::datasetSql());
    // The parameters are band 0, playlist 0 and configuration "0".
    d.setParams(PlaylistOps::datasetParams(BandId(0), 0, QStringLiteral("0")));
    QVERIFY2(d.open(), qPrintable(d.lastError()));
    QStringList fields;
    // All 14 columns of the dataset are checked by name and in order, including the ones the grid
    // hides.
    for (int c = 0; c < 14; ++c)
        fields << d.fieldName(c);
    QCOMPARE(fields, (QStringList{"disp_number_", "title", "id", "singer_name", "key", "info", "duration", "Active",
                                  "number_", "Link", "member_id", "tempo", "measure", "groupname"}));
    QCOMPARE(d.recordCount(), 3); // Hidden has no settings in the configuration
    auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < 14; ++c)
            cells << d.value(r, c).toString();
        return cells.join(QLatin1Char('|'));
    };
    // A song row shows its display number, title, id, singer, key, info and duration, then Active,
    // position, link, member, tempo, measure and group.
    QCOMPARE(row(0), QStringLiteral("1.|Seven|7|Johnny|Eb|intro|03:30|1|0|http://seven.example|1|120|4/4|Rock"));
    // A break row reads BREAK with id 0, singer "-", duration 00:00, Active -1, member -1 and
    // tempo 0. Its number, key, info, link, measure and group stay empty.
    QCOMPARE(row(1), QStringLiteral("|BREAK|0|-|||00:00|-1|1||-1|0||"));
    // A song with no singer shows "-" and member -1.
    QCOMPARE(row(2), QStringLiteral("2.|Eight|8|-|||04:45|1|2||-1|96|3/4|Rock"));
    QCOMPARE(PlaylistOps::songCount(*db, 0), 3); // from the entries: Hidden counts, the break does not

    d.setParams(PlaylistOps::datasetParams(BandId(0), 1, QStringLiteral("0")));
    QVERIFY(d.reopen());
    // In playlist 1 the second row is Nine, with Active 0.
    QCOMPARE(row(1), QStringLiteral("2.|Nine|9|-|||02:00|0|1||-1|0||"));

    // Another configuration of the band: only what it has settings for.
    d.setParams(PlaylistOps::datasetParams(BandId(0), 0, QStringLiteral("2")));
    QVERIFY(d.reopen());
    QCOMPARE(d.recordCount(), 2);
    QCOMPARE(row(0), QStringLiteral("1.|Seven|7|-|A|unplugged|03:30|1|0|http://seven.example|-1|100|6/8|Rock"));
}

void TstPlaylistOps::select_marksOnlyThatPlaylistOfTheBand()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db));
    // Selects playlist 1 for band 0.
    QVERIFY(PlaylistOps::select(*db, BandId(0), 1).ok());
    // Playlist 0 is cleared and 1 is set, while playlist 2 keeps its 1.
    QCOMPARE(rows(*db, QStringLiteral("select id, selected from programme order by id")),
             QStringLiteral("0|0;1|1;2|1;"));
}

void TstPlaylistOps::editorLists_repertoireEntriesAndImport()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db));
    const QString band = QStringLiteral("0");
    // Captions are "Title (id)", sorted by title.
    QCOMPARE(captions(PlaylistOps::repertoireForNew(*db, BandId::fromVariant(band))),
             (QStringList{"Apple (10)", "Eight (8)", "Hidden (12)", "Seven (7)", "Zulu (11)"}));
    // extra holds the stored "hh:mm:ss" duration of the song.
    QCOMPARE(PlaylistOps::repertoireForNew(*db, BandId::fromVariant(band)).at(1).extra, QStringLiteral("00:04:45"));
    // For playlist 0 only the songs it does not hold yet are offered: Apple and Zulu.
    QCOMPARE(captions(PlaylistOps::repertoireForEdit(*db, BandId::fromVariant(band), 0)), (QStringList{"Apple (10)", "Zulu (11)"}));
    const TDBList loaded = PlaylistOps::entries(*db, BandId::fromVariant(band), 0);
    // Loaded entries read "n. Title (id) " with a trailing space, and a break reads " BREAK ".
    QCOMPARE(captions(loaded),
             (QStringList{"1. Seven (7) ", " BREAK ", "2. Eight (8) ", "3. Hidden (12) "}));
    QCOMPARE(loaded.at(0).id.toInt(), 7);
    QCOMPARE(loaded.at(0).extra, QStringLiteral("00:03:30"));
    // The break's id is 0, matching the 0 that PlaylistInput uses for a break.
    QCOMPARE(loaded.at(1).id.toInt(), 0);

    // Import: active songs only, no breaks; the repertoire side keeps inactive songs.
    PlaylistOps::ImportLists lists = PlaylistOps::importFrom(*db, BandId::fromVariant(band), 0);
    QCOMPARE(captions(lists.entries), (QStringList{"1. Seven (7)", "2. Eight (8)", "3. Hidden (12)"}));
    QCOMPARE(captions(lists.repertoire), (QStringList{"Apple (10)", "Nine (9)", "Zulu (11)"}));
    lists = PlaylistOps::importFrom(*db, BandId::fromVariant(band), 1); // Eight and the inactive Nine
    QCOMPARE(captions(lists.entries), QStringList{"1. Eight (8)"});
    QCOMPARE(captions(lists.repertoire), (QStringList{"Apple (10)", "Hidden (12)", "Seven (7)", "Zulu (11)"}));
}

void TstPlaylistOps::titles_addRenameDelete_userTextLiteral()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db));
    const QString hostile = QStringLiteral(R"(Rock'n "Roll" or "1"="1)");
    int id = -1;
    QVERIFY(PlaylistOps::addTitle(*db, hostile, &id).ok());
    // The fixture's titles end at 3, so the new one is 4.
    QCOMPARE(id, 4);
    QCOMPARE(db->FirstRowText(QStringLiteral("select name from programname where id=4")).value, hostile);
    // "gala" is refused as a duplicate of "Gala", even though the case differs.
    QCOMPARE(PlaylistOps::addTitle(*db, QStringLiteral("gala")).outcome, Result::Refused);
    // With false the titles come in table order; with true they are sorted by name.
    QCOMPARE(captions(PlaylistOps::titles(*db, false)).last(), hostile); // table order: the new one last
    QVERIFY(PlaylistOps::renameTitle(*db, 4, QStringLiteral("Ball")).ok());
    QCOMPARE(captions(PlaylistOps::titles(*db, true)), (QStringList{"Ball", "Gala", "Unused", "Wedding"}));
    // Title 1 (Gala) is still used by a playlist.
    QCOMPARE(PlaylistOps::deleteTitle(*db, 1).outcome, Result::Refused); // in use
    // Title 3 (Unused) has no playlist and is deleted.
    QVERIFY(PlaylistOps::deleteTitle(*db, 3).ok());
    QCOMPARE(captions(PlaylistOps::titles(*db, true)), (QStringList{"Ball", "Gala", "Wedding"}));
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstPlaylistOps)
#include "tst_playlistops.moc"
