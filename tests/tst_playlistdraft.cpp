// SPDX-License-Identifier: MIT
// The playlist editor's draft without a window: its lists and captions, and a
// save that writes only what changed, proved on a real database by tracing
// every statement the engine runs and counting the rows it changes.
#include "PlaylistsFixture.h"
#include "base/texts/Texts.h"
#include "playlists/PlaylistDraft.h"
#include "playlists/SetLength.h"
#include "store/Statement.h"
#include "testsupport/TestHome.h"

#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

using namespace PlaylistsFixture;

namespace {

// Playlist 3 of band 0, "Wedding" at 2026-05-01 20:00 in "Park", 45 minutes
// aimed at: Seven, Eight, break, Apple, break, Hidden, Nine. Zulu is the one
// active song of the repertoire it does not hold.
const QStringList LongPlaylist = {
    "insert into programme values (3, 0, 2, '2026-05-01 20:00:00', 'Park', 0, 0)",
    "insert into lists values (7, 3, 0, '1.'), (8, 3, 1, '2.'), (0, 3, 2, ''), (10, 3, 3, '3.'), (0, 3, 4, ''), "
    "(12, 3, 5, '4.'), (9, 3, 6, '5.')",
    "insert into PlaylistTarget values (0, '2026-05-01 20:00', 45)",
};

// What the engine runs and changes while it lives: every statement (triggers'
// own steps left out) and the rows changed.
class Trace
{
public:
    explicit Trace(TDBMaint &db) : m_handle(Statement::handleOf(db)), m_before(sqlite3_total_changes64(m_handle))
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &Trace::record, this);
    }
    ~Trace() { stop(); }
    void stop()
    {
        if (m_running)
            sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
        m_running = false;
    }
    QStringList statements() const { return m_statements; }
    qint64 changes() const { return sqlite3_total_changes64(m_handle) - m_before; }
    // The writes, each as its verb and table: "update lists", "insert into playlisttarget", …
    QStringList writes() const
    {
        static const QRegularExpression verb(QStringLiteral("^\\s*(update \\w+|insert into \\w+|delete from \\w+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        QStringList out;
        for (const QString &s : m_statements) {
            const QRegularExpressionMatch m = verb.match(s);
            if (m.hasMatch())
                out << m.captured(1).toLower();
        }
        return out;
    }

private:
    static int record(unsigned, void *self, void *, void *sql)
    {
        const QString text = QString::fromUtf8(static_cast<const char *>(sql));
        if (!text.startsWith(QLatin1String("--")))
            static_cast<Trace *>(self)->m_statements << text;
        return 0;
    }

    sqlite3 *m_handle;
    qint64 m_before;
    bool m_running = true;
    QStringList m_statements;
};

// Playlist 3's rows by rowid: "rowid:song/number/disp".
QMap<qint64, QString> rowsById(TDBMaint &db)
{
    QMap<qint64, QString> out;
    Statement q(db, QStringLiteral("select rowid, song_id, number, disp_number from lists where prog_id=3"));
    while (q.step() == Statement::Row)
        out.insert(q.columnInt(0), QStringLiteral("%1/%2/%3").arg(q.columnValue(1).toString(),
                                                                 q.columnValue(2).toString(), q.columnValue(3).toString()));
    return out;
}

// The positions whose rows were written: rows changed, added or gone (by their old position).
QList<int> positionsWritten(const QMap<qint64, QString> &before, const QMap<qint64, QString> &after)
{
    QList<int> out;
    auto numberOf = [](const QString &row) { return row.section(QLatin1Char('/'), 1, 1).toInt(); };
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (before.value(it.key()) != it.value())
            out << numberOf(it.value());
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            out << numberOf(it.value());
    }
    std::sort(out.begin(), out.end());
    return out;
}

QStringList captions(const QList<PlaylistDraft::Entry> &list)
{
    QStringList out;
    for (const PlaylistDraft::Entry &e : list)
        out << e.caption;
    return out;
}

struct SaveCase
{
    const char *name;
    std::function<void(PlaylistDraft &)> edit;
    QList<int> positions;  // Lists rows written, by position
    QStringList writes;    // the write statements, in order
    qint64 changes;        // rows the engine changed
    const char *entries;   // playlist 3 afterwards
};

const char *const Unchanged = "7|0|1.;8|1|2.;0|2|;10|3|3.;0|4|;12|5|4.;9|6|5.;";

