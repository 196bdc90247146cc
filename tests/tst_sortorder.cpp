// SPDX-License-Identifier: MIT
// Lists ordered by a name or title sort the way the active language sorts,
// letter case ignored, on every connection, and the indexes that serve them
// stay sound when the language changes.
#include "catalogue/MemberOps.h"
#include "catalogue/ProfileOps.h"
#include "catalogue/RepertoireOps.h"
#include "catalogue/SongOps.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"
#include "testsupport/TestHome.h"

#include <QtTest>

namespace {

// Inserted in this order, so that no order comes from the rows themselves.
const QStringList Titles = {"Zsák",   "Őszi", "cukor", "Álom", "Ökör", "Gyöngy", "zúg",  "Baba",
                            "Oszlop", "alma", "Zöld",  "Csak", "Gőz",  "Éjjel",  "Zebra"};
// Family and given names.
const QList<QPair<QString, QString>> People = {
    {"Őri", "Anna"}, {"Lakatos", "Jenő"}, {"Cseh", "Tamás"}, {"kovács", "Béla"}, {"Oláh", "Béla"}, {"Czakó", "Ádám"},
};

void fill(TDBMaint &db)
{
    QVERIFY(db.ExecSql("insert into bands values (0, 'Band')").ok());
    QVERIFY(db.ExecSql("insert into artists (id, name) values (1, 'Artist')").ok());
    for (int i = 0; i < Titles.size(); ++i)
        QVERIFY(db.ExecSql("insert into songs values (?, ?, 1, '', '', '00:03:00')", {i + 1, Titles.at(i)}).ok());
    for (const auto &person : People)
        QVERIFY(MemberOps::add(db, BandId(0), {person.first, person.second, QString()}).ok());
}

// The Songs page's titles, as its statement reads them.
QStringList songTitles(TDBMaint &db)
{
    QStringList titles;
    Statement q(db, SongOps::datasetSql());
    while (q.step() == Statement::Row)
        titles << q.columnText(q.columnIndex("title"));
    return titles;
}

// The band's members as their list shows them (after the "*" entry).
QStringList memberNames(TDBMaint &db)
{
    QStringList names;
    for (const TDBObjlist &m : MemberOps::list(db, BandId(0)))
        names << m.caption;
    return names.mid(1);
}

QString integrity(TDBMaint &db)
{
    return db.FirstRowText("PRAGMA integrity_check").value;
}

const QStringList HungarianTitles = {"alma",   "Álom", "Baba", "cukor", "Csak", "Éjjel", "Gőz", "Gyöngy",
                                     "Oszlop", "Ökör", "Őszi", "Zebra", "Zöld", "zúg",   "Zsák"};
const QStringList EnglishTitles = {"alma", "Álom", "Baba", "Csak", "cukor",  "Éjjel", "Gőz", "Gyöngy",
                                   "Ökör", "Őszi", "Oszlop", "Zebra", "Zöld", "Zsák", "zúg"};

} // namespace

class TstSortOrder : public QObject
{
    Q_OBJECT

private slots:
    void lists_sortByTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("members");
        // Hungarian: accented vowels with their plain ones, ö and ő after o,
        // cs after c, zs after z; case ignored, also in names built with ||.
        QTest::newRow("hu") << "hu" << HungarianTitles
                            << QStringList{"Czakó Ádám", "Cseh Tamás", "kovács Béla", "Lakatos Jenő", "Oláh Béla",
                                           "Őri Anna"};
        // English: an accent counts after the letter it is on; no double letters.
        QTest::newRow("en") << "en" << EnglishTitles
                            << QStringList{"Cseh Tamás", "Czakó Ádám", "kovács Béla", "Lakatos Jenő", "Oláh Béla",
                                           "Őri Anna"};
    }

    void lists_sortByTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, members);
        TestHome home;
        auto db = home.openDb();
        fill(*db);
        const Result r = Database::setSortLanguage(*db, language);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(Database::sortLanguage(*db), language);
        QCOMPARE(songTitles(*db), titles);
        QCOMPARE(memberNames(*db), members);
    }

    void languageSwitch_reordersAndKeepsTheIndexesSound()
    {
        TestHome home;
        auto db = home.openDb();
        fill(*db);
        QVERIFY(Database::setSortLanguage(*db, "hu").ok());
        QCOMPARE(songTitles(*db), HungarianTitles);

        // A worker's connection opened now sorts as the indexes were built, and
        // what it writes keeps them in order.
        {
            TDBMaint worker;
            QVERIFY(Database::connect(worker, home.dbFile()).ok());
            QCOMPARE(Database::sortLanguage(worker), QString("hu"));
            QVERIFY(worker.ExecSql("insert into songs values (100, 'Csiga', 1, '', '', '00:03:00')").ok());
            QVERIFY(worker.ExecSql("insert into songgroups values (1, 'Őszi dalok'), (2, 'Ősziek'), (3, 'Osztag')").ok());
        }
        QCOMPARE(integrity(*db), QString("ok"));

        QVERIFY(Database::setSortLanguage(*db, "en").ok());
        QStringList english = EnglishTitles;
        english.insert(english.indexOf("cukor"), "Csiga");
        QCOMPARE(songTitles(*db), english);
        QCOMPARE(integrity(*db), QString("ok"));
        QVERIFY(db->ExecSql("insert into songs values (101, 'Ózd', 1, '', '', '00:03:00')").ok());
        QVERIFY(db->ExecSql("update songs set title='Zsák' where id=100").ok());
        QCOMPARE(integrity(*db), QString("ok"));

        // The next start sorts as the last language left the indexes.
        db.reset();
        auto again = home.openDb();
        QCOMPARE(Database::sortLanguage(*again), QString("en"));
        QCOMPARE(integrity(*again), QString("ok"));
        QVERIFY(Database::setSortLanguage(*again, "hu").ok());
        QCOMPARE(integrity(*again), QString("ok"));
    }

    void firstScreens_readTheirNameIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("scan");
        QTest::addColumn<bool>("sorted"); // a sort of every row read
        QTest::newRow("songs") << SongOps::datasetSql() << "SCAN Songs USING INDEX Songs_title" << false;
        QTest::newRow("profile") << ProfileOps::datasetSql() << "SCAN Songs USING INDEX Songs_title" << false;
        // Groups in index order, each group's songs sorted on their own.
        QTest::newRow("repertoire") << RepertoireOps::datasetSql()
                                    << "SCAN SongGroups USING COVERING INDEX SongGroups_name" << false;
    }

    // The first rows of a page show without sorting the whole table first.
    void firstScreens_readTheirNameIndexes()
    {
        QFETCH(QString, sql);
        QFETCH(QString, scan);
        QFETCH(bool, sorted);
        TestHome home;
        auto db = home.openDb();
        QVERIFY(Database::setSortLanguage(*db, "hu").ok());
        QStringList plan;
        Statement q(*db, "EXPLAIN QUERY PLAN " + sql);
        while (q.step() == Statement::Row)
            plan << q.columnText(3);
        QVERIFY2(plan.contains(scan), qPrintable(plan.join('\n')));
        QCOMPARE(plan.contains("USE TEMP B-TREE FOR ORDER BY"), sorted);
    }
};

QTEST_GUILESS_MAIN(TstSortOrder)
#include "tst_sortorder.moc"
