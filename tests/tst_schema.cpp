// SPDX-License-Identifier: MIT
// The database made at first start, and files that are not usable databases.
#include "exchange/ExchangedTables.h"
#include "playlists/SetLength.h"
#include "store/Database.h"
#include "store/SchemaVersion.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"
#include "testsupport/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

// Table name -> columns in the order positional inserts rely on.
const QList<QPair<QString, QStringList>> &expectedTables()
{
    static const QList<QPair<QString, QStringList>> tables = {
        {"Bands", {"id", "name"}},
        {"Artists", {"id", "name"}},
        {"Songs", {"id", "title", "artist_id", "Link", "lyrics", "duration"}},
        {"SongGroups", {"id", "name"}},
        {"SongGroupsOf", {"band_id", "group_id"}},
        {"Members", {"id", "fname", "sname", "nname"}},
        {"MemberOf", {"band_id", "member_id"}},
        {"Repertoire", {"band_id", "song_id", "group_id", "active"}},
        {"Repcfg", {"id", "band_id", "title", "type"}},
        {"Songcfg", {"repcfg_id", "song_id", "singer_id", "tempo", "measure_id", "key_id", "info"}},
        {"Keys", {"id", "key"}},
        {"KeysEn", {"id", "key"}},
        {"KeysGer", {"id", "key"}},
        {"Measure", {"id", "value"}},
        {"ProgramName", {"id", "name"}},
        {"Programme", {"id", "band_id", "progname_id", "Locdate", "location", "selected", "itempos"}},
        {"Lists", {"song_id", "prog_id", "number", "disp_number"}},
        {"Profiles", {"id", "band_id", "title", "type"}},
        {"SongProfile", {"song_id", "profile_id"}},
        {"Devices", {"id", "member_id", "name", "song_id", "song_title", "singer_name", "tempo", "measure",
                     "keyof", "info", "descr", "synch"}},
        {"Dev_Settings", {"settings_id", "device_id", "net_id", "targetpath", "connectivity"}},
        // Local to this program, never exchanged.
        {"PlaylistTarget", {"band_id", "locdate", "minutes"}},
        {"SortLanguage", {"language"}},
    };
    return tables;
}

// Runs one statement and flattens each result row into its cells joined by '|', so a row (0,
// 'BREAK', '00:00:00') becomes "0|BREAK|00:00:00". Tests compare these strings directly against
// literal lists, so the cell order of the select matters.
QStringList rows(TDBMaint &db, const QString &sql)
{
    QStringList out;
    Statement q(db, sql);
    // The step is kept outside the loop so that, once rows stop coming, its last value still tells
    // a normal end apart from an error.
    Statement::Step step;
    while ((step = q.step()) == Statement::Row) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i)
            cells << q.columnValue(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    // On an error the rows already read are dropped and a single "error: ..." entry is returned. A
    // comparison against expected rows then fails and shows the engine's message, instead of
    // passing or failing on a silently shortened list.
    if (step == Statement::Error)
        return {QStringLiteral("error: ") + q.error()};
    return out;
}

QStringList columnsOf(TDBMaint &db, const QString &table)
{
    return rows(db, QStringLiteral("select name from pragma_table_info('%1') order by cid").arg(table));
}

// Every row of every table, by table name.
QMap<QString, QStringList> contents(TDBMaint &db)
{
    // Keys are the table names as stored in sqlite_master, and the engine's own sqlite_ tables are
    // skipped. Rows come in rowid order, so comparing two results checks row order as well as
    // content. The name is put in double quotes so that it is read as an identifier.
    QMap<QString, QStringList> out;
    for (const QString &table : rows(db, "select name from sqlite_master where type='table' and name not like 'sqlite_%'"))
        out.insert(table, rows(db, QStringLiteral("select * from \"%1\" order by rowid").arg(table)));
    return out;
}

// Tables, indexes and their statements.
QStringList schemaOf(TDBMaint &db)
{
    // Sorting by type, then name, gives a stable list for comparison. Because the sql column is
    // included, two databases match only if every table and index has textually the same create
    // statement, not merely the same columns.
    return rows(db, "select type, name, tbl_name, sql from sqlite_master order by type, name");
}

