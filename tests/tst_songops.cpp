// SPDX-License-Identifier: MIT
// Song and artist operations of the catalogue, on a real database.
#include "catalogue/ArtistOps.h"
#include "catalogue/SongOps.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"
#include "testsupport/TestHome.h"

#include <QtTest>

namespace {

// A failing statement makes QVERIFY2 mark the test failed and report the error with its SQL. It
// returns from this helper only, so the caller goes on running.
void exec(TDBMaint &db, const QStringList &statements)
{
    for (const QString &sql : statements) {
        const Result r = db.ExecSql(sql);
        QVERIFY2(r.ok(), qPrintable(r.error + QStringLiteral(": ") + sql));
    }
}

// Two artists, three songs; song 7 is in band 0's repertoire, its base
// configuration, a playlist and a profile.
void fillCatalogue(TDBMaint &db)
{
    // Artist 'Nobody' has no songs; the removal tests rely on that.
    exec(db, {
        "insert into artists (id, name) values (1, 'Alpha'), (2, 'Beta'), (3, 'Nobody')",
        "insert into songs values (7, 'Seven', 1, 'http://7', '', '00:03:10')",
        "insert into songs values (8, 'Eight', 1, '', '', '00:02:00')",
        "insert into songs values (9, 'Nine', 2, '', '', '00:04:00')",
        "insert into bands values (0, 'Band')",
        "insert into repertoire values (0, 7, 0, 1)",
        "insert into repcfg values (0, 0, 'base', 0)",
        "insert into songcfg values (0, 7, -1, 120, 0, 1, 'info')",
        "insert into lists values (7, 1, 1, '1')",
        "insert into lists values (9, 1, 2, '2')",
        "insert into songprofile values (7, 1)",
        "insert into songprofile values (9, 1)",
    });
}

// Every row of the tables a song code lives in, as one text.
QString snapshot(TDBMaint &db)
{
    QString out;
    for (const char *sql : {"select id||title||artist_id||ifnull(link,'')||duration from songs order by id",
                            "select band_id||'/'||song_id from repertoire order by 1",
                            "select repcfg_id||'/'||song_id from songcfg order by 1",
                            "select prog_id||'/'||song_id from lists order by 1",
                            "select profile_id||'/'||song_id from songprofile order by 1",
                            "select id||name from artists order by id"}) {
        Statement q(db, QString::fromLatin1(sql));
        Statement::Step step;
        while ((step = q.step()) == Statement::Row)
            out += q.columnValue(0).toString() + QLatin1Char(';');
        if (step == Statement::Error)
            return q.error();
        out += QLatin1Char('|');
    }
    return out;
}

// Builds an input with no link set and a default duration of "04:30".
SongInput song(int code, const QString &title, int artist, const QString &duration = QStringLiteral("04:30"))
{
    SongInput s;
    s.code = code;
    s.title = title;
    s.artistId = artist;
    s.duration = duration;
    return s;
}

} // namespace

class TstSongOps : public QObject
{
    Q_OBJECT
private slots:
    // Checks that text is stored exactly as given. The trailing blank in the title and the
    // apostrophes in the link stay as they are. Only the duration changes, from "99:59" to
    // "00:99:59".
    void addSong_storesAsTyped_durationPrefixed()
    {
        TestHome home;
        auto db = home.openDb();
        fillCatalogue(*db);
        SongInput s = song(105, QStringLiteral("New One "), 2, QStringLiteral("99:59"));
        s.link = QStringLiteral("https://example.org/x?a='1'");
        QVERIFY(SongOps::addSong(*db, s).ok());
        QCOMPARE(db->FirstRowText("select title||'|'||artist_id||'|'||link||'|'||duration from songs where id=105").value,
                 QStringLiteral("New One |2|https://example.org/x?a='1'|00:99:59"));
    }