const QList<SaveCase> &saveCases()
{
    static const QStringList lists4(4, QStringLiteral("update lists"));
    static const QList<SaveCase> cases{
        {"unchanged", [](PlaylistDraft &) {}, {}, {}, 0, Unchanged},
        {"dragged up past three entries", [](PlaylistDraft &d) { d.drag(5, 2); }, {2, 3, 4, 5}, lists4, 4,
         "7|0|1.;8|1|2.;12|2|3.;0|3|;10|4|4.;0|5|;9|6|5.;"},
        {"one place down", [](PlaylistDraft &d) { d.moveDown(0); }, {0, 1}, {"update lists", "update lists"}, 2,
         "8|0|1.;7|1|2.;0|2|;10|3|3.;0|4|;12|5|4.;9|6|5.;"},
        {"up past a break", [](PlaylistDraft &d) { d.moveUp(3); }, {2, 3}, {"update lists", "update lists"}, 2,
         "7|0|1.;8|1|2.;10|2|3.;0|3|;0|4|;12|5|4.;9|6|5.;"},
        {"moved there and back", [](PlaylistDraft &d) { d.moveUp(3); d.moveDown(2); }, {}, {}, 0, Unchanged},
        {"song added", [](PlaylistDraft &d) { d.add(0); }, {7}, {"insert into lists"}, 1,
         "7|0|1.;8|1|2.;0|2|;10|3|3.;0|4|;12|5|4.;9|6|5.;11|7|6.;"},
        {"break added", [](PlaylistDraft &d) { d.addBreak(); }, {7}, {"insert into lists"}, 1,
         "7|0|1.;8|1|2.;0|2|;10|3|3.;0|4|;12|5|4.;9|6|5.;0|7|;"},
        {"removed from the middle", [](PlaylistDraft &d) { d.remove(1); }, {1, 2, 3, 4, 5, 6},
         QStringList(5, QStringLiteral("update lists")) << QStringLiteral("delete from lists"), 6,
         "7|0|1.;0|1|;10|2|2.;0|3|;12|4|3.;9|5|4.;"},
        {"last removed", [](PlaylistDraft &d) { d.remove(6); }, {6}, {"delete from lists"}, 1,
         "7|0|1.;8|1|2.;0|2|;10|3|3.;0|4|;12|5|4.;"},
        {"location", [](PlaylistDraft &d) { d.setLocation(QStringLiteral("Garden")); }, {}, {"update programme"}, 1,
         Unchanged},
        {"target", [](PlaylistDraft &d) { d.setTargetMinutes(90); }, {},
         {"delete from playlisttarget", "insert into playlisttarget"}, 2, Unchanged},
        // The target is kept by date and time: it goes along.
        {"another day", [](PlaylistDraft &d) { d.setWhen(QDateTime(QDate(2026, 5, 2), QTime(20, 0))); }, {},
         {"delete from playlisttarget", "update programme", "delete from playlisttarget", "insert into playlisttarget"},
         3, Unchanged},
    };
    return cases;
}

} // namespace

class TstPlaylistDraft : public QObject
{
    Q_OBJECT
private slots:
    void edits_numberSongsOnly_putBackInOrder_runningTime();
    void save_writesOnlyWhatChanged_inOneTransaction_data();
    void save_writesOnlyWhatChanged_inOneTransaction();
    void save_storedRowsTheEditorDoesNotShow_rewrittenAsEntries();
    void save_newPlaylist_created_thenStandsForIt();
    void save_engineFailure_rollsBackAll_draftKeptForAnotherTry();
};

