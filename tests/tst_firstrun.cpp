// SPDX-License-Identifier: MIT
// The first run through the real window: every empty page says what to do,
// its buttons open what the page's own buttons open, and each hint goes as
// soon as its grid has rows.
#include "PagesFixture.h"
#include "catalogue/ui/SettingsPage.h"
#include "catalogue/ui/SongsPage.h"
#include "catalogue/ui/TfrmBandName.h"
#include "catalogue/ui/TfrmSong.h"
#include "store/TDataset.h"
#include "widgets/EmptyHint.h"
#include "widgets/Messages.h"
#include "widgets/Pickers.h"
#include "testsupport/ModalAnswer.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

EmptyHint *hintOf(const Window &w, int page, const QString &name)
{
    return w.page(page)->findChild<EmptyHint *>(name);
}

QPushButton *buttonOf(const Window &w, int page, const QString &name)
{
    return w.page(page)->findChild<QPushButton *>(name);
}

// The buttons of the hint that are on show, by name.
QStringList shownButtons(const EmptyHint *hint)
{
    QStringList names;
    for (const QPushButton *b : hint->findChildren<QPushButton *>()) {
        if (b->isVisibleTo(hint))
            names << b->objectName();
    }
    names.sort();
    return names;
}

// Clicks `button` and names the modal dialog it opened (empty when none),
// which `answer` handles; a dialog the answer left open is cancelled.
QString dialogOpenedBy(QAbstractButton *button, const std::function<void(QDialog *)> &answer = {})
{
    QObject answers;
    QString opened;
    onNextModal<QDialog>(&answers, [&](QDialog *dialog) {
        opened = dialog->objectName();
        if (answer)
            answer(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    button->click();
    return opened;
}

} // namespace

class TstFirstRun : public QObject
{
    Q_OBJECT
private slots:
    void init() { Messages::setScripted(true); }
    void songsPage_noBand_addBand_thenSong_hintGone();
    void importButton_opensTheFileMenusImport();
    void pageHints_data();
    void pageHints();
};

void TstFirstRun::songsPage_noBand_addBand_thenSong_hintGone()
{
    Window w;
    QVERIFY(w.start());
    QCOMPARE(w.form.currentPage(), int(TForm1::PageSongs));
    EmptyHint *hint = hintOf(w, TForm1::PageSongs, QStringLiteral("emptyHintSongs"));
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->label()->text(), text("hintNoBand"));
    QCOMPARE(shownButtons(hint), QStringList{QStringLiteral("btnHintAddBand")});
    QCOMPARE(buttonOf(w, TForm1::PageSongs, QStringLiteral("btnHintAddBand"))->text(), text("hintAddBand"));

    // "Add a band" opens the Settings page's band dialog; the band it makes is selected.
    const QString opened = dialogOpenedBy(buttonOf(w, TForm1::PageSongs, QStringLiteral("btnHintAddBand")),
                                          [](QDialog *dialog) {
                                              auto *d = qobject_cast<TfrmBandName *>(dialog);
                                              QVERIFY(d);
                                              d->edName->setText(QStringLiteral("Opening Act"));
                                              d->btnOk->click();
                                          });
    QCOMPARE(opened, QStringLiteral("frmBandName"));
    QCOMPARE(w.form.cb1()->currentText(), QStringLiteral("Opening Act"));
    QVERIFY(w.form.context().hasBand());
    QCOMPARE(w.form.currentPage(), int(TForm1::PageSongs));

    // A band but no song: add one or import them.
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->label()->text(), text("hintNoSongs"));
    QCOMPARE(shownButtons(hint), (QStringList{QStringLiteral("btnHintAddSong"), QStringLiteral("btnHintImportSongs")}));
    QCOMPARE(buttonOf(w, TForm1::PageSongs, QStringLiteral("btnHintImportSongs"))->text(), text("importSongs"));

    QVERIFY(w.form.db().ExecSql(QStringLiteral("insert into artists (id, name) values (1, 'Alpha')")).ok());
    const QString songDialog = dialogOpenedBy(buttonOf(w, TForm1::PageSongs, QStringLiteral("btnHintAddSong")),
                                              [](QDialog *dialog) {
                                                  auto *d = qobject_cast<TfrmSong *>(dialog);
                                                  QVERIFY(d);
                                                  d->edSongId->setText(QStringLiteral("5"));
                                                  d->edtitle->setText(QStringLiteral("Five"));
                                                  d->cbArtist->setCurrentIndex(
                                                      d->cbArtist->findText(QStringLiteral("Alpha")));
                                                  d->btnOk->click();
                                              });
    QCOMPARE(songDialog, QStringLiteral("frmSong"));
    QCOMPARE(w.form.songsPage()->Dset0->recordCount(), 1);
    QVERIFY(hint->isHidden());
    QCOMPARE(hint->shownCase(), int(EmptyHint::None));
    QVERIFY(Messages::takeShown().isEmpty());
}

