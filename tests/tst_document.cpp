// SPDX-License-Identifier: MIT
// The full-database document: its exact text, its checksum and its import.
#include "ExchangeFixture.h"
#include "testsupport/TestHome.h"

#include "base/texts/Texts.h"
#include "exchange/DocumentImport.h"
#include "exchange/ExchangedTables.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ImportPipeline.h"
#include "exchange/JsonReader.h"
#include "exchange/Tjsonutils.h"
#include "store/Database.h"
#include "store/FieldLimits.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QCryptographicHash>
#include <QTest>

#include <sqlite3.h>

namespace {
// The break title an import gives the break song (the tests' language is English).
const QString Break = QStringLiteral("BREAK");
} // namespace

// Qt Test checks the full-database document: its exact text, the line-count checksum, streaming it
// to a device in pieces, and importing it through importFullDbDocument, ImportPipeline and the
// service reply. Each test opens a fresh database in a TestHome. Many tests take a snapshot before
// an import and compare it afterwards, so a refused document can be shown to change nothing. The
// private helpers build documents, count writes or commit on a second connection in the middle of
// a build.
class TestDocument : public QObject
{
    Q_OBJECT

private:
    static QString songTitle(TDBMaint &db, int id)
    {
        // FirstRowText binds the id to the '?' and returns the first row's text.
        return db.FirstRowText(QStringLiteral("select title from songs where id=?"), {id}).value;
    }
    static QString deepArray(int depth)
    {
        // Builds depth nested empty arrays, e.g. depth 3 gives "[[[]]]".
        return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'));
    }
    static QString deepObject(int depth)
    {
        // Builds depth nested objects around a 1, e.g. depth 2 gives {"a":{"a":1}}.
        return QStringLiteral("{\"a\":").repeated(depth) + QStringLiteral("1") + QString(depth, QLatin1Char('}'));
    }
    // A document of one song whose title is `title` (raw JSON text).
    static QString songDocument(const QString &title)
    {
        // The title goes in as raw JSON, so a test can put a nested array or object where a string
        // would be. The tests that import it expect success although its checksum is "X", so
        // importFullDbDocument does not refuse a document for that value.
        return ExchangeFixture::withEveryTable(
            QStringLiteral("{\"songs\": [ {\n\"id\": \"4\",\n\"title\": ") + title
            + QStringLiteral(",\n\"artist_id\": \"1\",\n\"link\": \"\",\n\"lyrics\": \"\",\n\"duration\": \"\"\n}]"
                             ",\"checksum\" : \"X\"}"));
    }
    // Runs `statement` on another connection to the same file when `db` starts
    // reading `table`: a restore committing in the middle of a document build.
    struct CommitWhenReading
    {
        // The database file the second connection opens.
        QString file;
        // SQL text compared exactly with each traced statement's text; the first match fires the
        // commit.
        QByteArray trigger;
        // Run in one transaction, so all of them commit at the same moment.
        QStringList statements;
        // Set before the commit, so the writer fires only once even if the trigger statement runs
        // again.
        bool done = false;
        // The callback for sqlite3_trace_v2 with SQLITE_TRACE_STMT, where the third argument is
        // the statement about to run. A trace callback cannot hand an error back to the test, so
        // failures abort with qFatal. It returns 0, as the trace interface expects.
        static int trace(unsigned, void *self, void *stmt, void *)
        {
            auto *me = static_cast<CommitWhenReading *>(self);
            const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(stmt));
            if (!me->done && sql && me->trigger == sql) {
                me->done = true;
                TDBMaint other;
                if (const Result r = Database::connect(other, me->file); !r.ok())
                    qFatal("cannot open a second connection: %s", qPrintable(r.error));
                // Both updates are committed together at the commit below, before the traced
                // select reads anything.
                TDBTransaction tx(other);
                for (const QString &sql : me->statements)
                    if (const Result r = other.ExecSql(sql); !r.ok())
                        qFatal("the concurrent write failed: %s", qPrintable(r.error));
                if (const Result r = tx.commit(); !r.ok())
                    qFatal("the concurrent commit failed: %s", qPrintable(r.error));
            }
            return 0;
        }
    };

    // A device that keeps what it is given and how much came at once; it
    // fails like a full disk past `failAfter` bytes.
    class Recorder : public QIODevice
    {
    public:
        // One mebibyte, used for the failure point and the size checks.
        static constexpr qint64 MiB = 1024 * 1024;
        QByteArray bytes;
        // The biggest amount handed over in one write, which shows whether the document came whole
        // or in pieces.
        qint64 largest = 0;
        int writes = 0;
        // -1 turns the failure off; otherwise it is the total number of bytes the device accepts.
        qint64 failAfter = -1;
        // Opened for writing in the constructor, so QIODevice::write passes data on to writeData.
        Recorder() { open(QIODevice::WriteOnly); }

    protected:
        qint64 readData(char *, qint64) override { return -1; }
        qint64 writeData(const char *data, qint64 n) override
        {
            // A write that would take the total past failAfter is refused whole. For example, with
            // failAfter at 2 MiB and 1.9 MiB kept, a 0.2 MiB write returns -1 with the error
            // string, which writeFullDbDocument reports.
            if (failAfter >= 0 && bytes.size() + n > failAfter) {
                setErrorString(QStringLiteral("the disk is full"));
                return -1;
            }
            bytes.append(data, n);
            largest = std::max(largest, n);
            ++writes;
            return n;
        }
    };
    // Twelve songs of about 300 KB of lyrics with every kind of line break,
    // quotes and backslashes: a document of several pieces.
    static void addLongSongs(TDBMaint &db)
    {
        // The 19-character unit repeated 15000 times gives 285,000 characters per song, more with
        // the escaping done on export. This is what takes the twelve songs past 3 MiB.
        const QString lyrics = QStringLiteral("la\r\nla\rla\nla \"x\" \\ ").repeated(15000);
        // Ids 100 to 111, all under artist 1.
        for (int id = 100; id < 112; ++id)
            QVERIFY(db.ExecSql(QStringLiteral("insert into songs values(?,?,1,'',?,'')"),
                               {id, QStringLiteral("Long %1").arg(id), lyrics}).ok());
    }

