// SPDX-License-Identifier: MIT
// The database access object: results instead of exceptions, and its edge cases.
#include "store/TDBMaint.h"
#include "testsupport/TestHome.h"

#include <QFile>
#include <QThread>
#include <QtTest>

class TstDBMaint : public QObject
{
    Q_OBJECT

private:
    static void fillBands(TDBMaint &db)
    {
        QVERIFY(db.ExecSql("insert into bands values(0, '  Alpha  ')"));
        QVERIFY(db.ExecSql("insert into bands values(1, 'Beta')"));
        QVERIFY(db.ExecSql("insert into bands values(2, 'Gamma')"));
    }

private slots:
    void maxValue_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty table reads 0") << "select max(id)+1 from bands" << false << 0;
        QTest::newRow("next id") << "select max(id)+1 from bands" << true << 3;
        QTest::newRow("capitals only: not run") << "SELECT MAX(id) FROM bands" << true << -1;
        QTest::newRow("no max at all") << "select count(*) from bands" << true << -1;
        QTest::newRow("engine error") << "select max(id) from nosuchtable" << true << -1;
    }

    void maxValue()
    {
        QFETCH(QString, sql);
        QFETCH(bool, filled);
        QFETCH(int, expected);
        TestHome home;
        auto db = home.openDb();
        if (filled)
            fillBands(*db);
        db->LastError = "untouched";
        QCOMPARE(db->MaxValue(sql), expected);
        if (!sql.contains("max"))
            QCOMPARE(db->LastError, QString("untouched")); // the database was not asked
        else if (sql.contains("nosuchtable"))
            QVERIFY(db->LastError.contains("nosuchtable"));
        else
            QVERIFY(db->LastError.isEmpty());
    }

    void recordCount_countsRowsAndAnswersMinusOneOnFailure()
    {
        TestHome home;
        auto db = home.openDb();
        fillBands(*db);
        QCOMPARE(db->RecordCount("select * from bands"), 3);
        QCOMPARE(db->RecordCount("select * from bands where name=?", {"Beta"}), 1);
        QCOMPARE(db->RecordCount("select * from bands where id>5"), 0);
        QCOMPARE(db->RecordCount("select * from nosuchtable"), -1);
        QVERIFY(db->LastError.contains("nosuchtable"));
    }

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
        QVERIFY(db->ExecSql("create table t (id integer, v)"));
        QVERIFY2(db->ExecParams("insert into t (id, v) values(:p0, :p1)", {"1", value}, {"p0", "p1"},
                                {ftInteger, type}),
                 qPrintable(db->LastError));
        QCOMPARE(db->FirstRowText("select typeof(v) || '|' || ifnull(v, '') from t where id=1"), stored);
    }

    void execParams_badValue_failsWithTraceAndRunsNothing_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("type");
        QTest::newRow("date without separator") << "20200501 200000" << int(ftDateTime);
        QTest::newRow("impossible date") << "2020-13-45 20:00:00" << int(ftDateTime);
        QTest::newRow("integer that is not one") << "12a" << int(ftInteger);
    }

    void execParams_badValue_failsWithTraceAndRunsNothing()
    {
        QFETCH(QString, value);
        QFETCH(int, type);
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql("create table t (a, b, c)"));
        QVERIFY(!db->ExecParams("insert into t (a,b,c) values(:a,:b,:c)", {"x", value, "z"}, {"a", "b", "c"},
                                {ftString, type, ftString}));
        QVERIFY(!db->LastError.isEmpty());
        QCOMPARE(db->LastStatement, "insert into t (a,b,c) values(:a,:b,:c) Values=;a:x;b:" + value + ";c:z");
        QCOMPARE(db->RecordCount("select * from t"), 0);
    }

    void execParams_engineFailure_tracesEveryParameter()
    {
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql("insert into bands values(7, 'Taken')"));
        QVERIFY(!db->ExecParams("insert into bands (id,name) values(:p0,:p1)", {"7", "Again"}, {"p0", "p1"},
                                {ftInteger, ftString}));
        QVERIFY2(db->LastError.contains("UNIQUE", Qt::CaseInsensitive), qPrintable(db->LastError));
        QCOMPARE(db->LastStatement, QString("insert into bands (id,name) values(:p0,:p1) Values=;p0:7;p1:Again"));
        // A later success does not clear what failed.
        QVERIFY(db->ExecSql("select 1"));
        QVERIFY(db->LastError.isEmpty());
        QCOMPARE(db->LastStatement, QString("insert into bands (id,name) values(:p0,:p1) Values=;p0:7;p1:Again"));
    }

    void hostileText_isStoredAndFoundLiterally_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("double quotes") << R"(a" or "1"="1)";
        QTest::newRow("apostrophe") << "Rock'n Roll";
        QTest::newRow("statement end") << "x'); delete from songs; --";
    }

    void hostileText_isStoredAndFoundLiterally()
    {
        QFETCH(QString, title);
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql("insert into songs values(1, 'Plain', 0, '', '', '00:03:00')"));
        QVERIFY(db->ExecParams("insert into songs (id,title,artist_id,Link,lyrics,duration) values(?,?,?,?,?,?)",
                               {"2", title, "0", "", "", "00:04:00"}, {"p0", "p1", "p2", "p3", "p4", "p5"},
                               {ftInteger, ftString, ftInteger, ftString, ftString, ftString}));
        QCOMPARE(db->RecordCount("select * from songs where title=?", {title}), 1);
        QCOMPARE(db->FirstRowText("select id from songs where title=?", {title}), QString("2"));
        QCOMPARE(db->RecordCount("select * from songs"), 3);
    }

    void selectList_trimsAndStartsWithTheFirstEntry()
    {
        TestHome home;
        auto db = home.openDb();
        fillBands(*db);
        const TDBList list = db->SelectList("*", "select id as ID, name from bands order by id", "id", "NAME");
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[0].caption, QString("*"));
        QCOMPARE(list[0].id.typeId(), QMetaType::Int);
        QCOMPARE(list[0].id.toInt(), -1);
        QCOMPARE(list[1].caption, QString("Alpha"));
        QCOMPARE(list[1].id.typeId(), QMetaType::QString); // SelectList keeps ids as text
        QCOMPARE(list[1].id.toString(), QString("0"));
        QCOMPARE(list[3].caption, QString("Gamma"));

        const TDBList noFirst = db->SelectList("", "select id, name from bands", "ID", "name");
        QCOMPARE(noFirst.size(), 3);
    }

    void listOperations_fillTheirItems()
    {
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql("insert into songs values(5, ' Song ', 0, 'http://x', '', '00:03:15')"));
        QVERIFY(db->ExecSql("insert into members values(4, 'Anna', 'Kovács', 'Anni')"));

        const TDBList owner = db->SelectOwnerList("", "select id, title as name from songs where id>0", "ID", "NAME");
        QCOMPARE(owner.size(), 1);
        QCOMPARE(owner[0].id.toInt(), 5);
        QCOMPARE(owner[0].captionValue.toString(), QString("Song"));

        const TDBList detail = db->SelectDetailList("", "select id, title, duration from songs where id>0",
                                                    "DURATION", "ID", "TITLE");
        QCOMPARE(detail.size(), 1);
        QCOMPARE(detail[0].caption, QString("Song"));
        QCOMPARE(detail[0].id.toInt(), 5);
        QCOMPARE(detail[0].extra, QString("00:03:15"));
        QCOMPARE(detail[0].captionValue.toString(), QString(" Song "));

        const TDBList joined = db->SelectJoinedList("-", "select id, sname, fname, nname from members where id>=0",
                                                    "NNAME", "SNAME", "ID", {"SNAME", "FNAME"});
        QCOMPARE(joined.size(), 2);
        QCOMPARE(joined[1].caption, QString("Kovács Anna ")); // every caption part ends with a blank
        QCOMPARE(joined[1].extra, QString("Anni"));
        QCOMPARE(joined[1].captionValue.toString(), QString("Kovács"));
        QCOMPARE(joined[1].id.toInt(), 4);

        const TDBList ids = db->SelectJoinedIdList("", "select id, sname, fname from members where id>=0", "id",
                                                   {"fname", "sname"});
        QCOMPARE(ids.size(), 1);
        QCOMPARE(ids[0].caption, QString("Anna Kovács "));
        QCOMPARE(ids[0].id.toInt(), 4);
    }

    void selectList_failingHalfway_returnsTheEntriesReadBefore()
    {
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql("create table t (id integer primary key, name text, v integer)"));
        QVERIFY(db->ExecSql("insert into t values(1, 'one', -1), (2, 'two', -2), (3, 'three', -9223372036854775808), "
                            "(4, 'four', -4)"));
        // abs() of the smallest integer overflows: the engine stops on the third row
        // (rows come in key order straight from the table, nothing is sorted first).
        const QString sql = "select id, name, abs(v) as a from t order by id";
        QCOMPARE(db->RecordCount(sql), -1);
        QVERIFY2(db->LastError.contains("overflow"), qPrintable(db->LastError));

        db->LastError = "kept";
        const TDBList list = db->SelectList("*", sql, "id", "name");
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[2].caption, QString("two"));
        QCOMPARE(db->LastError, QString("kept")); // SelectList leaves the error text alone

        const TDBList idList = db->SelectJoinedIdList("", sql, "id", {"name"});
        QCOMPARE(idList.size(), 2);
        QVERIFY(idList[1].caption == "two ");
        QVERIFY(db->LastError.contains("overflow")); // SelectJoinedIdList keeps it

        QCOMPARE(db->SelectList("*", "select * from nosuchtable", "id", "name").size(), 1);
        QCOMPARE(db->SelectList("*", "select id, name from t", "id", "nosuchcolumn").size(), 1);
    }

    void openQuery_keepsTheFirstRowForFieldReads()
    {
        TestHome home;
        auto db = home.openDb();
        fillBands(*db);
        QCOMPARE(db->OpenQuery("select id, name as BandName from bands where id>0 order by id"), 2);
        QCOMPARE(db->Field("bandname").toString(), QString("Beta"));
        QCOMPARE(db->Field("ID").toInt(), 1);
        QCOMPARE(db->SharedQuery().value(1).toString(), QString("Beta"));
        QVERIFY(db->SharedQuery().next());
        QCOMPARE(db->Field("BANDNAME").toString(), QString("Gamma"));

        QCOMPARE(db->OpenQuery("select * from bands where id>99"), 0);
        QVERIFY(!db->Field("id").isValid());
        QCOMPARE(db->OpenQuery("select * from nosuchtable"), -1);
        QCOMPARE(db->LastStatement, QString("select * from nosuchtable"));
    }

    void firstRowText_readsTheFirstColumnOfTheFirstRow()
    {
        TestHome home;
        auto db = home.openDb();
        fillBands(*db);
        QCOMPARE(db->FirstRowText("select name, id from bands where id=1"), QString("Beta"));
        QCOMPARE(db->FirstRowText("select name from bands where id=99"), QString());
        QCOMPARE(db->FirstRowText("select max(id)+1 from programme"), QString()); // NULL reads empty
        QCOMPARE(db->FirstRowText("select id, name from bands where id=2", {"a", "b"}, {"#", "="}),
                 QString("#2=Gamma"));
        QCOMPARE(db->FirstRowText("select * from nosuchtable"), QString());
        QVERIFY(!db->LastError.isEmpty());
    }

    void execSql_failure_keepsMessageAndStatement()
    {
        TestHome home;
        auto db = home.openDb();
        QVERIFY(!db->ExecSql("update nosuchtable set x=1"));
        QVERIFY(db->LastError.contains("nosuchtable"));
        QCOMPARE(db->LastStatement, QString("update nosuchtable set x=1"));
    }

    void transactions_nestAndARollbackAnywhereUndoesAll()
    {
        TestHome home;
        auto db = home.openDb();
        // Nested commits: kept.
        QVERIFY(db->BeginTransaction());
        QVERIFY(db->ExecSql("insert into bands values(1, 'outer')"));
        QVERIFY(db->BeginTransaction());
        QVERIFY(db->ExecSql("insert into bands values(2, 'inner')"));
        QVERIFY(db->Commit());
        QVERIFY(db->InTransaction());
        QVERIFY(db->Commit());
        QVERIFY(!db->InTransaction());
        QCOMPARE(db->RecordCount("select * from bands"), 2);

        // Inner rollback: the outer commit rolls everything back and says so.
        QVERIFY(db->BeginTransaction());
        QVERIFY(db->ExecSql("insert into bands values(3, 'outer')"));
        {
            TDBTransaction inner(*db);
            QVERIFY(inner.isOpen());
            QVERIFY(db->ExecSql("insert into bands values(4, 'inner')"));
        } // not committed
        QVERIFY(!db->Commit());
        QVERIFY(!db->InTransaction());
        QCOMPARE(db->RecordCount("select * from bands"), 2);

        // Outermost rollback.
        {
            TDBTransaction tx(*db);
            QVERIFY(db->ExecSql("insert into bands values(5, 'gone')"));
        }
        QCOMPARE(db->RecordCount("select * from bands"), 2);
        {
            TDBTransaction tx(*db);
            QVERIFY(db->ExecSql("insert into bands values(6, 'kept')"));
            QVERIFY(tx.commit());
        }
        QCOMPARE(db->RecordCount("select * from bands"), 3);
        QVERIFY(!db->Commit()); // nothing open
    }

    void workerThread_usesItsOwnObjectOnTheSameFile()
    {
        TestHome home;
        auto db = home.openDb();
        fillBands(*db);
        QCOMPARE(db->OpenQuery("select * from bands"), 3); // the shared query stays open meanwhile
        bool ok = false;
        QString error;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            TDBMaint own;
            ok = own.Connect(home.dbFile()) && own.ExecSql("insert into bands values(9, 'From worker')");
            error = own.LastError;
        }));
        worker->start();
        QVERIFY(worker->wait(30000));
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(db->FirstRowText("select name from bands where id=9"), QString("From worker"));
    }

    void hasUtf8Bom_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("expected");
        QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF{}") << true;
        QTest::newRow("bom only") << QByteArray("\xEF\xBB\xBF") << true;
        QTest::newRow("two bytes of it") << QByteArray("\xEF\xBB") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("plain") << QByteArray("{\"a\":1}") << false;
    }

    void hasUtf8Bom()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, expected);
        TestHome home;
        const QString file = home.file("doc.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        bool openFailed = true;
        QCOMPARE(TDBMaint::HasUtf8Bom(file, &openFailed), expected);
        QVERIFY(!openFailed);
    }

    void hasUtf8Bom_missingFile_reportsTheOpenFailure()
    {
        TestHome home;
        bool openFailed = false;
        QVERIFY(!TDBMaint::HasUtf8Bom(home.file("missing.txt"), &openFailed));
        QVERIFY(openFailed);
    }
};

QTEST_GUILESS_MAIN(TstDBMaint)
#include "tst_dbmaint.moc"