    // A duplicate is the same title, after trimming outer blanks, by the same artist. The same
    // title by another artist is a new song.
    void addSong_sameTitleAndArtist_refusedWithoutInsert_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("artist");
        QTest::addColumn<bool>("inserted");
        QTest::newRow("same title, same artist") << "Seven" << 1 << false;
        QTest::newRow("outer blanks ignored") << "  Seven " << 1 << false;
        QTest::newRow("same title, other artist") << "Seven" << 2 << true;
        QTest::newRow("other title") << "Seventh" << 1 << true;
    }

    void addSong_sameTitleAndArtist_refusedWithoutInsert()
    {
        QFETCH(QString, title);
        QFETCH(int, artist);
        QFETCH(bool, inserted);
        TestHome home;
        auto db = home.openDb();
        fillCatalogue(*db);
        const Result r = SongOps::addSong(*db, song(50, title, artist));
        QCOMPARE(r.ok(), inserted);
        // A duplicate is reported as Refused rather than Failed, and no row for code 50 is
        // written.
        QCOMPARE(r.outcome, inserted ? Result::Done : Result::Refused);
        QCOMPARE(db->RecordCount("select id from songs where id=50").value, inserted ? 1 : 0);
    }

    void hostileTexts_storedAndFoundLiterally_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("double-quote injection") << R"(a" or "1"="1)";
        QTest::newRow("apostrophe") << "Rock'n Roll";
        QTest::newRow("quoted column name") << R"("name")";
        QTest::newRow("like wildcards") << "100%_done";
    }

    // Quotes and LIKE wildcards must be stored and found as plain text, and must match no other
    // rows.
    void hostileTexts_storedAndFoundLiterally()
    {
        QFETCH(QString, title);
        TestHome home;
        auto db = home.openDb();
        fillCatalogue(*db);
        QVERIFY(SongOps::addSong(*db, song(60, title, 2)).ok());
        QVERIFY(SongOps::addSong(*db, song(61, title + QStringLiteral(" 2"), 2)).ok());
        // This count is the catalogue's earlier rows plus the two just added, so no other song was
        // affected.
        QCOMPARE(db->RecordCount("select id from songs").value, 6); // nothing else touched
        QCOMPARE(db->FirstRowText("select title from songs where id=60").value, title);
        // findTitle returns the matching song's code as text.
        QCOMPARE(SongOps::findTitle(*db, title), QStringLiteral("60"));
        // The same title again is a duplicate, not a new row.
        QCOMPARE(SongOps::addSong(*db, song(62, title, 2)).outcome, Result::Refused);
        QVERIFY(SongOps::editSong(*db, 61, song(61, title + QStringLiteral("!"), 2)).ok());
        QCOMPARE(db->FirstRowText("select title from songs where id=61").value, title + QStringLiteral("!"));
        // Editing song 61 must leave other songs, such as 9, as they were.
        QCOMPARE(db->FirstRowText("select title from songs where id=9").value, QStringLiteral("Nine"));
    }

    // Matching ignores letter case, including for accented letters such as Á and á. "e" matches
    // Seven first, so 7 is returned, and song code 0 is never returned. "e_g" finds nothing, which
    // shows '_' is taken literally; as a wildcard it would have matched "Eig" in Eight.
    void findTitle_firstMatchIgnoringCase_breakNeverWins()
    {
        TestHome home;
        auto db = home.openDb();
        fillCatalogue(*db);
        exec(*db, {"insert into songs values (20, 'Álom Road', 2, '', '', '00:01:00')"});
        QCOMPARE(SongOps::findTitle(*db, QStringLiteral("EIG")), QStringLiteral("8"));
        QCOMPARE(SongOps::findTitle(*db, QStringLiteral("álom")), QStringLiteral("20"));
        QCOMPARE(SongOps::findTitle(*db, QStringLiteral("e")), QStringLiteral("7")); // not the break, code 0
        QCOMPARE(SongOps::findTitle(*db, QStringLiteral("e_g")), QString());
        QCOMPARE(SongOps::findTitle(*db, QStringLiteral("zzz")), QString());
    }

    // Changing code 7 to 70 must move the song row and its rows in repertoire, songcfg, lists and
    // songprofile. The new input has no link, so the link is stored empty, as "Seventy2|" shows.
    void editSong_codeChange_movesEveryRow()
    {
        TestHome home;
        auto db = home.openDb();
        fillCatalogue(*db);
        SongInput s = song(70, QStringLiteral("Seventy"), 2, QStringLiteral("05:05"));
        QVERIFY(SongOps::editSong(*db, 7, s).ok());
        QCOMPARE(db->RecordCount("select id from songs where id=7").value, 0);
        QCOMPARE(db->FirstRowText("select title||artist_id||link||'|'||duration from songs where id=70").value,
                 QStringLiteral("Seventy2|00:05:05"));
        for (const char *table : {"repertoire", "songcfg", "lists", "songprofile"}) {
            const QString t = QString::fromLatin1(table);
            QCOMPARE(db->RecordCount("select song_id from " + t + " where song_id=7").value, 0);
            QCOMPARE(db->RecordCount("select song_id from " + t + " where song_id=70").value, 1);
        }
        // The playlist row of the other song, 9, stays where it was.
        QCOMPARE(db->RecordCount("select song_id from lists where song_id=9").value, 1);
    }

    // An edit with identical values must leave every table byte for byte the same.
    void editSong_sameCode_rewritesOnlyTheSong()
    {
        TestHome home;
        auto db = home.openDb();
        fillCatalogue(*db);
        const QString before = snapshot(*db);
        QVERIFY(SongOps::editSong(*db, 8, song(8, QStringLiteral("Eight"), 1, QStringLiteral("02:00"))).ok());
        QCOMPARE(snapshot(*db), before);
        QVERIFY(SongOps::editSong(*db, 8, song(8, QStringLiteral("Acht"), 2, QStringLiteral("02:01"))).ok());
        // The expected text joins the title, artist id 2 and the prefixed duration "00:02:01".
        QCOMPARE(db->FirstRowText("select title||artist_id||duration from songs where id=8").value,
                 QStringLiteral("Acht200:02:01"));
    }

    // The trigger aborts any update of songprofile, so moving song 7 fails at that table. An
    // unchanged snapshot proves every change already made was rolled back, and InTransaction shows
    // the transaction was closed.
    void editSong_failureInTheMiddle_leavesEveryTableAsBefore()
    {
        TestHome home;
        auto db = home.openDb();
        fillCatalogue(*db);
        exec(*db, {"create trigger no_profile_move before update on songprofile "
                   "begin select raise(abort, 'profile rows are locked'); end"});
        const QString before = snapshot(*db);
        const Result r = SongOps::editSong(*db, 7, song(70, QStringLiteral("Seventy"), 2));
        QCOMPARE(r.outcome, Result::Failed);
        QVERIFY2(r.error.contains(QStringLiteral("profile rows are locked")), qPrintable(r.error));
        QCOMPARE(snapshot(*db), before);
        QVERIFY(!db->InTransaction());
        // The connection is usable afterwards.
        QVERIFY(SongOps::editSong(*db, 8, song(80, QStringLiteral("Eighty"), 1)).ok());
    }

    // Song 7 is in band 0's repertoire, so deleting it is refused and nothing changes. Song 9 is
    // only in a playlist and a profile, so deleting it succeeds.
    void deleteSong_refusedInRepertoire_allowedInPlaylistOrProfileOnly()
    {
        TestHome home;
        auto db = home.openDb();
        fillCatalogue(*db);
        const QString before = snapshot(*db);
        QCOMPARE(SongOps::deleteSong(*db, 7).outcome, Result::Refused);
        QCOMPARE(snapshot(*db), before);
        QVERIFY(SongOps::deleteSong(*db, 9).ok()); // in a playlist and a profile, no repertoire
        QCOMPARE(db->RecordCount("select id from songs where id=9").value, 0);
    }

    // Only songs 0 and 7 remain: the repertoire row for band -1 does not protect song 8. Alpha is
    // the only artist left, because Beta lost its one song (9) and Nobody had none.
    void deleteAll_keepsBreakAndRepertoireSongs_removesArtistsWithoutSongs()
    {
        TestHome home;
        auto db = home.openDb();
        fillCatalogue(*db);
        exec(*db, {"insert into repertoire values (-1, 8, 0, 1)"}); // band ids below 0 do not protect
        QVERIFY(SongOps::deleteAllOutsideRepertoire(*db).ok());
        QCOMPARE(db->FirstRowText("select group_concat(id) from (select id from songs order by id)").value,
                 QStringLiteral("0,7"));
        QCOMPARE(db->FirstRowText("select group_concat(name) from (select name from artists order by id)").value,
                 QStringLiteral("Alpha"));
    }

    // The optional third argument names a code to leave out of the count. Code 7 counts once, zero
    // times when 7 itself is left out, and still once when 8 is left out.
    void codeCount_excludesTheEditedSong()
    {
        TestHome home;
        auto db = home.openDb();
        fillCatalogue(*db);
        QCOMPARE(SongOps::codeCount(*db, 7), 1);
        QCOMPARE(SongOps::codeCount(*db, 7, 7), 0);
        QCOMPARE(SongOps::codeCount(*db, 7, 8), 1);
        QCOMPARE(SongOps::codeCount(*db, 105), 0);
    }

    // The first character of each blank-separated word is uppercased and the rest left as typed,
    // so "bC" becomes "BC". A word that starts with punctuation or a digit stays unchanged. "ß" is
    // not expanded, so the length stays the same.
    void capitalizeTitle_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("words") << "the long road" << "The Long Road";
        QTest::newRow("apostrophe inside a word") << "rock'n roll" << "Rock'n Roll";
        QTest::newRow("leading digit stays") << "3 little birds" << "3 Little Birds";
        QTest::newRow("accented letters") << "élet és álom" << "Élet És Álom";
        QTest::newRow("punctuation below A stays") << "(live) at \"home\"" << "(live) At \"home\"";
        QTest::newRow("double blank, rest untouched") << "a  bC dE" << "A  BC DE";
        QTest::newRow("sharp s keeps its length") << "ßtraße" << "ßtraße";
        QTest::newRow("empty") << "" << "";
    }

    void capitalizeTitle()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(SongOps::capitalizeTitle(typed), shown);
    }

    // The number after the colon is returned with no range check, so "03:60" gives 60. Text
    // without a colon gives -1.
    void durationSeconds_data()
    {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<int>("seconds");
        QTest::newRow("03:60") << "03:60" << 60;
        QTest::newRow("99:59") << "99:59" << 59;
        QTest::newRow("04:20") << "04:20" << 20;
        QTest::newRow("no colon") << "0420" << -1;
    }

    void durationSeconds()
    {
        QFETCH(QString, duration);
        QFETCH(int, seconds);
        QCOMPARE(SongOps::durationSeconds(duration), seconds);
    }

    // add hands back the new artist's id through its pointer, and names are stored literally.
    // Alpha (id 1) has songs, so removing it is refused. The new artist and Nobody have none, so
    // only Alpha and Beta remain.
    void artists_addRenameRemove_removeRefusedWhileUsed()
    {
        TestHome home;
        auto db = home.openDb();
        fillCatalogue(*db);
        int id = -1;
        QVERIFY(ArtistOps::add(*db, QStringLiteral(R"("name")"), &id).ok());
        QCOMPARE(db->FirstRowText("select name from artists where id=?", {id}).value, QStringLiteral(R"("name")"));
        QVERIFY(ArtistOps::rename(*db, id, QStringLiteral("O'Brien")).ok());
        QCOMPARE(ArtistOps::list(*db).first().caption, QStringLiteral("Alpha"));
        QCOMPARE(ArtistOps::list(*db).last().caption, QStringLiteral("O'Brien"));
        QCOMPARE(ArtistOps::remove(*db, 1).outcome, Result::Refused);
        QCOMPARE(db->RecordCount("select id from artists where id=1").value, 1);
        QVERIFY(ArtistOps::remove(*db, id).ok());
        QVERIFY(ArtistOps::remove(*db, 3).ok());
        QCOMPARE(db->RecordCount("select id from artists").value, 2);
    }

    // Artist names match regardless of letter case, and quote or injection text is only a name, so
    // it finds nothing. For tag 3 the band passed in, BandId(0), is left out of the check. Only
    // tag -1 has no message key.
    void nameLookup_eachTagChecksItsTable_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::newRow("configuration title: no check") << -1 << "Alpha" << 0;
        QTest::newRow("artist exists") << 0 << "Alpha" << 1;
        QTest::newRow("artist, other letter case") << 0 << "alpha" << 1;
        QTest::newRow("artist, injection is a name") << 0 << R"(x" or "1"="1)" << 0;
        QTest::newRow("artist, quoted column name") << 0 << R"("name")" << 0;
        QTest::newRow("song group") << 1 << "Slow" << 1;
        QTest::newRow("playlist title") << 2 << "Gig" << 1;
        QTest::newRow("band name of another band") << 3 << "Other" << 1;
        QTest::newRow("band's own name") << 3 << "Band" << 0;
    }

    void nameLookup_eachTagChecksItsTable()
    {
        QFETCH(int, tag);
        QFETCH(QString, name);
        QFETCH(int, count);
        TestHome home;
        auto db = home.openDb();
        fillCatalogue(*db);
        exec(*db, {"insert into songgroups values (1, 'Slow')", "insert into programname values (1, 'Gig')",
                   "insert into bands values (1, 'Other')"});
        QCOMPARE(NameLookup::count(*db, tag, name, BandId(0)), count);
        QCOMPARE(NameLookup::messageKey(tag).isEmpty(), tag == -1);
    }
};

// The tests use no widgets, so they run without a GUI application.
QTEST_GUILESS_MAIN(TstSongOps)
#include "tst_songops.moc"
