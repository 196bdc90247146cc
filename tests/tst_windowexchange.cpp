// SPDX-License-Identifier: MIT
// Backup and restore driven from the main window's Settings page, as a user would.
#include "ExchangeFixture.h"
#include "testsupport/ModalAnswer.h"
#include "testsupport/TestHome.h"

#include "widgets/Messages.h"
#include "base/Settings.h"
#include "app/ui/TForm1.h"
#include "base/texts/Texts.h"
#include "catalogue/ui/SettingsPage.h"
#include "catalogue/ui/SongsPage.h"
#include "exchange/BackupFiles.h"
#include "exchange/ui/ExchangeController.h"
#include "widgets/TRadioGroup.h"
#include "store/TDataset.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Drives backup and restore through the real main window, the way a user would, and checks both
// the database and what the window shows afterwards. Each test builds a fresh TestHome and opens a
// TForm1 on it. Modal dialogs are answered ahead of time with onNextModal handlers. Message boxes
// are scripted, and Messages::takeShown returns what was shown so the test can count and inspect
// them. Asynchronous restores are awaited through a QSignalSpy on
// ExchangeController::restoreCompleted.
class TstWindowExchange : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before every test slot, so each test starts in scripted message mode with
    // nothing left over from the previous one.
    void init() { Messages::setScripted(true); }
    void exportThenRestore_fromSettingsPage_showsRestoredData();
    void restore_whileSongsPageIsStillReading_succeeds();
    void export_withoutBand_opensNothing();
};

void TstWindowExchange::exportThenRestore_fromSettingsPage_showsRestoredData()
{
    TestHome home;
    {
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
    }
    // Written before TForm1 is constructed, so the stored page index is already in the ini file
    // when the form starts up.
    Settings(home.file(QStringLiteral("quorvel.ini"))).writeInt(QStringLiteral("lastPageIndex"), 4);
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.show();
    form.FormShow();
    // Taken before the export, so the restored database can later be compared against this state.
    const auto original = ExchangeFixture::snapshot(form.db());
    // The context object handed to every onNextModal registration in this test.
    QObject answers;

    // Export to a file: the first place of the exchange dialog.
    onNextModal<TfrmXchange>(&answers, [](TfrmXchange *dlg) {
        dlg->rg1->setItemIndex(0);
        dlg->btnOk->click();
    });
    // The export dialog opens modally inside this click and is answered by the handler registered
    // above.
    form.settingsPage()->btnExp->click();
    // A successful export shows exactly one Information message and leaves exactly one .exp file
    // in the Savings folder.
    QList<Messages::Shown> shown = Messages::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, Messages::Information);
    QCOMPARE(QDir(home.file(QStringLiteral("Savings"))).entryList({QStringLiteral("*.exp")}).size(), 1);

    // The user then loses data...
    QVERIFY(form.db().ExecSql(QStringLiteral("delete from bands where id=1")).ok());
    QVERIFY(form.db().ExecSql(QStringLiteral("delete from songs where id>0")).ok());
    // Reloading the band list and firing the combo's change handler makes the window reflect the
    // deleted band and songs before the restore.
    form.LoadBandList();
    form.cb1Change();

    // ...and restores the backup from the same page.
    Messages::setNextAnswer(true);
    // Answers the exchange dialog first; the TfrmSavings handler below then picks row 0, the only
    // backup in the folder.
    onNextModal<TfrmXchange>(&answers, [](TfrmXchange *dlg) {
        dlg->rg1->setItemIndex(0);
        dlg->btnOk->click();
    });
    onNextModal<TfrmSavings>(&answers, [](TfrmSavings *dlg) {
        dlg->lbSavings->setCurrentRow(0);
        dlg->btnOk->click();
    });
    // The spy is created before the click, so a completion signal emitted while the click runs is
    // not missed.
    QSignalSpy done(form.exchange(), &ExchangeController::restoreCompleted);
    form.settingsPage()->btnImp->click();
    QVERIFY(done.wait(10000));
    shown = Messages::takeShown();
    // Two messages: the question answered yes by setNextAnswer, then the closing Information. Only
    // the start of its text is checked, because more follows the restOver text.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].kind, Messages::Information);
    QVERIFY(shown[1].text.startsWith(Texts(Texts::English).Text(QStringLiteral("restOver"))));

    // Everything is back, and the window shows it: the first band is selected.
    const auto restored = ExchangeFixture::snapshot(form.db());
    // Bands must match exactly, but songs are compared only by count.
    QCOMPARE(restored.value(QStringLiteral("bands")), original.value(QStringLiteral("bands")));
    QCOMPARE(restored.value(QStringLiteral("songs")).size(), original.value(QStringLiteral("songs")).size());
    QCOMPARE(form.cb1()->count(), 2);
    QCOMPARE(form.cb1()->currentIndex(), 0);
    QCOMPARE(form.context().CurrentBandId(), BandId(1));
    QVERIFY(form.windowTitle().endsWith(QStringLiteral("Alpha")));
    // Switching to the songs page must show band 1's three songs again.
    form.sbSongClick();
    QCOMPARE(form.songsPage()->Dset0->recordCount(), 3);
}