void TstFirstRun::importButton_opensTheFileMenusImport()
{
    Window w;
    QVERIFY(w.start());
    QVERIFY(w.form.db().ExecSql(QStringLiteral("insert into bands values (0, 'Band')")).ok());
    w.form.LoadBandList();
    QFile csv(w.home.file(QStringLiteral("songs.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("code,title,artist,duration\n5,Five,Alpha,03:00\n");
    csv.close();
    // The picker first, then the preview of what the file brings.
    Pickers::setNextPath(csv.fileName());
    QCOMPARE(dialogOpenedBy(buttonOf(w, TForm1::PageSongs, QStringLiteral("btnHintImportSongs"))),
             QStringLiteral("frmSongImport"));
}

void TstFirstRun::pageHints_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("caseText");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog"); // what the page's own button opens
    QTest::addColumn<QStringList>("fill"); // rows that the grid then shows

    // Band 0 is the one the hint's "Add a band" makes; song 5 is in the catalogue
    // (but for the Songs page).
    QTest::newRow("songs") << int(TForm1::PageSongs) << "emptyHintSongs" << text("hintNoSongs") << "btnHintAddSong"
                           << "frmSong" << QStringList{"insert into songs values (6, 'Six', 1, '', '', '00:03:00')"};
    QTest::newRow("repertoire") << int(TForm1::PageRep) << "emptyHintRep" << text("hintNoRepertoire") << "btnHintJoin"
                                << "frmRep"
                                << QStringList{"insert into songgroups values (1, 'Rock')",
                                               "insert into songgroupsof values (0, 1)",
                                               "insert into repertoire values (0, 5, 1, 1)",
                                               "insert into songcfg select id, 5, -1, 0, -1, -1, '' from repcfg"};
    QTest::newRow("playlists") << int(TForm1::PageLists) << "emptyHintList" << text("hintNoPlaylist")
                               << "btnHintNewList" << "frmList"
                               << QStringList{"insert into programname values (1, 'Gala')",
                                              "insert into programme values (0, 0, 1, '2026-03-14 20:30:00', 'Club', 1, 0)",
                                              "insert into lists values (0, 0, 0, '')"};
    QTest::newRow("profiles") << int(TForm1::PageProfiles) << "emptyHintProfile" << text("hintNoProfile")
                              << "btnHintNewProfile" << "frmProfil"
                              << QStringList{"insert into profiles values (5, 0, 'Ballads', 1)",
                                             "insert into songprofile values (5, 5)"};
}

void TstFirstRun::pageHints()
{
    QFETCH(int, page);
    QFETCH(QString, hint);
    QFETCH(QString, caseText);
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    QFETCH(QStringList, fill);
    Window w;
    QVERIFY(w.start());
    QVERIFY(w.form.db().ExecSql(QStringLiteral("insert into artists (id, name) values (1, 'Alpha')")).ok());
    // A song to join, to list and to profile; the catalogue's own page starts without.
    if (page != TForm1::PageSongs)
        QVERIFY(w.form.db().ExecSql(QStringLiteral("insert into songs values (5, 'Five', 1, '', '', '00:03:00')")).ok());
    w.showPage(page);
    EmptyHint *h = hintOf(w, page, hint);
    QVERIFY(h);
    // No band: every band's page offers one, and that opens the band dialog.
    QVERIFY(h->isVisible());
    QCOMPARE(h->label()->text(), text("hintNoBand"));
    QCOMPARE(shownButtons(h), QStringList{QStringLiteral("btnHintAddBand")});
    const QString bandDialog = dialogOpenedBy(buttonOf(w, page, QStringLiteral("btnHintAddBand")), [](QDialog *d) {
        auto *name = qobject_cast<TfrmBandName *>(d);
        QVERIFY(name);
        name->edName->setText(QStringLiteral("Band"));
        name->btnOk->click();
    });
    QCOMPARE(bandDialog, QStringLiteral("frmBandName"));
    QCOMPARE(w.form.context().CurrentBandId(), BandId(0));

    // The band is there: the page's own case, whose button opens the page's dialog.
    w.showPage(page);
    QVERIFY(h->isVisible());
    QCOMPARE(h->label()->text(), caseText);
    QVERIFY(shownButtons(h).contains(button));
    QVERIFY(!shownButtons(h).contains(QStringLiteral("btnHintAddBand")));
    QCOMPARE(dialogOpenedBy(buttonOf(w, page, button)), dialog);
    QVERIFY(h->isVisible());

    // Rows in the grid: the hint goes.
    for (const QString &sql : fill) {
        const Result r = w.form.db().ExecSql(sql);
        QVERIFY2(r.ok(), qPrintable(r.error + QStringLiteral(": ") + sql));
    }
    w.form.cb1Change(); // the band's lists (playlists, profiles) again, as after an edit
    w.showPage(page);
    QVERIFY(h->isHidden());
    QVERIFY(Messages::takeShown().isEmpty());
}

QTEST_MAIN(TstFirstRun)

#include "tst_firstrun.moc"
