// SPDX-License-Identifier: MIT
// The database access object: results instead of exceptions, and its edge cases.
#include "store/Statement.h"
#include "store/TDBMaint.h"
#include "testsupport/TestHome.h"

#include <QThread>
#include <QtTest>

// Each test opens its own TestHome and database, so no rows or transaction state carry over from
// one test to the next.
class TstDBMaint : public QObject
{
    Q_OBJECT

private:
    // The first name is padded with blanks so the list tests can show that captions come back
    // trimmed ("  Alpha  " reads "Alpha").
    static void fillBands(TDBMaint &db)
    {
        QVERIFY(db.ExecSql("insert into bands values(0, '  Alpha  ')").ok());
        QVERIFY(db.ExecSql("insert into bands values(1, 'Beta')").ok());
        QVERIFY(db.ExecSql("insert into bands values(2, 'Gamma')").ok());
    }

private slots:
    // A failed count answers -1, not 0, which keeps it apart from a query that matches no rows.
    // The engine's message, naming the missing table, travels in error.
    void recordCount_countsRowsAndAnswersMinusOneOnFailure()
    {
        TestHome home;
        auto db = home.openDb();
        fillBands(*db);
        QCOMPARE(db->RecordCount("select * from bands").value, 3);
        QCOMPARE(db->RecordCount("select * from bands where name=?", {"Beta"}).value, 1);
        QCOMPARE(db->RecordCount("select * from bands where id>5").value, 0);
        const ResultOf<int> failed = db->RecordCount("select * from nosuchtable");
        QCOMPARE(failed.value, -1);
        QVERIFY(failed.error.contains("nosuchtable"));
    }