void TstPlaylistDraft::edits_numberSongsOnly_putBackInOrder_runningTime()
{
    TestHome home;
    auto db = home.openDb();
    // A title in lower case sorts among the others, letter case ignored.
    QVERIFY(fill(*db, {"insert into songs values (13, 'banana', 1, '', '', '00:01:00')",
                       "insert into repertoire values (0, 13, -1, 1)"}));
    Texts texts(Texts::English);
    PlaylistDraft d(*db, texts);
    d.startEdit(BandId(0), 0);
    QCOMPARE(captions(d.entries()), (QStringList{"1. Seven (7) ", " BREAK ", "2. Eight (8) ", "3. Hidden (12) "}));
    QCOMPARE(captions(d.repertoire()), (QStringList{"Apple (10)", "banana (13)", "Zulu (11)"}));
    QCOMPARE(d.titleId(), 1);
    QCOMPARE(d.when(), QDateTime(QDate(2026, 3, 14), QTime(20, 30)));
    QCOMPARE(d.location(), QStringLiteral("Club"));
    QCOMPARE(d.songCount(), 3);
    QCOMPARE(d.runningTime().padded(), QStringLiteral("0:18"));
    QVERIFY(!d.changed());

    // A move by button numbers the songs and gives every break the break title.
    QVERIFY(!d.moveUp(0));
    QVERIFY(d.moveUp(2));
    QCOMPARE(captions(d.entries()), (QStringList{"1. Seven (7) ", "2. Eight (8) ", "BREAK", "3. Hidden (12) "}));
    // A removed song goes back to its sorted place; a removed break goes nowhere.
    QCOMPARE(d.remove(1), 2);
    QCOMPARE(captions(d.repertoire()), (QStringList{"Apple (10)", "banana (13)", "Eight (8)", "Zulu (11)"}));
    QCOMPARE(d.remove(1), -1);
    QCOMPARE(captions(d.entries()), (QStringList{"1. Seven (7) ", "2. Hidden (12) "}));
    // Added songs go to the end, numbered after the songs before them.
    d.addBreak();
    QVERIFY(d.add(1));
    QVERIFY(!d.add(9));
    QCOMPARE(captions(d.entries()), (QStringList{"1. Seven (7) ", "2. Hidden (12) ", "BREAK", "3. banana (13)"}));
    QCOMPARE(d.songCount(), 3);
    QCOMPARE(d.runningTime().padded(), QStringLiteral("0:14"));
    // Ctrl+Up on the third row: the entry below comes up; only the two rows are numbered again.
    QCOMPARE(d.carry(0, true), -1); // the selection went to the first row: the entries stay
    QCOMPARE(d.carry(2, true), 3);
    QCOMPARE(captions(d.entries()), (QStringList{"1. Seven (7) ", "2. Hidden (12) ", "3. banana (13)", "BREAK"}));
    QVERIFY(d.drag(2, 0));
    QCOMPARE(captions(d.entries()), (QStringList{"1. banana (13)", "2. Seven (7) ", "3. Hidden (12) ", "BREAK"}));
    QCOMPARE(d.input().songIds, (QList<int>{13, 7, 12, 0}));
    QVERIFY(d.changed());

    // Search: the last match wins; by title only before the code.
    QCOMPARE(captions(d.repertoire()), (QStringList{"Apple (10)", "Eight (8)", "Zulu (11)"}));
    QCOMPARE(d.lastMatch(QStringLiteral("8"), false), 1);
    QCOMPARE(d.lastMatch(QStringLiteral("E"), true), 1);
    QCOMPARE(d.lastMatch(QStringLiteral("(1"), true), -1);
}

void TstPlaylistDraft::save_writesOnlyWhatChanged_inOneTransaction_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < saveCases().size(); ++i)
        QTest::newRow(saveCases().at(i).name) << i;
}

void TstPlaylistDraft::save_writesOnlyWhatChanged_inOneTransaction()
{
    QFETCH(int, index);
    const SaveCase &c = saveCases().at(index);
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db, LongPlaylist));
    Texts texts(Texts::English);
    PlaylistDraft d(*db, texts);
    d.startEdit(BandId(0), 3);
    QCOMPARE(captions(d.repertoire()), QStringList{"Zulu (11)"});
    c.edit(d);
    const QMap<qint64, QString> before = rowsById(*db);
    const QString others = rows(*db, QStringLiteral("select * from lists where prog_id<>3 order by prog_id, number"));

    Trace trace(*db);
    const Result r = d.save();
    trace.stop();
    QVERIFY2(r.ok(), qPrintable(r.error));

    QCOMPARE(trace.writes(), c.writes);
    QCOMPARE(trace.changes(), c.changes);
    QCOMPARE(positionsWritten(before, rowsById(*db)), c.positions);
    QCOMPARE(entries(*db, 3), QString::fromLatin1(c.entries));
    QCOMPARE(rows(*db, QStringLiteral("select * from lists where prog_id<>3 order by prog_id, number")), others);
    if (c.writes.isEmpty()) {
        // Nothing to write: not a statement, not even a transaction.
        QCOMPARE(trace.statements(), QStringList());
    } else {
        // Every write between the one BEGIN and its COMMIT.
        const QStringList run = trace.statements();
        QCOMPARE(run.count(QStringLiteral("BEGIN")), 1);
        QCOMPARE(run.count(QStringLiteral("COMMIT")), 1);
        const qsizetype begin = run.indexOf(QStringLiteral("BEGIN"));
        const qsizetype commit = run.indexOf(QStringLiteral("COMMIT"));
        static const QRegularExpression write(QStringLiteral("^\\s*(update|insert|delete)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        for (qsizetype i = 0; i < run.size(); ++i) {
            if (write.match(run.at(i)).hasMatch())
                QVERIFY2(i > begin && i < commit, qPrintable(run.at(i)));
        }
    }
    QCOMPARE(SetLength::target(*db, 3), d.targetMinutes());
    // Afterwards the draft stands for what is stored: a second save writes nothing.
    QVERIFY(!d.changed());
    Trace again(*db);
    QVERIFY(d.save().ok());
    QCOMPARE(again.statements(), QStringList());
}