// A database as the program made it before schema versions were recorded:
// two bands, songs, artists, groups, members, configurations, a profile, a
// playlist with a target length and a device.
void copyEarlierDatabase(const TestHome &home)
{
    // QFINDTESTDATA gives an empty string when the fixture cannot be found, hence the check. A
    // QVERIFY that fails here returns from this helper only: the calling test goes on, but it is
    // already marked failed.
    const QString fixture = QFINDTESTDATA("fixtures/quorvel-1.5.4.db");
    QVERIFY(!fixture.isEmpty());
    // QFile::copy does not overwrite, so the home must not hold a database file yet. The
    // permissions are set afterwards so that the copy is owner-writable even if the fixture file
    // is not, because the upgrade has to write to it.
    QVERIFY(QFile::copy(fixture, home.dbFile()));
    QVERIFY(QFile::setPermissions(home.dbFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

// SHA-1 of the whole file, used only to tell whether any byte changed. A file that cannot be
// opened gives an empty array, so two failed reads would compare equal.
QByteArray digest(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

} // namespace

// Each slot makes its own TestHome, so no test sees another test's database file, and the order in
// which the slots run does not matter.
class TstSchema : public QObject
{
    Q_OBJECT

private slots:
    void firstStart_createsExactlyTheTablesWithTheirColumnOrder()
    {
        TestHome home;
        // Checking that the file is absent before openDb and present after it shows that openDb
        // itself creates the database on first start.
        QVERIFY(!QFile::exists(home.dbFile()));
        auto db = home.openDb();
        QVERIFY(QFile::exists(home.dbFile()));

        QStringList expectedNames;
        for (const auto &t : expectedTables())
            expectedNames << t.first;
        // Both lists are sorted case-insensitively, because the expected list is in schema order
        // and SQLite's "order by name" is binary. For example, binary order puts SongProfile
        // before Songcfg ('P' is 80, 'c' is 99), while case-insensitive order puts Songcfg first.
        QStringList names = rows(*db, "select name from sqlite_master where type='table' "
                                      "and name not like 'sqlite_%' order by name");
        QStringList sortedExpected = expectedNames;
        sortedExpected.sort(Qt::CaseInsensitive);
        names.sort(Qt::CaseInsensitive);
        QCOMPARE(names, sortedExpected);

        // Comparing each table's full column list in cid order means that a reordered column fails
        // the test even when the set of names is unchanged, because positional inserts would then
        // put values into the wrong columns.
        for (const auto &t : expectedTables()) {
            const QStringList cols = rows(*db, QStringLiteral("select name from pragma_table_info('%1') order by cid").arg(t.first));
            QCOMPARE(cols, t.second);
        }
        // No declared relations that could stop the program's own deletes.
        for (const auto &t : expectedTables())
            QCOMPARE(rows(*db, QStringLiteral("select count(*) from pragma_foreign_key_list('%1')").arg(t.first)),
                     QStringList{"0"});
    }

    void firstStart_recordsTheLatestSchemaVersion()
    {
        TestHome home;
        auto db = home.openDb();
        QVERIFY(SchemaVersion::latest() >= 3);
        // recorded() reads the version back from the file just made, so this shows that creation
        // also writes the version, not only that the program knows it.
        QCOMPARE(SchemaVersion::recorded(*db).value, SchemaVersion::latest());
    }

    void firstStart_holdsExactlyTheSpecialRows()
    {
        TestHome home;
        auto db = home.openDb();
        // A new database holds exactly one song, id 0 titled BREAK with a zero duration. Members
        // hold only ids -3 and -1, whose texts are checked to be non-empty without fixing their
        // wording.
        QCOMPARE(rows(*db, "select id, title, duration from songs"), QStringList{"0|BREAK|00:00:00"});
        QCOMPARE(rows(*db, "select id from members order by id"), (QStringList{"-3", "-1"}));
        QVERIFY(!db->FirstRowText("select sname from members where id=-1").value.isEmpty());
        QVERIFY(!db->FirstRowText("select nname from members where id=-3").value.isEmpty());
        QCOMPARE(rows(*db, "select id, value from measure order by id"), (QStringList{"0|4/4", "1|3/4", "2|6/8"}));

        // Both key tables have 24 rows under the same ids, so a key id means the same key in
        // either spelling. For example, id 10 is Bb in English and B in German, id 11 is B and H,
        // and id 21 is Am and a. The keys table is equal to the English one.
        const QStringList en = rows(*db, "select id, key from keysEn order by id");
        const QStringList ger = rows(*db, "select id, key from keysGer order by id");
        QCOMPARE(en.size(), 24);
        QCOMPARE(ger.size(), 24);
        QCOMPARE(rows(*db, "select id from keysEn order by id"), rows(*db, "select id from keysGer order by id"));
        QVERIFY(en.contains("10|Bb") && ger.contains("10|B"));
        QVERIFY(en.contains("11|B") && ger.contains("11|H"));
        QVERIFY(en.contains("21|Am") && ger.contains("21|a"));
        QCOMPARE(rows(*db, "select id, key from keys order by id"), en);

        // Every other user table starts empty. QVERIFY2 passes the table name as the failure
        // message, so a failure shows which table had rows.
        for (const char *empty : {"Bands", "Artists", "SongGroups", "SongGroupsOf", "MemberOf", "Repertoire",
                                  "Repcfg", "Songcfg", "ProgramName", "Programme", "Lists", "Profiles",
                                  "SongProfile", "Devices", "Dev_Settings"})
            QVERIFY2(db->RecordCount(QStringLiteral("select * from %1").arg(QLatin1String(empty))).value == 0, empty);
    }

    void artistIds_areAssignedByTheEngine()
    {
        TestHome home;
        auto db = home.openDb();
        // The inserts give no id. The check that the rows come back as 1|First and 2|Second shows
        // that the engine numbers them from 1 in insert order.
        QVERIFY(db->ExecSql("insert into artists (name) values(?)", {"First"}).ok());
        QVERIFY(db->ExecSql("insert into artists (name) values(?)", {"Second"}).ok());
        QCOMPARE(rows(*db, "select id, name from artists order by id"), (QStringList{"1|First", "2|Second"}));
    }

    void secondStart_opensTheExistingFileUnchanged()
    {
        TestHome home;
        {
            // The inner scope ends the first connection before the digest is taken, so the hash
            // covers the bytes on disk and not a connection that is still open.
            auto db = home.openDb();
            QVERIFY(db->ExecSql("insert into bands values(0, 'Kept')").ok());
        }
        const QByteArray before = digest(home.dbFile());
        TDBMaint db;
        QVERIFY(Database::openOrCreate(db, home.dbFile()).ok());
        QCOMPARE(db.FirstRowText("select name from bands where id=0").value, QString("Kept"));
        // Still exactly one song, so a second open does not add the special BREAK row again.
        // Disconnect comes before the second digest so that any write on close would show up as a
        // different hash.
        QCOMPARE(db.RecordCount("select * from songs").value, 1);
        db.Disconnect();
        QCOMPARE(digest(home.dbFile()), before);
    }

    void earlierDatabase_isUpgradedInPlaceKeepingEveryRow()
    {
        TestHome home;
        copyEarlierDatabase(home);
        QMap<QString, QStringList> before;
        {
            // A plain Connect does no schema work, so the state before the upgrade can be
            // captured, including the recorded version of 0.
            TDBMaint plain;
            QVERIFY(plain.Connect(home.dbFile()).ok());
            QCOMPARE(SchemaVersion::recorded(plain).value, 0);
            before = contents(plain);
        }
        // Pinning the fixture's row counts (8 songs, one playlist target) keeps the comparison
        // below from passing on an empty or wrong fixture.
        QCOMPARE(before.value("Songs").size(), 8);
        QCOMPARE(before.value("PlaylistTarget").size(), 1);

        auto db = home.openDb();
        QCOMPARE(SchemaVersion::recorded(*db).value, SchemaVersion::latest());
        const QMap<QString, QStringList> after = contents(*db);
        // The loop runs over the tables read before the upgrade, so tables the upgrade adds are
        // allowed, but every old table must keep exactly its rows in rowid order.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        QCOMPARE(rows(*db, "PRAGMA integrity_check"), QStringList{"ok"});

        // Exactly what a new database has: tables, columns, indexes.
        TestHome fresh;
        auto made = fresh.openDb();
        // The upgraded file must end up with the same create statements as a database made fresh,
        // so an upgrade step may not leave an older spelling of a table or index behind.
        QCOMPARE(schemaOf(*db), schemaOf(*made));

        // The playlist's target length is still read.
        const int playlist = db->FirstRowText("select id from programme").value.toInt();
        QCOMPARE(SetLength::target(*db, playlist), 90);
    }

    void failingStep_leavesTheDatabaseAsItWas()
    {
        // An earlier database whose title index went missing and that lacks a
        // table a later index needs: the first index is made, then a step fails.
        TestHome home;
        copyEarlierDatabase(home);
        {
            TDBMaint plain;
            QVERIFY(plain.Connect(home.dbFile()).ok());
            // Dropping the title index makes the upgrade create it first. Dropping Programme makes
            // a later step fail. The file digest and the absent index checked afterwards show that
            // the index made before the failure did not stay.
            QVERIFY(plain.ExecSql("drop index Songs_title").ok());
            QVERIFY(plain.ExecSql("drop table Programme").ok());
        }
        const QByteArray before = digest(home.dbFile());
        {
            TDBMaint db;
            const Result opened = Database::openOrCreate(db, home.dbFile());
            QVERIFY(!opened.ok());
            // After a failed upgrade the object is left disconnected, and the error names the
            // missing table.
            QVERIFY(!db.Connected());
            QVERIFY2(opened.error.contains("Programme"), qPrintable(opened.error));
        }
        QCOMPARE(digest(home.dbFile()), before);
        TDBMaint plain;
        QVERIFY(plain.Connect(home.dbFile()).ok());
        // The version is still 0 and Songs_title is still absent, so a later open will run the
        // whole upgrade again from the start.
        QCOMPARE(SchemaVersion::recorded(plain).value, 0);
        QCOMPARE(plain.RecordCount("select * from sqlite_master where name='Songs_title'").value, 0);
    }

    void newerDatabase_isRefusedAndLeftByteForByte()
    {
        TestHome home;
        {
            auto db = home.openDb();
            QVERIFY(db->ExecSql("insert into bands values(0, 'Kept')").ok());
            // Writing user_version as one past latest() (4 if latest is 3) is enough for both
            // entry points to treat the file as coming from a newer program.
            QVERIFY(db->ExecSql(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion::latest() + 1)).ok());
        }
        const QByteArray before = digest(home.dbFile());
        {
            TDBMaint db;
            const Result opened = Database::openOrCreate(db, home.dbFile());
            QVERIFY(!opened.ok());
            QVERIFY(!db.Connected());
            QVERIFY2(opened.error.contains("newer version of the program"), qPrintable(opened.error));
            TDBMaint worker;
            // connect must refuse the file like openOrCreate does, so neither path can open a
            // database from a newer program.
            const Result connected = Database::connect(worker, home.dbFile());
            QVERIFY(!connected.ok());
            QVERIFY(!worker.Connected());
            QVERIFY2(connected.error.contains("newer version of the program"), qPrintable(connected.error));
        }
        QCOMPARE(digest(home.dbFile()), before);
    }

    // The columns of the exchanged tables are the wire format of every backup,
    // server and cloud document: the database has exactly those, and every
    // other table is declared local.
    void exchangedTables_keepTheirColumns_data()
    {
        // The test runs once on a new database and once on the upgraded fixture, so both ways of
        // reaching the schema must give the same wire columns.
        QTest::addColumn<bool>("upgraded");
        QTest::newRow("new database") << false;
        QTest::newRow("upgraded database") << true;
    }

    void exchangedTables_keepTheirColumns()
    {
        QFETCH(bool, upgraded);
        TestHome home;
        if (upgraded)
            copyEarlierDatabase(home);
        auto db = home.openDb();
        // 17 tables are exchanged. Of the 23 tables in this schema, the six others (the key
        // tables, Measure, PlaylistTarget and SortLanguage) must therefore appear in
        // localTables().
        QCOMPARE(ExchangedTables::tables().size(), size_t(17));
        // Names are lower-cased because find() and localTables() are checked with lower-case
        // names, so "Dev_Settings" is looked up as "dev_settings".
        for (const QString &table : rows(*db, "select lower(name) from sqlite_master where type='table' "
                                              "and name not like 'sqlite_%' order by name")) {
            const ExchangedTables::Table *exchanged = ExchangedTables::find(table);
            if (!exchanged) {
                QVERIFY2(ExchangedTables::localTables().contains(table),
                         qPrintable(QStringLiteral("The table %1 is neither exchanged nor declared local in "
                                                   "exchange/ExchangedTables.cpp.").arg(table)));
                continue;
            }
            QStringList pinned;
            for (const ExchangedTables::Column &c : exchanged->columns)
                pinned << QLatin1String(c.name);
            // The column list is lower-cased and joined with commas, so Songs must read exactly
            // "id,title,artist_id,link,lyrics,duration" to match its pinned columns in the same
            // order.
            const QString columns = columnsOf(*db, table).join(QLatin1Char(',')).toLower();
            QVERIFY2(columns == pinned.join(QLatin1Char(',')),
                     qPrintable(QStringLiteral("%1 has the columns (%2) but the document writes (%3): the document "
                                               "would change. Declare the column in exchange/ExchangedTables.cpp "
                                               "(with a new format version), or keep what this program alone "
                                               "needs in a local table.")
                                    .arg(table, columns, pinned.join(QLatin1Char(',')))));
        }
    }

    // What the document holds changes only with a new format version.
    void exchangedTables_changeOnlyWithTheFormatVersion()
    {
        // The layout is each table written as name(column:kind,...) with a comma after every
        // column, e.g. "bands(id:0,name:1,)". kind is written as its integer value, so changing a
        // kind also changes the string.
        QString layout;
        for (const ExchangedTables::Table &t : ExchangedTables::tables()) {
            layout += QLatin1String(t.name) + QLatin1Char('(');
            for (const ExchangedTables::Column &c : t.columns)
                layout += QLatin1String(c.name) + QLatin1Char(':') + QString::number(int(c.kind)) + QLatin1Char(',');
            layout += QLatin1Char(')');
        }
        static const QMap<int, QString> versions = {
            {1, "bands(id:0,name:1,)artists(id:0,name:1,)songs(id:1,title:1,artist_id:1,link:1,lyrics:1,duration:1,)"
                "lists(song_id:0,prog_id:0,number:0,disp_number:1,)programme(id:0,band_id:0,progname_id:0,locdate:3,"
                "location:1,selected:6,itempos:6,)programname(id:0,name:1,)repertoire(band_id:0,song_id:0,group_id:0,"
                "active:0,)songgroups(id:0,name:1,)songgroupsof(band_id:4,group_id:4,)memberof(band_id:4,member_id:4,)"
                "devices(id:0,member_id:0,name:1,song_id:2,song_title:2,singer_name:2,tempo:2,measure:2,keyof:2,"
                "info:2,descr:1,synch:1,)dev_settings(settings_id:4,device_id:4,net_id:5,targetpath:5,"
                "connectivity:4,)songprofile(song_id:4,profile_id:4,)profiles(id:0,band_id:0,title:1,type:0,)"
                "members(id:0,fname:1,sname:1,nname:1,)repcfg(id:0,band_id:0,title:1,type:0,)songcfg(repcfg_id:0,"
                "song_id:0,singer_id:0,tempo:0,measure_id:0,key_id:0,info:1,)"},
        };
        // The map has one entry per format version. If FormatVersion has no entry, the test fails
        // here with the hint rather than at the comparison below.
        QVERIFY2(versions.contains(ExchangedTables::FormatVersion),
                 "pin the new format version's layout here, after its entry in the format log");
        QCOMPARE(layout, versions.value(ExchangedTables::FormatVersion));
        // The lists are sorted before comparing, so the import and export orders may differ in
        // sequence but must name the same tables the same number of times.
        QStringList imported = ExchangedTables::importOrder();
        imported.sort();
        QStringList exported = ExchangedTables::exportOrder();
        exported.sort();
        QCOMPARE(imported, exported);
    }

    void zeroLengthFile_getsTheSchema()
    {
        TestHome home;
        {
            // Opening with WriteOnly and closing at once leaves a file of zero bytes.
            QFile f(home.dbFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        TDBMaint db;
        const Result r = Database::openOrCreate(db, home.dbFile());
        QVERIFY2(r.ok(), qPrintable(r.error));
        // A zero-length file gets the full first-start schema, with 1 song and 24 keys, instead of
        // being refused like the other unusable files.
        QCOMPARE(db.RecordCount("select * from songs").value, 1);
        QCOMPARE(db.RecordCount("select * from keys").value, 24);
    }

    void connect_missingFile_failsWithoutCreatingIt()
    {
        TestHome home;
        TDBMaint db;
        // Unlike openOrCreate, Connect only opens: on a missing file it fails with a message and
        // leaves no file behind.
        const Result connected = db.Connect(home.dbFile());
        QVERIFY(!connected.ok());
        QVERIFY(!db.Connected());
        QVERIFY(!connected.error.isEmpty());
        QVERIFY(!QFile::exists(home.dbFile()));
    }

    void unusableFile_isRefusedAndLeftByteForByte_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("unreadable");
        QByteArray garbage;
        // The bytes are computed, not random, so every run tests the same file.
        for (int i = 0; i < 4096; ++i)
            garbage.append(char((i * 7919 + 13) % 251));
        QTest::newRow("garbage") << garbage << false;
        QTest::newRow("text") << QByteArray("this is not a database\n") << false;
        // This content begins like an SQLite header, but the test takes away every permission, so
        // it checks refusal of a file that cannot be read.
        QTest::newRow("unreadable") << QByteArray("SQLite format 3") << true;
    }

    void unusableFile_isRefusedAndLeftByteForByte()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, unreadable);
        TestHome home;
        {
            QFile f(home.dbFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        if (unreadable) {
            // An empty permission set removes all access. When the probe can still open the file,
            // the process can read files regardless of their permissions, and the row cannot test
            // refusal.
            QVERIFY(QFile::setPermissions(home.dbFile(), QFileDevice::Permissions()));
            QFile probe(home.dbFile());
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("running with rights that read any file");
        }
        {
            TDBMaint db;
            const Result opened = Database::openOrCreate(db, home.dbFile());
            QVERIFY(!opened.ok());
            QVERIFY(!db.Connected());
            QVERIFY2(!opened.error.isEmpty(), "the engine's message is kept");
            // A plain Connect must also refuse the same file, not just openOrCreate.
            TDBMaint plain;
            const Result connected = plain.Connect(home.dbFile());
            QVERIFY(!connected.ok());
            QVERIFY(!connected.error.isEmpty());
        }
        // Owner access is given back only after both objects are gone, so that the content can be
        // read back and compared byte for byte.
        QFile::setPermissions(home.dbFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile f(home.dbFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
        // The folder may hold only the database file itself, so neither a refused open nor a
        // refused connect leaves a journal or any other file beside it.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(Database::FileName)});
    }

    void folderInPlaceOfTheFile_isRefused()
    {
        TestHome home;
        QVERIFY(QDir(home.path()).mkdir(QString::fromLatin1(Database::FileName)));
        TDBMaint db;
        const Result opened = Database::openOrCreate(db, home.dbFile());
        QVERIFY(!opened.ok());
        QVERIFY(!opened.error.isEmpty());
        // The folder must still be there and still be empty, so the open neither replaced it nor
        // put a database inside it.
        QVERIFY(QFileInfo(home.dbFile()).isDir());
        QVERIFY(QDir(home.dbFile()).isEmpty());
    }

    void twoObjects_onOneFile_useTheirOwnConnections()
    {
        TestHome home;
        auto a = home.openDb();
        auto b = home.openDb();
        // Two objects opened on the same home get separate engine handles, and a row written
        // through one can be read through the other.
        QVERIFY(Statement::handleOf(*a) != Statement::handleOf(*b));
        QVERIFY(a->ExecSql("insert into bands values(1, 'Shared')").ok());
        QCOMPARE(b->FirstRowText("select name from bands where id=1").value, QString("Shared"));
    }
};

// QTEST_GUILESS_MAIN gives a main with a QCoreApplication and no GUI. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