void TstWindowExchange::restore_whileSongsPageIsStillReading_succeeds()
{
    // More songs than the grid fetches at once: the page's statement stays open.
    TestHome home;
    {
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        TDBTransaction tx(*db);
        // Ids 100 to 699 add 600 songs inside one transaction, enough that Dset0 is still open, as
        // the assertion at 116 checks.
        for (int id = 100; id < 700; ++id)
            QVERIFY(db->ExecSql(QStringLiteral("insert into songs values(?,?,1,'','','00:03:00')"),
                                {id, QStringLiteral("Song %1").arg(id)}).ok());
        QVERIFY(tx.commit().ok());
    }
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.show();
    form.FormShow();
    QVERIFY(form.songsPage()->Dset0->isOpen());
    // A restore brings no playlist selection back (every flag comes back 0);
    // the start has just marked the shown playlist as the band's selected one.
    QVERIFY(form.db().ExecSql(QStringLiteral("update programme set selected=0")).ok());
    // The snapshot is taken after clearing every selected flag, matching what a restore brings
    // back, so the comparison at 137 holds.
    const auto original = ExchangeFixture::snapshot(form.db());
    // Writes the backup directly, without the exchange dialog, so only the TfrmSavings modal needs
    // an answer below.
    BackupFiles::writeBackupFile(form.db(), home.savingsFolder());
    form.db().ExecSql(QStringLiteral("delete from songs where id between 100 and 199"));
    // The page re-reads after 100 songs are deleted, so the restore has to replace data the page
    // is still reading.
    form.RefreshPage(TForm1::PageSongs);

    QObject answers;
    Messages::setNextAnswer(true);
    onNextModal<TfrmSavings>(&answers, [](TfrmSavings *dlg) {
        dlg->lbSavings->setCurrentRow(0);
        dlg->btnOk->click();
    });
    QSignalSpy done(form.exchange(), &ExchangeController::restoreCompleted);
    form.exchange()->restoreFromFile();
    QVERIFY(done.wait(20000));
    const QList<Messages::Shown> shown = Messages::takeShown();
    QCOMPARE(shown.size(), 2);
    // The whole message is compared here, not just its start.
    QCOMPARE(shown[1].text, Texts(Texts::English).Text(QStringLiteral("restOver")) + QStringLiteral("\r\nImport was succesful! :-) \r\n"));
    QCOMPARE(ExchangeFixture::snapshot(form.db()), original);
    // 603 rows: the 600 songs from the loop plus 3, because the deleted ids 100 to 199 came back
    // with the restore.
    QCOMPARE(form.songsPage()->Dset0->recordCount(), 603);
}

void TstWindowExchange::export_withoutBand_opensNothing()
{
    TestHome home;
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.FormShow();
    // The home was never populated, so there is no band and the click must return without opening
    // the exchange dialog.
    form.settingsPage()->btnExp->click(); // a modal dialog here would hang the test
    QVERIFY(Messages::takeShown().isEmpty());
    QVERIFY(QDir(home.file(QStringLiteral("Savings"))).entryList({QStringLiteral("*.exp")}).isEmpty());
}

// QTEST_MAIN supplies main(), which creates the application and runs every private slot, calling
// init before each one.
QTEST_MAIN(TstWindowExchange)
#include "tst_windowexchange.moc"
