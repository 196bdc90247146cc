// SPDX-License-Identifier: MIT
// A playlist's target length: set in the editor, shown against the running
// time on the page, in the editor and on paper, and never exchanged.
#include "ExchangeFixture.h"
#include "PlaylistsFixture.h"
#include "testsupport/ModalAnswer.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"
#include "exchange/BackupFiles.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ImportPipeline.h"
#include "playlists/PlaylistOps.h"
#include "playlists/PlaylistReport.h"
#include "playlists/SetLength.h"
#include "playlists/ui/ListsPage.h"
#include "playlists/ui/TfrmList.h"
#include "store/TDataset.h"

#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

class TstSetLength : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls init before every test function, so each one starts with Messages scripted,
    // whatever the test before it left behind.
    void init()
    {
        Messages::setScripted(true);
    }

    // Running time and target are both in minutes and are shown as hours:minutes. The unit is the
    // one the editor test stores: a time of 0:05 is saved as target 5. So a target of 90 reads
    // "1:30".
    void compare_atBelowAndAboveTheTarget_data()
    {
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("over");
        // A target of -1 means the playlist has none: the text stays empty and the row is never
        // over, even at 95 minutes.
        QTest::newRow("no target") << 95 << -1 << QString() << false;
        QTest::newRow("at") << 90 << 90 << "target 1:30, on time" << false;
        // 90 - 82 = 8 minutes short, shown as "0:08 under". A running time below the target is not
        // "over".
        QTest::newRow("below") << 82 << 90 << "target 1:30, 0:08 under" << false;
        // 125 - 90 = 35, shown as "0:35 over". This is the only row where over is true.
        QTest::newRow("above") << 125 << 90 << "target 1:30, 0:35 over" << true;
    }
    void compare_atBelowAndAboveTheTarget()
    {
        QFETCH(int, running);
        QFETCH(int, target);
        QFETCH(QString, text);
        QFETCH(bool, over);
        const SetLength::Comparison c = SetLength::compare(running, target, Texts(Texts::English));
        QCOMPARE(c.text, text);
        QCOMPARE(c.over, over);
    }

    // The document is built before the target is written. Comparing it with a second build
    // afterwards shows that the target adds nothing to the exchanged text.
    void target_followsThePlaylist_neverEntersTheDocument_comesBackWithARestore()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const QString document = buildFullDbDocument(*db).text;
        QVERIFY(SetLength::write(*db, 1, 95).ok());
        QCOMPARE(SetLength::target(*db, 1), 95);
        // Playlist 2 was never given a target, so it reads -1.
        QCOMPARE(SetLength::target(*db, 2), -1);
        // The exchanged document is exactly what it was.
        QCOMPARE(buildFullDbDocument(*db).text, document);

        // A backup and its restore: the playlist, and so its target, come back.
        const QString path = BackupFiles::writeBackupFile(*db, home.savingsFolder()).path;
        // Removing the playlist takes its target with it: the lookup falls back to -1.
        QVERIFY(PlaylistOps::remove(*db, 1).ok());
        QCOMPARE(SetLength::target(*db, 1), -1);
        QVERIFY(ImportPipeline::restoreFile(*db, path, home.importOptions()).ok());
        // The target is written again before the second restore, so that restore runs over a
        // playlist that already holds one. It must still succeed and leave 95.
        QVERIFY(SetLength::write(*db, 1, 95).ok());
        QVERIFY(ImportPipeline::restoreFile(*db, path, home.importOptions()).ok());
        QCOMPARE(SetLength::target(*db, 1), 95);
    }

    void editorAndPage_showTheTargetAndTheOverrunInRed()
    {
        TestHome home;
        {
            auto db = home.openDb();
            QVERIFY(PlaylistsFixture::fill(*db));
        }
        // The page index is written before the window is built, so the window opens on page 2, the
        // playlists page.
        Settings(home.file(QStringLiteral("quorvel.ini"))).writeInt(QStringLiteral("lastPageIndex"), 2);
        TForm1 form(home.path());
        QVERIFY(form.FormCreate().ok());
        form.show();
        form.FormShow();
        // The language is set to English so that the label checks below match English words.
        form.context().texts().SetLanguage(Texts::English);
        ListsPage *page = form.listsPage();
        QVERIFY(!page->Label3->text().contains(QStringLiteral("target")));

        QObject answers;
        QString editorLabel;
        bool editorRed = false;
        // The editor label is read after the target is set and before OK closes the dialog, so it
        // shows the live comparison. A 5-minute target is below the fixture playlist's running
        // time, which makes it "over" and red.
        onNextModal<TfrmList>(&answers, [&](TfrmList *d) {
            QVERIFY(!d->chbTarget->isChecked());
            d->chbTarget->setChecked(true);
            d->teTarget->setTime(QTime(0, 5));
            editorLabel = d->lblD->text();
            editorRed = d->lblD->styleSheet().contains(QStringLiteral("red"));
            d->btnOk->click();
        });
        page->btnLmod->click();
        QVERIFY2(editorLabel.contains(QStringLiteral("target 0:05")) && editorLabel.contains(QStringLiteral("over")),
                 qPrintable(editorLabel));
        QVERIFY(editorRed);
        QVERIFY2(page->Label3->text().contains(QStringLiteral("(target 0:05, ")), qPrintable(page->Label3->text()));
        QVERIFY(page->Label3->styleSheet().contains(QStringLiteral("red")));
        // The editor stores the 0:05 time as 5 minutes for the playlist shown on the page.
        QCOMPARE(SetLength::target(form.db(), form.context().CurrentProgrammeId()), 5);

        // The editor brings the target back; a generous one is not red.
        onNextModal<TfrmList>(&answers, [&](TfrmList *d) {
            QVERIFY(d->chbTarget->isChecked());
            QCOMPARE(d->teTarget->time(), QTime(0, 5));
            d->teTarget->setTime(QTime(3, 0));
            d->btnOk->click();
        });
        page->btnLmod->click();
        QVERIFY2(page->Label3->text().contains(QStringLiteral("under")), qPrintable(page->Label3->text()));
        QVERIFY(!page->Label3->styleSheet().contains(QStringLiteral("red")));

        // On paper too, beside the running time.
        PlaylistReport::Data data;
        // The report reads its rows and timing from the page's own dataset, so the target that was
        // just stored reaches the printout.
        data.rows = PlaylistReport::rowsOf(*page->Dset2);
        data.timing = PlaylistReport::timingOf(form.db(), *page->Dset2, form.context().CurrentProgrammeId(), form.context().texts());
        QVERIFY(data.timing.contains(QStringLiteral("target 3:00")));
        const QString pdf = home.file(QStringLiteral("list.pdf"));
        // writePdf returns an empty string when it succeeds.
        QCOMPARE(PlaylistReport::writePdf(pdf, data), QString());
        QProcess text;
        // The external pdftotext tool, given "-" as its output, writes the PDF's text to standard
        // output. That output is then searched for the target.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("target 3:00")));
    }
};

QTEST_MAIN(TstSetLength)
#include "tst_setlength.moc"