    // Each row maps a type code and input text to what the column holds, written as typeof, a bar,
    // then the value. An empty value is stored as NULL for integers and strings alike. Of the
    // boolean inputs shown, "TRUE" and "1" store 1, while "yes" and "false" store 0. All three
    // date forms are stored as hyphenated year-first text. With slashes the month comes first:
    // "05/01/2020" is stored as 2020-05-01.
    void execParams_convertsEachTypeCode_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored"); // typeof() + "|" + value
        QTest::newRow("integer") << int(ftInteger) << "42" << "integer|42";
        QTest::newRow("empty integer is NULL") << int(ftInteger) << "" << "null|";
        QTest::newRow("empty string is NULL") << int(ftString) << "" << "null|";
        QTest::newRow("string as is") << int(ftString) << " 007 " << "text| 007 ";
        QTest::newRow("boolean TRUE") << int(ftBoolean) << "TRUE" << "integer|1";
        QTest::newRow("boolean 1") << int(ftBoolean) << "1" << "integer|1";
        QTest::newRow("boolean yes") << int(ftBoolean) << "yes" << "integer|0";
        QTest::newRow("boolean false") << int(ftBoolean) << "false" << "integer|0";
        QTest::newRow("date with hyphens, year first")
            << int(ftDateTime) << "2020-05-01 20:00:00" << "text|2020-05-01 20:00:00";
        QTest::newRow("date with slashes, month first")
            << int(ftDateTime) << "05/01/2020 20:00:00" << "text|2020-05-01 20:00:00";
        QTest::newRow("date with dots, year first")
            << int(ftDateTime) << "2020.05.01 20:30:15" << "text|2020-05-01 20:30:15";
    }

    void execParams_convertsEachTypeCode()
    {
        QFETCH(int, type);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql("create table t (id integer, v)").ok());
        // Values and type codes are parallel lists matched by position to :p0 and :p1. Column v
        // has no declared type, so typeof shows exactly what ExecParams bound.
        const Result inserted = db->ExecParams("insert into t (id, v) values(:p0, :p1)", {"1", value}, {ftInteger, type});
        QVERIFY2(inserted.ok(), qPrintable(inserted.error));
        // ifnull turns a stored NULL into an empty string after the bar, giving "null|".
        QCOMPARE(db->FirstRowText("select typeof(v) || '|' || ifnull(v, '') from t where id=1").value, stored);
    }

    void execParams_badValue_failsAndRunsNothing_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("type");
        QTest::newRow("date without separator") << "20200501 200000" << int(ftDateTime);
        QTest::newRow("impossible date") << "2020-13-45 20:00:00" << int(ftDateTime);
        QTest::newRow("integer that is not one") << "12a" << int(ftInteger);
    }

    // A value that fails conversion stops the whole call before anything runs. No row appears,
    // although the values for a and c are valid, and the error message quotes the offending value.
    void execParams_badValue_failsAndRunsNothing()
    {
        QFETCH(QString, value);
        QFETCH(int, type);
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql("create table t (a, b, c)").ok());
        const Result inserted =
            db->ExecParams("insert into t (a,b,c) values(:a,:b,:c)", {"x", value, "z"}, {ftString, type, ftString});
        QVERIFY(!inserted.ok());
        QVERIFY(inserted.error.contains(value));
        QCOMPARE(db->RecordCount("select * from t").value, 0);
    }

    // Inserting id 7 a second time breaks the key on bands, and the engine's UNIQUE message comes
    // back in the Result.
    void execParams_engineFailure_failsWithTheEngineMessage()
    {
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql("insert into bands values(7, 'Taken')").ok());
        const Result again =
            db->ExecParams("insert into bands (id,name) values(:p0,:p1)", {"7", "Again"}, {ftInteger, ftString});
        QVERIFY(!again.ok());
        QVERIFY2(again.error.contains("UNIQUE", Qt::CaseInsensitive), qPrintable(again.error));
        // The error travels with the failed call only: a later call answers for itself.
        const Result later = db->ExecSql("select 1");
        QVERIFY(later.ok());
        QVERIFY(later.error.isEmpty());
        QVERIFY(again.error.contains("UNIQUE", Qt::CaseInsensitive));
    }

    void hostileText_isStoredAndFoundLiterally_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("double quotes") << R"(a" or "1"="1)";
        QTest::newRow("apostrophe") << "Rock'n Roll";
        QTest::newRow("statement end") << "x'); delete from songs; --";
    }

    // Quotes, apostrophes and statement terminators go in as bound parameters. An equality match
    // with the same text finds exactly the new row, id 2.
    void hostileText_isStoredAndFoundLiterally()
    {
        QFETCH(QString, title);
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql("insert into songs values(1, 'Plain', 0, '', '', '00:03:00')").ok());
        QVERIFY(db->ExecParams("insert into songs (id,title,artist_id,Link,lyrics,duration) values(?,?,?,?,?,?)",
                               {"2", title, "0", "", "", "00:04:00"},
                               {ftInteger, ftString, ftInteger, ftString, ftString, ftString}).ok());
        QCOMPARE(db->RecordCount("select * from songs where title=?", {title}).value, 1);
        QCOMPARE(db->FirstRowText("select id from songs where title=?", {title}).value, QString("2"));
        // Three rows means the two inserted here plus one the fresh database already holds. The
        // text in the "statement end" case deleted nothing.
        QCOMPARE(db->RecordCount("select * from songs").value, 3);
    }

    // The first argument adds a leading entry with that caption and the integer id -1. The entries
    // read from the table keep their ids as text and their captions trimmed. Column names are
    // matched regardless of case ("id" finds the alias ID, and "NAME" finds name).
    void selectList_trimsAndStartsWithTheFirstEntry()
    {
        TestHome home;
        auto db = home.openDb();
        fillBands(*db);
        const TDBList list = db->SelectList("*", "select id as ID, name from bands order by id", "id", "NAME").value;
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[0].caption, QString("*"));
        QCOMPARE(list[0].id.typeId(), QMetaType::Int);
        QCOMPARE(list[0].id.toInt(), -1);
        QCOMPARE(list[1].caption, QString("Alpha"));
        QCOMPARE(list[1].id.typeId(), QMetaType::QString); // SelectList keeps ids as text
        QCOMPARE(list[1].id.toString(), QString("0"));
        QCOMPARE(list[3].caption, QString("Gamma"));

        // An empty first caption adds no leading entry, leaving the three bands.
        const TDBList noFirst = db->SelectList("", "select id, name from bands", "ID", "name").value;
        QCOMPARE(noFirst.size(), 3);
    }

    void listOperations_fillTheirItems()
    {
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql("insert into songs values(5, ' Song ', 0, 'http://x', '', '00:03:15')").ok());
        QVERIFY(db->ExecSql("insert into members values(4, 'Anna', 'Kovács', 'Anni')").ok());

        // The owner list trims the text it keeps in captionValue: " Song " becomes "Song".
        const TDBList owner = db->SelectOwnerList("", "select id, title as name from songs where id>0", "ID", "NAME").value;
        QCOMPARE(owner.size(), 1);
        QCOMPARE(owner[0].id.toInt(), 5);
        QCOMPARE(owner[0].captionValue.toString(), QString("Song"));

        // The arguments name the extra column, then the id column, then the caption column. The
        // caption is trimmed, while captionValue keeps the raw " Song ".
        const TDBList detail = db->SelectDetailList("", "select id, title, duration from songs where id>0",
                                                    "DURATION", "ID", "TITLE").value;
        QCOMPARE(detail.size(), 1);
        QCOMPARE(detail[0].caption, QString("Song"));
        QCOMPARE(detail[0].id.toInt(), 5);
        QCOMPARE(detail[0].extra, QString("00:03:15"));
        QCOMPARE(detail[0].captionValue.toString(), QString(" Song "));

        // The arguments are: "NNAME" fills extra, "SNAME" fills captionValue, "ID" fills the id,
        // and the caption joins SNAME then FNAME. Entry 0 is the leading "-".
        const TDBList joined = db->SelectJoinedList("-", "select id, sname, fname, nname from members where id>=0",
                                                    "NNAME", "SNAME", "ID", {"SNAME", "FNAME"}).value;
        QCOMPARE(joined.size(), 2);
        QCOMPARE(joined[1].caption, QString("Kovács Anna ")); // every caption part ends with a blank
        QCOMPARE(joined[1].extra, QString("Anni"));
        QCOMPARE(joined[1].captionValue.toString(), QString("Kovács"));
        QCOMPARE(joined[1].id.toInt(), 4);

        // The caption parts join in the order given, here first name before surname.
        const TDBList ids = db->SelectJoinedIdList("", "select id, sname, fname from members where id>=0", "id",
                                                   {"fname", "sname"}).value;
        QCOMPARE(ids.size(), 1);
        QCOMPARE(ids[0].caption, QString("Anna Kovács "));
        QCOMPARE(ids[0].id.toInt(), 4);
    }

    // RecordCount fails outright on the overflow. The list builders keep what they read before the
    // failing row and report the error alongside. SelectList keeps "*", "one" and "two", three
    // entries. SelectJoinedIdList has no leading entry, so it keeps two, the last captioned "two
    // ".
    void selectList_failingHalfway_returnsTheEntriesReadBefore()
    {
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql("create table t (id integer primary key, name text, v integer)").ok());
        QVERIFY(db->ExecSql("insert into t values(1, 'one', -1), (2, 'two', -2), (3, 'three', -9223372036854775808), "
                            "(4, 'four', -4)").ok());
        // abs() of the smallest integer overflows: the engine stops on the third row
        // (rows come in key order straight from the table, nothing is sorted first).
        const QString sql = "select id, name, abs(v) as a from t order by id";
        const ResultOf<int> count = db->RecordCount(sql);
        QCOMPARE(count.value, -1);
        QVERIFY2(count.error.contains("overflow"), qPrintable(count.error));

        const ResultOf<TDBList> list = db->SelectList("*", sql, "id", "name");
        QCOMPARE(list.value.size(), 3);
        QCOMPARE(list.value[2].caption, QString("two"));
        QVERIFY2(list.error.contains("overflow"), qPrintable(list.error));

        const ResultOf<TDBList> idList = db->SelectJoinedIdList("", sql, "id", {"name"});
        QCOMPARE(idList.value.size(), 2);
        QVERIFY(idList.value[1].caption == "two ");
        QVERIFY(idList.error.contains("overflow"));

        // When the query cannot run at all, only the leading "*" entry remains and the result is
        // not ok.
        const ResultOf<TDBList> noTable = db->SelectList("*", "select * from nosuchtable", "id", "name");
        QCOMPARE(noTable.value.size(), 1);
        QVERIFY(!noTable.ok());
        // A caption column missing from the result also fails, naming the column, and leaves just
        // the leading entry.
        const ResultOf<TDBList> noColumn = db->SelectList("*", "select id, name from t", "id", "nosuchcolumn");
        QCOMPARE(noColumn.value.size(), 1);
        QVERIFY(noColumn.error.contains("nosuchcolumn"));
    }

    // No row, a NULL value and a failed query all read as an empty string. Only error tells a
    // failure apart from an empty answer.
    void firstRowText_readsTheFirstColumnOfTheFirstRow()
    {
        TestHome home;
        auto db = home.openDb();
        fillBands(*db);
        QCOMPARE(db->FirstRowText("select name, id from bands where id=1").value, QString("Beta"));
        QCOMPARE(db->FirstRowText("select name from bands where id=99").value, QString());
        QCOMPARE(db->FirstRowText("select max(id)+1 from programme").value, QString()); // NULL reads empty
        const ResultOf<QString> failed = db->FirstRowText("select * from nosuchtable");
        QCOMPARE(failed.value, QString());
        QVERIFY(!failed.error.isEmpty());
    }

    void execSql_failure_keepsTheEngineMessage()
    {
        TestHome home;
        auto db = home.openDb();
        const Result r = db->ExecSql("update nosuchtable set x=1");
        QVERIFY(!r.ok());
        QCOMPARE(r.outcome, Result::Failed);
        QVERIFY(r.error.contains("nosuchtable"));
    }

    // Transactions nest by depth. An inner Commit leaves the outer transaction open, and only the
    // outermost Commit ends it.
    void transactions_nestAndARollbackAnywhereUndoesAll()
    {
        TestHome home;
        auto db = home.openDb();
        // Nested commits: kept.
        QVERIFY(db->BeginTransaction().ok());
        QVERIFY(db->ExecSql("insert into bands values(1, 'outer')").ok());
        QVERIFY(db->BeginTransaction().ok());
        QVERIFY(db->ExecSql("insert into bands values(2, 'inner')").ok());
        QVERIFY(db->Commit().ok());
        QVERIFY(db->InTransaction());
        QVERIFY(db->Commit().ok());
        QVERIFY(!db->InTransaction());
        QCOMPARE(db->RecordCount("select * from bands").value, 2);

        // Inner rollback: the outer commit rolls everything back and says so,
        // in its own words, never in those of an earlier failure.
        QVERIFY(!db->ExecSql("update nosuchtable set x=1").ok());
        QVERIFY(db->BeginTransaction().ok());
        QVERIFY(db->ExecSql("insert into bands values(3, 'outer')").ok());
        {
            // Leaving this scope without commit rolls back the inner level. The outer Commit then
            // fails, undoes rows 3 and 4 as well, and closes the transaction, so only the first
            // two rows remain.
            TDBTransaction inner(*db);
            QVERIFY(inner.isOpen());
            QVERIFY(db->ExecSql("insert into bands values(4, 'inner')").ok());
        } // not committed
        const Result outer = db->Commit();
        QVERIFY(!outer.ok());
        QVERIFY(!outer.error.isEmpty());
        QVERIFY2(!outer.error.contains("nosuchtable"), qPrintable(outer.error));
        QVERIFY(!db->InTransaction());
        QCOMPARE(db->RecordCount("select * from bands").value, 2);

        // Outermost rollback.
        {
            // A TDBTransaction destroyed without commit rolls back, so row 5 never lands.
            TDBTransaction tx(*db);
            QVERIFY(db->ExecSql("insert into bands values(5, 'gone')").ok());
        }
        QCOMPARE(db->RecordCount("select * from bands").value, 2);
        {
            TDBTransaction tx(*db);
            QVERIFY(db->ExecSql("insert into bands values(6, 'kept')").ok());
            QVERIFY(tx.commit().ok());
            // A second commit on the same guard fails, and so does a bare Commit with no
            // transaction open.
            QVERIFY(!tx.commit().ok()); // once
        }
        QCOMPARE(db->RecordCount("select * from bands").value, 3);
        QVERIFY(!db->Commit().ok()); // nothing open
    }

    // The worker opens its own TDBMaint on the same file while this connection's statement sits on
    // a row. The worker's insert still has to succeed. written is only read after wait() returns,
    // once the thread is done with it.
    void workerThread_usesItsOwnObjectOnTheSameFile()
    {
        TestHome home;
        auto db = home.openDb();
        fillBands(*db);
        Result written;
        {
            // A read of this connection stays open meanwhile.
            Statement reading(*db, "select * from bands");
            QVERIFY(reading.step() == Statement::Row);
            std::unique_ptr<QThread> worker(QThread::create([&] {
                TDBMaint own;
                written = own.Connect(home.dbFile());
                if (written.ok())
                    written = own.ExecSql("insert into bands values(9, 'From worker')");
            }));
            worker->start();
            QVERIFY(worker->wait(30000));
        }
        QVERIFY2(written.ok(), qPrintable(written.error));
        QCOMPARE(db->FirstRowText("select name from bands where id=9").value, QString("From worker"));
    }

};

// The tests need no widgets, so they run without a GUI application.
QTEST_GUILESS_MAIN(TstDBMaint)
#include "tst_dbmaint.moc"
