// SPDX-License-Identifier: MIT
// Songs in from CSV and .xlsx files and out as CSV.
#include "testsupport/TestHome.h"

#include "catalogue/SongTransfer.h"
#include "store/TDBMaint.h"

#include <QFile>
#include <QTest>
#include <xlsxwriter.h>

namespace {

QStringList songs(TDBMaint &db)
{
    QStringList out;
    const int n = db.OpenQuery(QStringLiteral("select Songs.id||'|'||Songs.title||'|'||Artists.name||'|'||Songs.duration||'|'||"
                                              "ifnull(Songs.Link,'') as row from Songs join Artists on Artists.id=Songs.artist_id "
                                              "where Songs.id>0 order by Songs.id"));
    for (int i = 0; i < n; ++i) {
        out << db.Field(QStringLiteral("row")).toString();
        db.SharedQuery().next();
    }
    return out;
}

void seed(TDBMaint &db)
{
    QVERIFY(db.ExecSql(QStringLiteral("insert into artists (id, name) values (1,'Adele')")));
    QVERIFY(db.ExecSql(QStringLiteral("insert into songs values (5,'Hello',1,'','','00:04:55')")));
}

} // namespace

class TstSongTransfer : public QObject
{
    Q_OBJECT
private slots:
    void csv_edgeCases_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("outcomes"); // per row; "error: …" for the whole file
        QTest::newRow("BOM, semicolons, CR LF") << QByteArray("\xEF\xBB\xBF" "code;title;artist;duration\r\n7;rain;Adele;3:05\r\n")
                                               << QStringList{"new song"};
        QTest::newRow("columns in any order, quoted comma and quotes")
            << QByteArray("artist,duration,title,code,link\n\"Beck, Jeff\",04:00,\"Say \"\"hi\"\"\",8,http://x\n")
            << QStringList{"new song, new artist"};
        QTest::newRow("Hungarian text, artist in other case")
            << QByteArray("code,title,artist,duration\n9,árvíztűrő tükörfúrógép,ADELE,02:30\n10,Ének,Ádám,02:30\n")
            << QStringList{"new song", "new song, new artist"};
        QTest::newRow("the same song again") << QByteArray("code,title,artist,duration\n11,hello,adele,04:55\n")
                                             << QStringList{"already there (skipped)"};
        QTest::newRow("refusals")
            << QByteArray("code,title,artist,duration\n5,Other,Adele,01:00\n1000,A,Adele,01:00\n12,,Adele,01:00\n"
                          "13,B,Adele,1:75\n14,This title is far longer than thirty five,Adele,01:00\n15,C,Adele,01:00\n"
                          "15,D,Adele,01:00\n")
            << QStringList{"refused: code in use", "refused: code out of 1-999", "refused: title missing",
                           "refused: duration not mm:ss", "refused: title longer than 35 characters", "new song",
                           "refused: code in use"};
        QTest::newRow("a column missing") << QByteArray("code,title,duration\n1,A,01:00\n")
                                          << QStringList{"error: the column \"artist\" is missing from the header row"};
        QTest::newRow("unterminated quote") << QByteArray("code,title,artist,duration\n1,\"A,Adele,01:00\n")
                                            << QStringList{"error"};
    }
    void csv_edgeCases()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, outcomes);
        TestHome home;
        auto db = home.openDb();
        seed(*db);
        const SongTransfer::Plan plan = SongTransfer::plan(*db, SongTransfer::readCsv(file));
        if (outcomes.first().startsWith(QLatin1String("error"))) {
            QVERIFY(!plan.ok());
            QVERIFY2(plan.error.startsWith(outcomes.first().mid(7)), qPrintable(plan.error));
            return;
        }
        QVERIFY2(plan.ok(), qPrintable(plan.error));
        QStringList got;
        for (const SongTransfer::Row &row : plan.rows)
            got << SongTransfer::outcomeText(row);
        QCOMPARE(got, outcomes);
    }

    void import_withRefusals_importsNothing_orTheGoodRowsWhenAsked()
    {
        TestHome home;
        auto db = home.openDb();
        seed(*db);
        const QByteArray file("code,title,artist,duration,link\n7,rain on me,Lady,3:05,http://r\n0,Bad,X,01:00,\n");
        const SongTransfer::Plan plan = SongTransfer::plan(*db, SongTransfer::readCsv(file));
        const QStringList before = songs(*db);
        SongTransfer::Result r = SongTransfer::apply(*db, plan, false);
        QVERIFY(!r.ok());
        QCOMPARE(songs(*db), before);
        r = SongTransfer::apply(*db, plan, true);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.added, 1);
        QCOMPARE(r.newArtists, 1);
        QCOMPARE(r.refused, 1);
        // The catalogue's own rules: capitalised title, stored duration form.
        QCOMPARE(songs(*db).last(), QStringLiteral("7|Rain On Me|Lady|00:03:05|http://r"));
    }

    void exportThenImport_leavesTheCatalogueUnchanged()
    {
        TestHome home;
        auto db = home.openDb();
        seed(*db);
        const QByteArray file("code,title,artist,duration,link\n7,\"Quote \"\"Me\"\", Please\",\"Beck, Jeff\",3:05,http://a?b=1&c=2\n"
                              "8,Ének,Ádám,12:00,\n");
        QVERIFY(SongTransfer::apply(*db, SongTransfer::plan(*db, SongTransfer::readCsv(file)), false).ok());
        const QStringList catalogue = songs(*db);
        QByteArray exported;
        QVERIFY(SongTransfer::exportCsv(*db, exported, nullptr));
        QVERIFY(exported.startsWith("code,title,artist,duration,link\r\n"));

        TestHome other;
        auto fresh = other.openDb();
        const SongTransfer::Plan plan = SongTransfer::plan(*fresh, SongTransfer::readCsv(exported));
        QCOMPARE(plan.count(SongTransfer::Refused), 0);
        QVERIFY(SongTransfer::apply(*fresh, plan, false).ok());
        QCOMPARE(songs(*fresh), catalogue);
        // Importing the same file again finds every song already there.
        QCOMPARE(SongTransfer::plan(*fresh, SongTransfer::readCsv(exported)).count(SongTransfer::AlreadyThere),
                 catalogue.size());
    }

    void xlsx_firstSheetWithSharedAndInlineStringsAndNumbers()
    {
        TestHome home;
        const QString path = home.file(QStringLiteral("songs.xlsx"));
        {
            lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
            lxw_worksheet *sheet = workbook_add_worksheet(book, "Songs");
            workbook_add_worksheet(book, "Other");
            const char *header[] = {"Title", "Code", "Artist", "Duration"};
            for (int c = 0; c < 4; ++c)
                worksheet_write_string(sheet, 0, lxw_col_t(c), header[c], nullptr);
            worksheet_write_string(sheet, 1, 0, "szép nyári nap", nullptr);
            worksheet_write_number(sheet, 1, 1, 42, nullptr);
            worksheet_write_string(sheet, 1, 2, "Neoton", nullptr);
            worksheet_write_string(sheet, 1, 3, "03:40", nullptr);
            // A duration typed into a sheet becomes a time of day: 03:10 as 3 h 10 min.
            worksheet_write_string(sheet, 3, 0, "second", nullptr);
            worksheet_write_number(sheet, 3, 1, 43, nullptr);
            worksheet_write_string(sheet, 3, 2, "Neoton", nullptr);
            worksheet_write_number(sheet, 3, 3, (3 * 60 + 10) / 1440.0, nullptr);
            QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        }
        const SongTransfer::Table table = SongTransfer::readFile(path);
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        QCOMPARE(table.header, (QStringList{"Title", "Code", "Artist", "Duration"}));
        QCOMPARE(table.rows.size(), 2);
        QCOMPARE(table.lines, (QList<int>{2, 4}));
        TestHome dbHome;
        auto db = dbHome.openDb();
        const SongTransfer::Plan plan = SongTransfer::plan(*db, table);
        QVERIFY(plan.ok());
        QCOMPARE(plan.rows.at(0).code, QStringLiteral("42"));
        QCOMPARE(plan.rows.at(0).title, QStringLiteral("Szép Nyári Nap"));
        QCOMPARE(plan.rows.at(1).duration, QStringLiteral("03:10"));
        QCOMPARE(plan.count(SongTransfer::Refused), 0);
        QVERIFY(!SongTransfer::readFile(home.file(QStringLiteral("missing.xlsx"))).error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstSongTransfer)
#include "tst_songtransfer.moc"