// Rows no editor shows (a song that is gone, a gap, a second row at one
// position, a display number missing) leave as a rewrite of every entry did.
void TstPlaylistDraft::save_storedRowsTheEditorDoesNotShow_rewrittenAsEntries()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db, {"update lists set number=5 where prog_id=1 and song_id=9",
                       "update lists set disp_number=null where prog_id=1 and song_id=8",
                       "insert into lists values (99, 1, 0, '2.'), (10, 1, 7, '3.')"}));
    Texts texts(Texts::English);
    PlaylistDraft d(*db, texts);
    d.startEdit(BandId(0), 1);
    QCOMPARE(d.input().songIds, (QList<int>{8, 9, 10}));
    QVERIFY(d.changed());
    QVERIFY(d.save().ok());
    QCOMPARE(entries(*db, 1), QStringLiteral("8|0|1.;9|1|2.;10|2|3.;"));
    QCOMPARE(db->RecordCount(QStringLiteral("select * from lists where prog_id=1")).value, 3);
}

void TstPlaylistDraft::save_newPlaylist_created_thenStandsForIt()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db));
    Texts texts(Texts::English);
    PlaylistDraft d(*db, texts);
    d.startNew(BandId(0));
    QVERIFY(d.isNew());
    QCOMPARE(d.when(), QDateTime(QDate::currentDate(), QTime(19, 0)));
    QCOMPARE(captions(d.repertoire()), (QStringList{"Apple (10)", "Eight (8)", "Hidden (12)", "Seven (7)", "Zulu (11)"}));
    d.addBreak();
    d.add(3);
    d.add(0);
    d.setTitleId(2);
    d.setWhen(QDateTime(QDate(2026, 6, 1), QTime(21, 15)));
    d.setLocation(QStringLiteral("Roof"));
    d.setTargetMinutes(30);
    QVERIFY(d.changed());
    int id = -1;
    const Result r = d.save(&id);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(id, 3);
    QCOMPARE(d.programmeId(), 3);
    QCOMPARE(entries(*db, 3), QStringLiteral("0|0|;7|1|1.;10|2|2.;"));
    QCOMPARE(rows(*db, QStringLiteral("select band_id, progname_id, Locdate, location from programme where id=3")),
             QStringLiteral("0|2|2026-06-01 21:15:00|Roof;"));
    QCOMPARE(SetLength::target(*db, 3), 30);
    QVERIFY(!d.changed());
    Trace trace(*db);
    QVERIFY(d.save().ok());
    QCOMPARE(trace.statements(), QStringList());
}

void TstPlaylistDraft::save_engineFailure_rollsBackAll_draftKeptForAnotherTry()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db, LongPlaylist + QStringList{"create trigger refuse_move before update on lists when new.number = 4 "
                                                 "begin select raise(abort, 'fourth place refused'); end"}));
    Texts texts(Texts::English);
    PlaylistDraft d(*db, texts);
    d.startEdit(BandId(0), 3);
    d.setLocation(QStringLiteral("Garden"));
    d.setTargetMinutes(60);
    d.drag(5, 2);
    const QString before = playlistTables(*db) + rows(*db, QStringLiteral("select * from PlaylistTarget"));
    const Result r = d.save();
    QCOMPARE(r.outcome, Result::Failed);
    QVERIFY2(r.error.contains(QStringLiteral("fourth place refused")), qPrintable(r.error));
    QCOMPARE(playlistTables(*db) + rows(*db, QStringLiteral("select * from PlaylistTarget")), before);
    QVERIFY(!db->InTransaction());
    QVERIFY(d.changed());
    QVERIFY(db->ExecSql(QStringLiteral("drop trigger refuse_move")).ok());
    QVERIFY(d.save().ok());
    QCOMPARE(entries(*db, 3), QStringLiteral("7|0|1.;8|1|2.;12|2|3.;0|3|;10|4|4.;0|5|;9|6|5.;"));
    QCOMPARE(SetLength::target(*db, 3), 60);
}

QTEST_GUILESS_MAIN(TstPlaylistDraft)
#include "tst_playlistdraft.moc"