private slots:

    // An empty database's document holds no line break, so it is one line. The checksum is SHA-1
    // of the count plus 100, i.e. of "101", in upper-case hex.
    void emptyDatabase_documentIsExactTextWithChecksumOf101()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::emptyAll(*db);
        const FullDbDocumentResult doc = buildFullDbDocument(*db);
        QVERIFY(doc.ok());
        const QString checksum =
            QString::fromLatin1(QCryptographicHash::hash("101", QCryptographicHash::Sha1).toHex().toUpper());
        // The expected text fixes the table order and the spacing of the checksum member, " : ",
        // which differs from the tables' ": ".
        const QString expected = QStringLiteral(
            "{\"bands\": [],\"artists\": [],\"songs\": [],\"lists\": [],\"programme\": [],\"programname\": [],"
            "\"repertoire\": [],\"songgroups\": [],\"songgroupsof\": [],\"memberof\": [],\"devices\": [],"
            "\"dev_settings\": [],\"songprofile\": [],\"profiles\": [],\"members\": [],\"repcfg\": [],"
            "\"songcfg\": [],\"checksum\" : \"") + checksum + QStringLiteral("\"}");
        QCOMPARE(doc.text, expected);
    }

    void tableText_rowsAreLaidOutWithLineFeeds()
    {
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql(QStringLiteral("insert into bands values(1,'A'),(2,'B')")).ok());
        // Every value is written as a string, ids included, with a line feed after "{" and after
        // each member.
        QCOMPARE(tableToJson(*db, QStringLiteral("bands")),
                 QStringLiteral("\"bands\": [ {\n\"id\": \"1\",\n\"name\": \"A\"\n},{\n\"id\": \"2\",\n\"name\": \"B\"\n}]"));
    }

    void values_writtenAsTheDevicesExpect_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("quote escaped") << "insert into songs(id,title) values(5,'say \"hi\"')"
                                       << "\"title\": \"say \\\"hi\\\"\"";
        QTest::newRow("backslash doubled") << "insert into songs(id,title) values(5,'C:\\new')"
                                           << "\"title\": \"C:\\\\new\"";
        QTest::newRow("text TRUE stays") << "insert into songs(id,title) values(5,'TRUE')" << "\"title\": \"TRUE\"";
        QTest::newRow("NULL is empty") << "insert into songs(id,title) values(5,NULL)" << "\"title\": \"\"";
        QTest::newRow("raw line breaks") << "insert into songs(id,lyrics) values(5,'a'||char(13,10)||'b'||char(10)||'c')"
                                         << "\"lyrics\": \"a\r\nb\nc\"";
        // The device switches are written as "1" and "0" strings.
        QTest::newRow("yes/no as 1 and 0") << "insert into devices values(7,1,'AAA',1,0,1,0,1,0,1,'d',NULL)"
                                           << "\"song_id\": \"1\",\n\"song_title\": \"0\"";
        // The two date rows fix the suffix written after the seconds: "07" is written "07.7" and
        // "00" is written "00.0".
        QTest::newRow("Locdate with seconds") << "insert into programme values(3,1,1,'2015-03-07 20:00:07','x',1,2)"
                                              << "\"locdate\": \"2015-03-07 20:00:07.7\"";
        QTest::newRow("Locdate whole minute") << "insert into programme values(3,1,1,'2015-03-07 20:00:00','x',1,2)"
                                              << "\"locdate\": \"2015-03-07 20:00:00.0\"";
    }
    void values_writtenAsTheDevicesExpect()
    {
        QFETCH(QString, sql);
        QFETCH(QString, fragment);
        TestHome home;
        auto db = home.openDb();
        const Result r = db->ExecSql(sql);
        QVERIFY2(r.ok(), qPrintable(r.error));
        const FullDbDocumentResult doc = buildFullDbDocument(*db);
        // Only the fragment is checked, so the rest of the document may hold anything.
        QVERIFY(doc.text.contains(fragment));
    }

    void checksum_countsTheBodyLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("one line") << "abc" << 1;
        QTest::newRow("final break starts no line") << "a\n" << 1;
        // CR LF, a lone CR and LF each end a line, so "a\r\nb\rc\nd" is four lines.
        QTest::newRow("CR LF, CR and LF") << "a\r\nb\rc\nd" << 4;
        QTest::newRow("empty lines") << "\n\n" << 2;
        QTest::newRow("lone CR at the end") << "a\r" << 1;
        // "a\r\r\nb" is a, an empty line, then b: the first CR ends a line on its own and the CR
        // LF ends the next.
        QTest::newRow("CR before CR LF") << "a\r\r\nb" << 3;
    }
    void checksum_countsTheBodyLines()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QCOMPARE(Tjsonutils::lineCount(text), lines);
        // lineChecksum is sha1Hex of the count plus 100, e.g. 4 lines hash "104".
        QCOMPARE(Tjsonutils::lineChecksum(text), Tjsonutils::sha1Hex(QString::number(lines + 100)));
        // Counted in two pieces split anywhere, a CR LF too, as a streamed document is.
        const QByteArray utf8 = text.toUtf8();
        // Every split point from 0 to the full size is tried. A CR at the end of the first piece
        // and an LF at the start of the second must count as one break, so LineCounter keeps state
        // between add calls.
        for (qsizetype at = 0; at <= utf8.size(); ++at) {
            LineCounter counter;
            counter.add(QByteArrayView(utf8).first(at));
            counter.add(QByteArrayView(utf8).sliced(at));
            QCOMPARE(counter.lines(), lines);
        }
    }

    // The document written to a device as it is built is the same bytes,
    // handed on in pieces none of which holds it whole.
    void streamedDocument_sameBytesInPieces_data()
    {
        QTest::addColumn<bool>("crLf");
        QTest::newRow("LF") << false;
        QTest::newRow("CR LF, as a backup file") << true;
    }
    void streamedDocument_sameBytesInPieces()
    {
        QFETCH(bool, crLf);
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        addLongSongs(*db);
        Recorder device;
        // The streamed document must match the one built whole, byte for byte, in both line-break
        // styles.
        const FullDbDocumentWrite written = writeFullDbDocument(*db, device, crLf);
        QVERIFY2(written.ok(), qPrintable(written.error));
        const QByteArray whole = buildFullDbDocumentUtf8(*db, crLf).utf8;
        // Over 3 MiB, so several pieces are needed. With more than two writes and none of 2 MiB,
        // no write held the whole document.
        QVERIFY(whole.size() > 3 * Recorder::MiB);
        QVERIFY2(device.bytes == whole, "the streamed document differs");
        QVERIFY(device.writes > 2);
        QVERIFY2(device.largest < 2 * Recorder::MiB, qPrintable(QString::number(device.largest)));
    }

    void streamedDocument_writeError_isNotComplete()
    {
        TestHome home;
        auto db = home.openDb();
        addLongSongs(*db);
        Recorder device;
        // With about 3.4 million characters of lyrics, the document passes 2 MiB, so a write fails
        // partway through.
        device.failAfter = 2 * Recorder::MiB;
        const FullDbDocumentWrite written = writeFullDbDocument(*db, device);
        QVERIFY(!written.ok());
        // The device's error string is passed on as the write's error.
        QCOMPARE(written.error, QStringLiteral("the disk is full"));
    }

    void lyricsLineBreaks_addToTheLineCount()
    {
        TestHome home;
        auto db = home.openDb();
        const QString before = buildFullDbDocument(*db).text;
        // The new lyrics hold three line breaks (CR LF, LF, CR), which raise the document's line
        // count by three.
        QVERIFY(db->ExecSql(QStringLiteral("update songs set lyrics=? where id=0"), {QStringLiteral("1\r\n2\n3\r4")}).ok());
        const QString after = buildFullDbDocument(*db).text;
        QCOMPARE(storedChecksum(after), Tjsonutils::lineChecksum(Tjsonutils::lineCount(before) + 3));
    }

    void hostileValues_surviveExportAndImport_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("double quotes") << "a\" or \"1\"=\"1";
        QTest::newRow("single quote") << "Rock'n Roll";
        QTest::newRow("backslashes") << "C:\\new\\table\\";
        QTest::newRow("backslash quote") << "x\\\"y";
        QTest::newRow("raw line breaks") << "one\ntwo\r\nthree\rfour";
        QTest::newRow("tab and control") << QString::fromUtf8("a\tb\x01" "c");
        QTest::newRow("title TRUE") << "TRUE";
        QTest::newRow("word checksum") << "checksum";
        // The value imitates the checksum member, so the reader must not take text inside a string
        // as the document's own checksum.
        QTest::newRow("checksum member text") << ",\"checksum\" : \"0000\"}";
        QTest::newRow("Hungarian accents") << QString::fromUtf8("Árvíztűrő tükörfúrógép őŐűŰ");
    }
    void hostileValues_surviveExportAndImport()
    {
        QFETCH(QString, value);
        TestHome home;
        auto db = home.openDb();
        // The value goes into the song's title, link and lyrics.
        QVERIFY(db->ExecSql(QStringLiteral("insert into songs values(9,?,1,?,?,'00:02:00')"), {value, value, value}).ok());
        // A member's names are short: their dialog takes no more.
        const QString name = value.left(FieldLimits::MemberNickname);
        QVERIFY(db->ExecSql(QStringLiteral("insert into members values(9,?,?,?)"), {name, name, name}).ok());
        const QString doc = buildFullDbDocument(*db).text;
        // The rows are deleted after the export, so only the import can bring them back.
        QVERIFY(db->ExecSql(QStringLiteral("delete from songs where id=9")).ok());
        QVERIFY(db->ExecSql(QStringLiteral("delete from members where id=9")).ok());
        bool ok = false;
        QCOMPARE(importFullDbDocument(doc, *db, Break, &ok), QString::fromLatin1(ImportSucceeded));
        QVERIFY(ok);
        QCOMPARE(songTitle(*db, 9), value);
        QCOMPARE(db->FirstRowText(QStringLiteral("select lyrics from songs where id=9")).value, value);
        QCOMPARE(db->FirstRowText(QStringLiteral("select nname from members where id=9")).value, name);
    }

    // A full round trip: export, empty every table, import, and compare table by table.
    void fixture_importedEqualTableByTable()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto before = ExchangeFixture::snapshot(*db);
        const QString doc = buildFullDbDocument(*db).text;
        ExchangeFixture::emptyAll(*db);
        bool ok = false;
        importFullDbDocument(doc, *db, Break, &ok);
        QVERIFY(ok);
        QCOMPARE(ExchangeFixture::snapshot(*db), before);
    }

    void programmeDate_midnightComesBackAt20_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("stored");
        // A time of midnight comes back as 20:00. Other times keep their hours and minutes and
        // lose the suffix after the seconds, and a date without a suffix is stored as written.
        QTest::newRow("midnight") << "2015-03-07 00:00:00.0" << "2015-03-07 20:00:00";
        QTest::newRow("evening") << "2015-03-07 21:30:00.0" << "2015-03-07 21:30:00";
        QTest::newRow("seconds") << "2015-03-07 20:00:07.7" << "2015-03-07 20:00:07";
        QTest::newRow("no suffix") << "2015-03-07 18:15:00" << "2015-03-07 18:15:00";
    }
    void programmeDate_midnightComesBackAt20()
    {
        QFETCH(QString, written);
        QFETCH(QString, stored);
        TestHome home;
        auto db = home.openDb();
        const QString doc = ExchangeFixture::withEveryTable(
            QStringLiteral("{\"programme\": [ {\n\"id\": \"4\",\n\"band_id\": \"1\",\n\"progname_id\": \"2\","
                           "\n\"locdate\": \"%1\",\n\"location\": \"Eger\",\n\"selected\": \"1\","
                           "\n\"itempos\": \"3\"\n}],\"checksum\" : \"X\"}")
                .arg(written));
        bool ok = false;
        importFullDbDocument(doc, *db, Break, &ok);
        QVERIFY(ok);
        // The document gives selected 1 and itempos 3, yet the stored row has 0 for both.
        QCOMPARE(db->FirstRowText(QStringLiteral("select Locdate||'|'||selected||'|'||itempos from programme where id=4")).value,
                 stored + QStringLiteral("|0|0"));
    }

    void failureInTheMiddle_leavesTheDatabaseAsBefore_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // A row the engine refuses on its own values is left out instead (rowsRefused_leftOut).
        QTest::newRow("row without a member") << "\"fname\": \"Anna\"" << "\"fnamx\": \"Anna\"";
        QTest::newRow("row not an object") << "\"memberof\": [ {" << "\"memberof\": [ 7,{";
        // The profiles value becomes a string, and the rows move under a key that is not a table.
        QTest::newRow("table not an array") << "\"profiles\": [ {" << "\"profiles\": \"none\",\"x\": [ {";
        QTest::newRow("not JSON") << "\"repcfg\": [ {" << "\"repcfg\": [ {{";
    }
    void failureInTheMiddle_leavesTheDatabaseAsBefore()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        QString doc = buildFullDbDocument(*db).text;
        QVERIFY(doc.contains(from));
        doc.replace(from, to);
        // These changes come after the export, so if any table were imported partly the snapshot
        // would differ: the title would go back, or songcfg would refill.
        QVERIFY(db->ExecSql(QStringLiteral("update songs set title='changed' where id=1")).ok());
        QVERIFY(db->ExecSql(QStringLiteral("delete from songcfg")).ok());
        const auto before = ExchangeFixture::snapshot(*db);
        bool ok = true;
        const QString report = importFullDbDocument(doc, *db, Break, &ok);
        QVERIFY(!ok);
        QVERIFY2(report.startsWith(QLatin1String("Import was failed! (")) && report.endsWith(QLatin1Char(')')),
                 qPrintable(report));
        QCOMPARE(ExchangeFixture::snapshot(*db), before);
        // The failed import must not leave a transaction open.
        QVERIFY(!db->InTransaction());
    }

    // Rows the engine refuses on their own values are left out and listed, and
    // the rest is committed; anything else refuses the whole document and the
    // database stays exactly as it was.
    void import_refusedRowsLeftOut_otherFailuresChangeNothing_data()
    {
        QTest::addColumn<QString>("from"); // an edit of the fixture's document
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("setup"); // how the database is made to fail: "read-only", "disk full"
        QTest::addColumn<QStringList>("skipped"); // the report's lines after its first; a refusal: a word of it
        QTest::addColumn<QString>("sql");         // what the import left, for an import
        QTest::addColumn<QString>("value");
        // The header for one refused row; with no refused rows the report has no such lines.
        const QString header = QStringLiteral("1 row(s) of the document could not be stored and were left out:");
        // The new band takes the first place with id 2, so the fixture's own band 2 becomes row 3
        // and is refused. Rows are counted from 1 in document order, and the bands end up
        // Alpha|Twice.
        QTest::newRow("duplicate key")
            << "\"bands\": [ {" << "\"bands\": [ {\n\"id\": \"2\",\n\"name\": \"Twice\"\n},{" << ""
            << QStringList{header, "bands, row 3: UNIQUE constraint failed: Bands.id"}
            << "select group_concat(name, '|') from (select name from bands order by id)" << "Alpha|Twice";
        QTest::newRow("duplicate link row")
            << "\"memberof\": [ {" << "\"memberof\": [ {\n\"band_id\": \"2\",\n\"member_id\": \"2\"\n},{" << ""
            << QStringList{header, "memberof, row 4: UNIQUE constraint failed: MemberOf.band_id, MemberOf.member_id"}
            << "select count(*) from memberof" << "3";
        QTest::newRow("not an integer")
            << "\"settings_id\": \"2\"" << "\"settings_id\": \"two\"" << ""
            << QStringList{header, "dev_settings, row 2: 'two' is not a valid integer value"}
            << "select group_concat(settings_id) from dev_settings" << "1";
        // The empty member_id refuses only its own row; the other two rows of memberof stay.
        QTest::newRow("empty value where the statement splices it")
            << "\"memberof\": [ {\n\"band_id\": \"1\",\n\"member_id\": \"1\""
            << "\"memberof\": [ {\n\"band_id\": \"1\",\n\"member_id\": \"\"" << ""
            << QStringList{header, "memberof, row 1: member_id is empty"}
            << "select group_concat(band_id||'-'||member_id) from memberof" << "1-2,2-2";
        // An empty value that is bound is stored as NULL, and nothing is left out.
        QTest::newRow("empty value where the statement binds it: NULL")
            << "\"link\": \"http://x/?a=1&b=2\"" << "\"link\": \"\"" << "" << QStringList{}
            << "select typeof(link) from songs where id=1" << "null";
        QTest::newRow("read-only database") << "" << "" << "read-only" << QStringList{"readonly"} << "" << "";
        QTest::newRow("disk full") << "" << "" << "disk full" << QStringList{"full"} << "" << "";
    }
    void import_refusedRowsLeftOut_otherFailuresChangeNothing()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, setup);
        QFETCH(QStringList, skipped);
        QFETCH(QString, sql);
        QFETCH(QString, value);
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        QString doc = buildFullDbDocument(*db).text;
        // The document is built from a second database with 300 more songs of 4000 characters
        // each, so it is larger than the first file may grow to.
        if (setup == QLatin1String("disk full")) {
            // A document larger than the database may grow to.
            TestHome large;
            auto other = large.openDb();
            ExchangeFixture::populate(*other);
            for (int id = 100; id < 400; ++id)
                QVERIFY(other->ExecSql(QStringLiteral("insert into songs values(?,'S',1,'',?,'00:01:00')"),
                                       {id, QString(4000, QLatin1Char('l'))}).ok());
            doc = buildFullDbDocument(*other).text;
        }
        QVERIFY(doc.contains(from));
        doc.replace(from, to);
        QVERIFY(db->ExecSql(QStringLiteral("update songs set title='changed' where id=1")).ok());
        const auto before = ExchangeFixture::snapshot(*db);
        if (setup == QLatin1String("read-only"))
            QVERIFY(db->ExecSql(QStringLiteral("PRAGMA query_only=1")).ok());
        if (setup == QLatin1String("disk full"))
            QVERIFY(db->ExecSql(QStringLiteral("PRAGMA max_page_count=") + db->FirstRowText(QStringLiteral("PRAGMA page_count")).value).ok());

        const ImportResult result = ImportPipeline::importDocument(*db, doc, home.importOptions());
        QVERIFY(!db->InTransaction());
        if (!setup.isEmpty()) {
            // A failed import names the cause in its report, leaves the snapshot as it was and
            // makes no automatic backup.
            QCOMPARE(result.status, ImportResult::Failed);
            QVERIFY2(result.report.startsWith(QLatin1String("Import was failed! (")) && result.report.contains(skipped.first()),
                     qPrintable(result.report));
            QCOMPARE(ExchangeFixture::snapshot(*db), before);
            QVERIFY(result.automaticBackup.isEmpty());
            return;
        }
        QVERIFY2(result.ok(), qPrintable(result.report));
        // The skipped lines follow ImportSucceeded directly, joined by CR LF; with none, the
        // report is ImportSucceeded alone.
        QCOMPARE(result.report, QString::fromLatin1(ImportSucceeded) + skipped.join(QStringLiteral("\r\n")));
        // The count leaves out the header line: two lines give 1, and an empty list gives 0
        // through qMax.
        QCOMPARE(result.skippedRows, qint64(qMax(0, int(skipped.size()) - 1)));
        QCOMPARE(db->FirstRowText(sql).value, value);
        // The import went on to the last table and retitled the break song.
        QCOMPARE(db->FirstRowText(QStringLiteral("select count(*) from songcfg")).value, QStringLiteral("3"));
        QCOMPARE(songTitle(*db, 0), Break);
        QCOMPARE(songTitle(*db, 1), QStringLiteral("Song one"));
        QVERIFY(!result.automaticBackup.isEmpty());
    }

    void skippedRows_fiftyListedThenCounted()
    {
        TestHome home;
        auto db = home.openDb();
        QString rows;
        // All 61 bands have id 1, so the first is stored and the other 60 are refused.
        for (int i = 0; i < 61; ++i)
            rows += QStringLiteral("{\"id\": \"1\", \"name\": \"B%1\"},").arg(i);
        rows.chop(1);
        const QString doc = ExchangeFixture::withEveryTable(QStringLiteral("{\"bands\": [ %1],\"checksum\" : \"X\"}").arg(rows));
        const ImportResult result = ImportPipeline::importDocument(*db, doc, home.importOptions());
        QVERIFY2(result.ok(), qPrintable(result.report));
        QCOMPARE(db->FirstRowText(QStringLiteral("select group_concat(id||name) from bands")).value, QStringLiteral("1B0"));
        QCOMPARE(result.skippedRows, qint64(60));
        const QStringList lines = result.skippedReport.split(QStringLiteral("\r\n"));
        // The header, MaxListed rows, then one "more" line. Line k names row k+1, so line
        // MaxListed names row 51, and the 60 refusals leave 10 for the last line.
        QCOMPARE(lines.size(), 1 + SkippedRows::MaxListed + 1);
        QCOMPARE(lines.first(), QStringLiteral("60 row(s) of the document could not be stored and were left out:"));
        QCOMPARE(lines.at(1), QStringLiteral("bands, row 2: UNIQUE constraint failed: Bands.id"));
        QCOMPARE(lines.at(SkippedRows::MaxListed), QStringLiteral("bands, row 51: UNIQUE constraint failed: Bands.id"));
        QCOMPARE(lines.last(), QStringLiteral("… and 10 more."));

        // The same in Hungarian.
        ImportOptions hungarian = home.importOptions();
        hungarian.texts.SetLanguage(Texts::Hungarian);
        // Run again on the same database, the report still counts 60, so the band stored by the
        // first run adds no refusal.
        const ImportResult again = ImportPipeline::importDocument(*db, doc, hungarian);
        const QStringList hu = again.skippedReport.split(QStringLiteral("\r\n"));
        QCOMPARE(hu.first(), QStringLiteral("A dokumentum 60 sora nem tárolható, ezek kimaradtak:"));
        QCOMPARE(hu.at(1), QStringLiteral("bands, 2. sor: UNIQUE constraint failed: Bands.id"));
        QCOMPARE(hu.last(), QStringLiteral("… és még 10."));
    }

    void refusedText_changesNothingAndReportsNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("no checksum") << "{\"bands\": []}";
    }
    void refusedText_changesNothingAndReportsNothing()
    {
        QFETCH(QString, text);
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto before = ExchangeFixture::snapshot(*db);
        // A refused text gives an empty report rather than a failure message.
        QCOMPARE(importFullDbDocument(text, *db, Break), QString());
        QCOMPARE(ExchangeFixture::snapshot(*db), before);
    }

    // Every document the program writes holds every table: one that lacks a
    // table is truncated or forged, and is refused whole.
    void missingTable_refusesTheWholeDocument_data()
    {
        QTest::addColumn<bool>("onlyBands");
        QTest::addColumn<QString>("missing");
        QTest::newRow("bands alone") << true << "artists";
        QTest::newRow("all but the last") << false << "songcfg";
    }
    void missingTable_refusesTheWholeDocument()
    {
        QFETCH(bool, onlyBands);
        QFETCH(QString, missing);
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto before = ExchangeFixture::snapshot(*db);
        QString doc = QStringLiteral("{\"bands\": [],\"checksum\" : \"X\"}");
        if (!onlyBands) {
            doc = buildFullDbDocument(*db).text;
            // Cuts from the songcfg member up to the checksum member, so every other table stays.
            const qsizetype from = doc.indexOf(QStringLiteral(",\"songcfg\": ["));
            doc.remove(from, checksumMemberPos(doc) - from);
        }
        bool ok = true;
        // The report names the first missing table in order: with bands alone, that is artists.
        QCOMPARE(importFullDbDocument(doc, *db, Break, &ok),
                 QStringLiteral("Import was failed! (the document lacks the table %1)").arg(missing));
        QVERIFY(!ok);
        QCOMPARE(ExchangeFixture::snapshot(*db), before);
    }

    // An import takes what the editing dialogs take: a row over a limit is
    // left out and listed, the rest goes in.
    void limits_rowsOverWhatTheDialogsTakeLeftOut_data()
    {
        QTest::addColumn<QString>("tables");
        QTest::addColumn<int>("leftOut");
        QTest::addColumn<QString>("listed");
        const QString song = QStringLiteral("\"songs\": [ {\"id\": \"4\", \"title\": \"%1\", \"artist_id\": \"1\", "
                                            "\"link\": \"\", \"lyrics\": \"%2\", \"duration\": \"00:03:00\"}]");
        // 35 copies of U+0151 pass, so the title limit counts characters, not UTF-8 bytes.
        QTest::newRow("title of 35 wide characters")
            << song.arg(QString(35, QChar(0x151)), QString()) << 0 << QString();
        QTest::newRow("title of 36") << song.arg(QString(36, QLatin1Char('t')), QString()) << 1
                                     << "songs, row 1: title is longer than 35 characters";
        QTest::newRow("lyrics of 64 KiB") << song.arg(QStringLiteral("T"), QString(65536, QLatin1Char('l'))) << 0
                                          << QString();
        // 65535 ASCII letters plus one two-byte character make 65537 UTF-8 bytes, so the lyrics
        // limit counts bytes.
        QTest::newRow("lyrics over 64 KiB") << song.arg(QStringLiteral("T"), QString(65535, QLatin1Char('l')) + QChar(0x151))
                                            << 1 << "songs, row 1: lyrics is larger than 65536 bytes";
        QTest::newRow("a member's nickname")
            << QStringLiteral("\"members\": [ {\"id\": \"5\", \"fname\": \"A\", \"sname\": \"B\", "
                              "\"nname\": \"%1\"}]").arg(QString(11, QLatin1Char('n')))
            << 1 << "members, row 1: nname is longer than 10 characters";
        QString entries;
        for (int i = 0; i < FieldLimits::PlaylistEntries + 4; ++i) // 3 of playlist 8, 2001 of 7
            entries += QStringLiteral("%1{\"song_id\": \"1\", \"prog_id\": \"%2\", \"number\": \"%3\", "
                                      "\"disp_number\": \"%3.\"}")
                           .arg(i ? QStringLiteral(",") : QString())
                           .arg(i < 3 ? 8 : 7)
                           .arg(i);
        // Playlist 7 gets one entry more than PlaylistEntries, so only its last entry, row
        // PlaylistEntries+4 in the document, is refused.
        QTest::newRow("a playlist's entries") << QStringLiteral("\"lists\": [ %1]").arg(entries) << 1
                                              << QStringLiteral("lists, row %1: more than %2 rows with prog_id 7")
                                                     .arg(FieldLimits::PlaylistEntries + 4)
                                                     .arg(FieldLimits::PlaylistEntries);
    }
    void limits_rowsOverWhatTheDialogsTakeLeftOut()
    {
        QFETCH(QString, tables);
        QFETCH(int, leftOut);
        QFETCH(QString, listed);
        TestHome home;
        auto db = home.openDb();
        const QString doc = ExchangeFixture::withEveryTable(QLatin1Char('{') + tables + QStringLiteral(",\"checksum\" : \"X\"}"));
        const ImportResult result = ImportPipeline::importDocument(*db, doc, home.importOptions());
        QVERIFY2(result.ok(), qPrintable(result.report.left(300)));
        QCOMPARE(result.skippedRows, qint64(leftOut));
        if (leftOut)
            QVERIFY2(result.skippedReport.contains(listed), qPrintable(result.skippedReport));
    }

    void deviceFlags_readAsYesOrNo()
    {
        TestHome home;
        auto db = home.openDb();
        const QString doc = ExchangeFixture::withEveryTable(QStringLiteral(
            "{\"devices\": [ {\"id\": \"3\", \"member_id\": \"1\", \"name\": \"ABC\", \"song_id\": \"True\","
            " \"song_title\": \"FALSE\", \"singer_name\": \"1\", \"tempo\": \"0\", \"measure\": \"yes\","
            " \"keyof\": true, \"info\": \"\", \"descr\": \"\", \"synch\": \"\"}],\"checksum\" : \"X\"}"));
        bool ok = false;
        importFullDbDocument(doc, *db, Break, &ok);
        QVERIFY(ok);
        // "True", "1" and JSON true read as 1, while "FALSE", "0" and "yes" read as 0. The empty
        // info is stored as NULL, so the result is "101001N".
        QCOMPARE(db->FirstRowText(QStringLiteral(
                     "select song_id||song_title||singer_name||tempo||measure||keyof||ifnull(info,'N') from devices")).value,
                 QStringLiteral("101001N"));
    }

    void olderDocuments_rawCharactersAndLoneBackslashesRead()
    {
        TestHome home;
        auto db = home.openDb();
        // Once the C++ escapes are undone, the JSON title holds \p and \x, which are not JSON
        // escapes, and the lyrics hold a raw tab and CR LF. The import keeps the backslashes and
        // the raw characters.
        const QString doc = ExchangeFixture::withEveryTable(
            QStringLiteral("{\"songs\": [ {\n\"id\": \"4\",\n\"title\": \"C:\\path\\x \\\"q\\\"\",\n"
                           "\"artist_id\": \"1\",\n\"link\": \"\",\n\"lyrics\": \"a\tb\r\nc\",\n"
                           "\"duration\": \"00:01:00\"\n}],\"checksum\" : \"X\"}"));
        bool ok = false;
        importFullDbDocument(doc, *db, Break, &ok);
        QVERIFY(ok);
        QCOMPARE(songTitle(*db, 4), QStringLiteral("C:\\path\\x \"q\""));
        QCOMPARE(db->FirstRowText(QStringLiteral("select lyrics from songs where id=4")).value, QStringLiteral("a\tb\r\nc"));
    }

    void wrappedDocument_isUnwrapped()
    {
        TestHome home;
        auto db = home.openDb();
        const QString inner =
            ExchangeFixture::withEveryTable(QStringLiteral("{\"bands\": [ {\"id\": \"3\", \"name\": \"Wrapped\"}]}"));
        // The inner document is dumped into the Result member as one JSON string.
        const QString doc = QStringLiteral("{\"Result\": ") + QString::fromStdString(JsonReader::Json(inner.toStdString()).dump())
                            + QStringLiteral(",\"checksum\" : \"X\"}");
        bool ok = false;
        importFullDbDocument(doc, *db, Break, &ok);
        QVERIFY(ok);
        QCOMPARE(db->FirstRowText(QStringLiteral("select name from bands where id=3")).value, QStringLiteral("Wrapped"));
    }

    void wrappedDocument_outerTablesDoNotCount()
    {
        // Read as a stream, the outer tables come before the last member tells
        // that the document is wrapped: only the inner document may remain.
        TestHome home;
        auto db = home.openDb();
        const QString inner =
            ExchangeFixture::withEveryTable(QStringLiteral("{\"bands\": [ {\"id\": \"3\", \"name\": \"Inner\"}]}"));
        // The outer artists row has an id that is not a number; ok and the empty artists table
        // show that the outer tables were dropped, not imported.
        const QString doc = QStringLiteral("{\"bands\": [ {\"id\": \"9\", \"name\": \"Outer\"}],\"artists\": [ {\"id\": \"x\"}],"
                                           "\"Result\": ")
                            + QString::fromStdString(JsonReader::Json(inner.toStdString()).dump())
                            + QStringLiteral(",\"checksum\" : \"X\"}");
        bool ok = false;
        const QString report = importFullDbDocument(doc, *db, Break, &ok);
        QVERIFY2(ok, qPrintable(report));
        QCOMPARE(db->FirstRowText(QStringLiteral("select group_concat(id||name) from bands")).value, QStringLiteral("3Inner"));
        QCOMPARE(db->RecordCount(QStringLiteral("select * from artists")).value, 0);
    }

    void breakSong_takesTheActiveLanguagesTitle_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << int(Texts::English) << "BREAK";
        QTest::newRow("Hungarian") << int(Texts::Hungarian) << QString::fromUtf8("SZÜNET");
    }
    void breakSong_takesTheActiveLanguagesTitle()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        TestHome home;
        auto db = home.openDb();
        const QString doc = buildFullDbDocument(*db).text;
        bool ok = false;
        // The break title is looked up in the chosen language's texts and passed to the import.
        importFullDbDocument(doc, *db, Texts(Texts::Language(language)).Text("titleBreak"), &ok);
        QVERIFY(ok);
        QCOMPARE(songTitle(*db, 0), title);
    }

    void incompleteDocument_isReportedNotComplete()
    {
        TestHome home;
        auto db = home.openDb();
        // Without that table the build cannot complete, and the error names the table.
        QVERIFY(db->ExecSql(QStringLiteral("drop table songprofile")).ok());
        const FullDbDocumentResult doc = buildFullDbDocument(*db);
        QVERIFY(!doc.ok());
        QVERIFY(doc.error.contains(QLatin1String("songprofile")));
    }

    void reply_importedWhenItsChecksumMatches()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto before = ExchangeFixture::snapshot(*db);
        const QString doc = buildFullDbDocument(*db).text;
        const QString reply = QStringLiteral("{\"Result\": ") + QString::fromStdString(JsonReader::Json(doc.toStdString()).dump())
                              + QStringLiteral(",\"Message\": \"fine\",\"Counter\": \"42\"}");
        ExchangeFixture::emptyAll(*db);
        bool ok = false;
        ServiceState service;
        // The expected checksum is computed from the document inside the reply. The reply's
        // Message and Counter go into the service state, and the counter's text "42" is read as a
        // number.
        QCOMPARE(importFullDbReply(reply, *db, Tjsonutils::lineChecksum(doc), Break, service, &ok),
                 QString::fromLatin1(ReplyImportSucceeded));
        QVERIFY(ok);
        QCOMPARE(ExchangeFixture::snapshot(*db), before);
        QCOMPARE(service.ServiceMessage, QStringLiteral("fine"));
        QCOMPARE(service.ServerCounter, 42);
    }

    void reply_refusedAndReported_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("report");
        // With a wrong checksum the report is only the failure line; otherwise the Message, or the
        // whole reply when it is not JSON, follows after CR LF.
        QTest::newRow("wrong checksum") << "{\"Result\": \"{}\",\"Message\": \"ok\"}" << "Import was failed!";
        QTest::newRow("no result") << "{\"Message\": \"(failed: locked)\"}" << "Import was failed!\r\n(failed: locked)";
        QTest::newRow("not JSON") << "<html>(fail)</html>" << "Import was failed!\r\n<html>(fail)</html>";
    }
    void reply_refusedAndReported()
    {
        QFETCH(QString, reply);
        QFETCH(QString, report);
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto before = ExchangeFixture::snapshot(*db);
        bool ok = true;
        ServiceState service;
        QCOMPARE(importFullDbReply(reply, *db, QStringLiteral("0000"), Break, service, &ok), report);
        QVERIFY(!ok);
        // The report also becomes the service message.
        QCOMPARE(service.ServiceMessage, report);
        QCOMPARE(ExchangeFixture::snapshot(*db), before);
    }

    void document_isOneSnapshot_whileAnotherConnectionCommits()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const QString before = buildFullDbDocument(*db).text;
        // Bands are read before songs: a commit between the two must not show in the document.
        CommitWhenReading writer{home.dbFile(), ExchangedTables::selectSql(*ExchangedTables::find(u"songs")).toUtf8(),
                                 {QStringLiteral("update bands set name='New'"), QStringLiteral("update songs set title='New'")}};
        // The trace is installed on this connection's raw handle and removed right after the
        // build, so other reads are not traced.
        sqlite3_trace_v2(Statement::handleOf(*db), SQLITE_TRACE_STMT, &CommitWhenReading::trace, &writer);
        const FullDbDocumentResult during = buildFullDbDocument(*db);
        sqlite3_trace_v2(Statement::handleOf(*db), 0, nullptr, nullptr);
        QVERIFY(writer.done);
        QVERIFY(during.ok());
        // The document equals the one built before, although both tables changed in the middle of
        // the build, so the whole build reads from one snapshot.
        QCOMPARE(during.text, before);
        // The concurrent commit did land in the database.
        QCOMPARE(songTitle(*db, 1), QStringLiteral("New"));
        QVERIFY(!db->InTransaction());
    }

    void deepNesting_refusedWithAMessage_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("array 100,000 deep") << deepArray(100000);
        QTest::newRow("object 200,000 deep") << deepObject(200000);
        // One level past the limit is enough to refuse the document.
        QTest::newRow("just too deep") << deepArray(JsonReader::MaxDepth + 1);
    }
    void deepNesting_refusedWithAMessage()
    {
        QFETCH(QString, title);
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto before = ExchangeFixture::snapshot(*db);
        bool ok = true;
        const QString report = importFullDbDocument(songDocument(title), *db, Break, &ok);
        QVERIFY(!ok);
        QCOMPARE(report, QStringLiteral("Import was failed! (%1)").arg(JsonReader::tooDeepMessage()));
        QCOMPARE(ExchangeFixture::snapshot(*db), before);
        // The tree reader of the service replies refuses it the same way.
        JsonReader::Json parsed;
        QString error;
        QVERIFY(!JsonReader::parse(title, parsed, &error));
        QCOMPARE(error, JsonReader::tooDeepMessage());
    }

    void shallowNesting_readsAsEmptyText()
    {
        TestHome home;
        auto db = home.openDb();
        bool ok = false;
        // Three levels under the limit, the nested array is read without error, and a title that
        // is not text is stored as NULL.
        const QString report = importFullDbDocument(songDocument(deepArray(JsonReader::MaxDepth - 3)), *db, Break, &ok);
        QVERIFY2(ok, qPrintable(report));
        QCOMPARE(db->RecordCount(QStringLiteral("select * from songs where id=4 and title is null")).value, 1);
    }

    void noExchangedTable_refusedAndNothingChanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("foo only") << "{\"foo\": [],\"checksum\" : \"X\"}";
        QTest::newRow("empty object") << "{,\"checksum\" : \"X\"}";
        QTest::newRow("wrapped foo") << "{\"Result\": \"{\\\"foo\\\": []}\",\"checksum\" : \"X\"}";
        // Table names match only in their exact case, so "Bands" is not a table.
        QTest::newRow("table name in other case") << "{\"Bands\": [],\"checksum\" : \"X\"}";
    }
    void noExchangedTable_refusedAndNothingChanged()
    {
        QFETCH(QString, text);
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto before = ExchangeFixture::snapshot(*db);
        bool ok = true;
        const QString report = importFullDbDocument(text, *db, Break, &ok);
        QVERIFY(!ok);
        QVERIFY2(report.startsWith(QLatin1String("Import was failed! (")), qPrintable(report));
        QCOMPARE(ExchangeFixture::snapshot(*db), before);
    }

    void longOffendingValues_cutInTheReport_data()
    {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<bool>("rowLeftOut"); // the row is left out and listed; else the import fails
        // A million digits make the offending value far longer than any report may be.
        const QString huge(1000000, QLatin1Char('7'));
        QTest::newRow("not an integer") << ExchangeFixture::withEveryTable(QStringLiteral("{\"bands\": [ {\"id\": \"x%1\", \"name\": \"A\"}],\"checksum\" : \"X\"}").arg(huge)) << true;
        QTest::newRow("not a date") << ExchangeFixture::withEveryTable(QStringLiteral("{\"programme\": [ {\"id\": \"1\", \"band_id\": \"1\", \"progname_id\": \"1\","
                                                      " \"locdate\": \"x%1\", \"location\": \"\"}],\"checksum\" : \"X\"}").arg(huge)) << true;
        QTest::newRow("unterminated string") << QStringLiteral("{\"bands\": [ {\"id\": \"1\", \"name\": \"%1,\"checksum\" : \"X\"}").arg(huge) << false;
        QTest::newRow("unterminated string with apostrophes")
            << QStringLiteral("{\"bands\": [ {\"id\": \"1\", \"name\": \"it's %1 'x' ,\"checksum\" : \"X\"}").arg(huge) << false;
        QTest::newRow("long number") << QStringLiteral("{\"bands\": [ {\"id\": %1x, \"name\": \"A\"}],\"checksum\" : \"X\"}").arg(huge) << false;
    }
    void longOffendingValues_cutInTheReport()
    {
        QFETCH(QString, doc);
        QFETCH(bool, rowLeftOut);
        TestHome home;
        auto db = home.openDb();
        if (rowLeftOut) {
            const ImportResult result = ImportPipeline::importDocument(*db, doc, home.importOptions());
            QVERIFY2(result.ok(), qPrintable(result.report.left(300)));
            QCOMPARE(result.skippedRows, qint64(1));
            // The report stays under 600 characters yet holds a run of the digits, so the value is
            // cut, not dropped.
            QVERIFY2(result.report.size() < 600, qPrintable(result.report.left(600)));
            QVERIFY2(result.report.contains(QStringLiteral("77777777")), qPrintable(result.report));
            return;
        }
        bool ok = true;
        const QString report = importFullDbDocument(doc, *db, Break, &ok);
        QVERIFY(!ok);
        QVERIFY2(report.startsWith(QLatin1String("Import was failed! (")), qPrintable(report.left(300)));
        QVERIFY2(report.size() < 600, qPrintable(report.left(600)));
        QVERIFY2(report.contains(QStringLiteral("77777777")), qPrintable(report));
    }

    void streamedValues_crossingReadPieces_keepEveryCharacter()
    {
        // Values as long as the lyrics may be, more than one of the reader's
        // pieces each in the document's text, with every kind of escape at
        // many offsets.
        TestHome home;
        auto db = home.openDb();
        // The unit mixes quotes, backslashes, a JSON-like escape written out, a tab, CR LF,
        // characters of two, three and four UTF-8 bytes and a control character, so escapes land
        // on both sides of piece boundaries.
        const QString unit = QString::fromUtf8("a\\b\"c\u00e9\t\r\n\\u0041ő€😀\x01\\x ");
        QStringList values;
        for (int id = 9; id < 16; ++id) {
            // Cut as UTF-8 at the limit; a character cut in two reads back as U+FFFD and goes.
            const QByteArray bytes = unit.repeated(FieldLimits::LyricsBytes / int(unit.size())).toUtf8();
            // Each id cuts 13 bytes fewer: id 9 at the limit, id 15 at the limit less 78. This
            // moves the place where values cross the reader's pieces.
            QString value = QString::fromUtf8(bytes.left(FieldLimits::LyricsBytes - (id - 9) * 13));
            if (value.endsWith(QChar::ReplacementCharacter))
                value.chop(1);
            values << value;
            QVERIFY(db->ExecSql(QStringLiteral("insert into songs values(?,'T',1,'',?,'00:02:00')"), {id, value}).ok());
        }
        const QString doc = buildFullDbDocument(*db).text;
        QVERIFY(db->ExecSql(QStringLiteral("delete from songs where id>=9")).ok());
        bool ok = false;
        QCOMPARE(importFullDbDocument(doc, *db, Break, &ok), QString::fromLatin1(ImportSucceeded));
        for (int id = 9; id < 16; ++id)
            QCOMPARE(db->FirstRowText(QStringLiteral("select lyrics from songs where id=?"), {id}).value, values[id - 9]);
    }

    void repeatedTable_lastOneCounts()
    {
        TestHome home;
        auto db = home.openDb();
        bool ok = false;
        // Receives the rows left out, so the test can see that the first bands table's refused row
        // is gone.
        SkippedRows skipped;
        const QString report = importFullDbDocument(ExchangeFixture::withEveryTable(QStringLiteral(
            "{\"bands\": [ {\"id\": \"x\", \"name\": \"Bad\"}],\"artists\": [],"
            "\"bands\": [ {\"id\": \"2\", \"name\": \"Good\"}],\"checksum\" : \"X\"}")), *db, Break, &ok, nullptr, &skipped);
        QVERIFY2(ok, qPrintable(report));
        // The row left out of the first one went with it.
        QVERIFY(skipped.isEmpty());
        QCOMPARE(db->FirstRowText(QStringLiteral("select group_concat(id||name) from bands")).value, QStringLiteral("2Good"));
    }

    void severalFailures_theFirstTableInImportOrderIsReported()
    {
        TestHome home;
        auto db = home.openDb();
        bool ok = true;
        // songcfg comes first in the text, bands first in import order.
        const QString report = importFullDbDocument(QStringLiteral(
            "{\"songcfg\": [ {\"x\": \"1\"}],\"bands\": [ {\"id\": \"1\", \"nam\": \"A\"}],\"checksum\" : \"X\"}"),
            *db, Break, &ok);
        QVERIFY(!ok);
        // Two tables fail, yet the report names bands, which comes before songcfg in import order.
        QCOMPARE(report, QStringLiteral("Import was failed! (row 1 of bands has no member name)"));
    }

    void serviceReply_readsMessageAndCounter()
    {
        ServiceState service{QStringLiteral("old"), 5};
        // A numeric Counter updates the counter. With no Message the old message stays, and
        // members that are not known are ignored.
        QCOMPARE(parseServiceReply(QStringLiteral("{\"Counter\": 17, \"Other\": 1}"), service), QString());
        QCOMPARE(service.ServiceMessage, QStringLiteral("old"));
        QCOMPARE(service.ServerCounter, 17);
        QCOMPARE(parseServiceReply(QStringLiteral("{\"Message\": \"hello\"}"), service), QString());
        QCOMPARE(service.ServiceMessage, QStringLiteral("hello"));
        // A reply that is not JSON is returned as the error and also kept as the service message.
        QCOMPARE(parseServiceReply(QStringLiteral("Service unavailable"), service), QStringLiteral("Service unavailable"));
        QCOMPARE(service.ServiceMessage, QStringLiteral("Service unavailable"));
    }
};

// QTEST_GUILESS_MAIN starts no GUI application, since this file builds and imports documents only.
QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
