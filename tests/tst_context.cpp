// SPDX-License-Identifier: MIT
// The context a run's pages share: band, configuration and playlist selection
// with their signals, and a page built from a context alone, without the window.
#include "testsupport/TestHome.h"
#include "testsupport/SelectBand.h"

#include "context/AppContext.h"
#include "base/Settings.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "base/texts/Texts.h"
#include "catalogue/ui/SongsPage.h"
#include "catalogue/ui/TfrmName.h"
#include "catalogue/ui/TfrmSong.h"
#include "store/RowModel.h"
#include "store/Statement.h"
#include "store/TDataset.h"
#include "widgets/TCheckObj.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace {
// Runs each statement on the context's database. A failure records the engine message and the
// statement. QVERIFY2 returns from this helper only, so the calling test runs on.
void fill(AppContext &context, const QStringList &statements)
{
    for (const QString &sql : statements) {
        const Result r = context.db().ExecSql(sql);
        QVERIFY2(r.ok(), qPrintable(r.error + QStringLiteral(": ") + sql));
    }
}
} // namespace

class TstContext : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before every test function, so each test starts with Messages scripted
    // whatever an earlier test did.
    void init() { Messages::setScripted(true); }

    // Band 0 has a stored Repcfg_0 of 11, so selecting it gives 11, not its other configuration
    // 10. Band 1 has no stored key and only configuration 20, so it gives 20. bandChanged fires on
    // each of the three selections, the repeat of band 1 included, and once more when the empty id
    // clears the band, which makes four.
    void selectBand_takesStoredConfigurationElseBase_andAnnounces()
    {
        TestHome home;
        AppContext context(home.path());
        QVERIFY(context.openDatabase().ok());
        fill(context, {"insert into bands values (0,'A'),(1,'B')",
                       "insert into repcfg values (10,0,'Base A',0),(11,0,'Live',1),(20,1,'Base B',0)"});
        context.settings().writeString(QStringLiteral("Repcfg_0"), QStringLiteral("11"));
        QSignalSpy band(&context, &AppContext::bandChanged);

        selectBand(context, QStringLiteral("0"));
        QCOMPARE(context.CurrentRepcfgId(), QStringLiteral("11"));
        selectBand(context, QStringLiteral("1"));
        QCOMPARE(context.CurrentRepcfgId(), QStringLiteral("20"));
        selectBand(context, QStringLiteral("1")); // a band change always reloads what depends on the band
        QCOMPARE(band.count(), 3);
        selectBand(context, QString());
        QVERIFY(!context.hasBand());
        QCOMPARE(band.count(), 4);
    }

    // No database is opened here: programme and configuration selection work on a bare context.
    // Selecting programme 4 twice announces once. The two different configurations also announce
    // once in all, so selecting "0" on a fresh context counts as no change.
    void selectProgrammeAndConfiguration_announceOnlyChanges()
    {
        TestHome home;
        AppContext context(home.path());
        QSignalSpy programme(&context, &AppContext::programmeChanged);
        QSignalSpy configuration(&context, &AppContext::configurationChanged);
        QCOMPARE(context.CurrentProgrammeId(), -1);
        context.selectProgramme(4);
        context.selectProgramme(4);
        context.selectConfiguration(QStringLiteral("0"));
        context.selectConfiguration(QStringLiteral("3"));
        QCOMPARE(programme.count(), 1);
        QCOMPARE(configuration.count(), 1);
        QCOMPARE(context.CurrentProgrammeId(), 4);
        QCOMPARE(context.CurrentRepcfgId(), QStringLiteral("3"));
    }

    // The page is built from the context and a song dialog only. The dialog's parts come first
    // because each constructor takes the ones before it: the check object and the name dialog go
    // into TfrmSong, and TfrmSong goes into SongsPage.
    void songsPage_builtFromContextAlone_showsAndFiltersTheCatalogue()
    {
        TestHome home;
        AppContext context(home.path());
        QVERIFY(context.openDatabase().ok());
        fill(context, {"insert into artists (id, name) values (1,'Alpha'),(2,'Beta')",
                       "insert into songs values (7,'Seven',1,'','','00:03:10'),(9,'Nine',2,'','','00:04:00')"});
        context.texts().SetLanguage(Texts::English);
        TCheckObj check(context.texts(), context.texts().Text("missFields"));
        TfrmName names(context.texts(), context.db());
        TfrmSong songDialog(context.texts(), context.db(), names, check);
        SongsPage page(context, songDialog);
        page.show();
        QVERIFY(page.refresh());
        QCOMPARE(page.Dset0->recordCount(), 2);
        page.cbSfilter->setFocus(); // the artists are read when the user reaches for the box
        // loadArtists is called directly after the focus change so the combo box is filled before
        // its count is checked.
        page.loadArtists();
        QCOMPARE(page.cbSfilter->count(), 3); // "*" and two artists
        // Index 2 is the second artist after "*". Artist 2 only has song 9, so the filtered
        // dataset holds one row titled "Nine".
        page.cbSfilter->setCurrentIndex(2);
        page.cbSfilterChange();
        QCOMPARE(page.Dset0->recordCount(), 1);
        QCOMPARE(page.Dset0->value(0, QStringLiteral("title")).toString(), QStringLiteral("Nine"));
    }

    // The model reads a first batch of 256 rows and fetches the rest on demand. Column names are
    // matched without regard to case: "TITLE" finds the alias Title at index 1.
    void rowModel_isAWellBehavedModel_andReadsLazily()
    {
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql(QStringLiteral("insert into artists (id, name) values (1,'A')")).ok());
        // The recursive query counts i from 1 to 999 and inserts songs T1 to T999, all by artist
        // 1, so ids and titles line up with row numbers.
        QVERIFY(db->ExecSql(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<999) "
                                           "insert into songs select i, 'T'||i, 1, '', '', '00:01:00' from n")).ok());
        RowModel model;
        auto st = std::make_unique<Statement>(*db, QStringLiteral("select id, title as Title from songs where id>? order by id"));
        // Binding 0 to "id>?" takes every song, so all 999 rows are expected after fetchAll.
        st->bindAll({0});
        QVERIFY(model.setStatement(std::move(st)));
        QCOMPARE(model.rowCount(), 256); // a first screenful, the rest as asked for
        QVERIFY(model.canFetchMore());
        QCOMPARE(model.fieldIndex(QStringLiteral("TITLE")), 1);
        // The tester fetches on its own; it then watches every further fetch.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.fetchAll();
        QCOMPARE(model.rowCount(), 999);
        QVERIFY(!model.canFetchMore());
        // Row 998 is the last of the 999, and ordering by id puts id 999 there.
        QCOMPARE(model.data(model.index(998, 0)).toLongLong(), 999);
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("T1"));

        // A statement that fails to prepare makes setStatement return false and empties the model,
        // although 999 rows were loaded before. The error names the missing table.
        QVERIFY(!model.setStatement(std::make_unique<Statement>(*db, QStringLiteral("select * from nosuchtable"))));
        QVERIFY(model.error().contains(QStringLiteral("nosuchtable")));
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(TstContext)
#include "tst_context.moc"
