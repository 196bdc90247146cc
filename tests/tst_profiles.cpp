// SPDX-License-Identifier: MIT
// The Profiles page: the profile list and grid, creating, editing and deleting
// profiles in the profile dialog, through the real windows.
#include "RepertoireFixture.h"

namespace {

// Collects the texts of the dialog's song rows in list order; with checkedOnly it keeps only rows
// whose state is exactly Qt::Checked, so partially checked rows are left out. An empty list gives
// an empty result.
QStringList entries(TfrmProfil *d, bool checkedOnly = false)
{
    QStringList out;
    for (int i = 0; i < d->clbProfil->count(); ++i) {
        if (!checkedOnly || d->clbProfil->item(i)->checkState() == Qt::Checked)
            out << d->clbProfil->item(i)->text();
    }
    return out;
}

// Clicks the entry's text, as the user does.
void clickEntry(TfrmProfil *d, int row)
{
    QListWidgetItem *item = d->clbProfil->item(row);
    const QRect r = d->clbProfil->visualItemRect(item);
    // visualItemRect is in viewport coordinates, so the click goes to the viewport. Aiming 5
    // pixels inside the right edge, at mid height, lands on the text and away from the check
    // indicator at the left, so any toggle has to come from the dialog's handling of clicks on the
    // text.
    QTest::mouseClick(d->clbProfil->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 5, r.center().y()));
}

} // namespace

class TstProfiles : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Message boxes are scripted, and whatever was recorded before is taken away, so each
        // test's shown() sees only its own boxes.
        Messages::setScripted(true);
        Messages::takeShown();
    }
    // Fails the test if a dialog registered with whenShown never appeared, so a handler whose
    // checks never ran cannot pass silently.
    void cleanup() { ExpectedDialogs::verifyAllShown(); }

    void page_showsOnlySongsStillInTheRepertoire_bandWithoutProfilesShowsNothing();
    void create_checkedSongsStored_titleUniqueOverAllBands();
    void dialog_requiresTitleAndOneSong_selectionButtonsAndClicks();
    void edit_rewritesSongs_dropsSongsThatLeftTheRepertoire();
    void edit_engineFailure_showsMessage_profileUnchanged();
    void delete_askedFirst_removesProfileAndItsSongs();
};

void TstProfiles::page_showsOnlySongsStillInTheRepertoire_bandWithoutProfilesShowsNothing()
{
    Window w;
    // Band 2 gets only a base configuration and a base profile (type 0), which makes it a band
    // with no listable profile.
    QVERIFY(w.start({"insert into bands values (2, 'Empty')",
                     "insert into repcfg values (6, 2, 'Base config', 0)",
                     "insert into profiles values (9, 2, 'Base profile', 0)"}));
    w.form.sbProfileClick();
    // The base profile is never listed.
    QCOMPARE(w.prof->cbProfil->count(), 1);
    QCOMPARE(w.prof->cbProfil->currentText(), QStringLiteral("Favourites"));
    // Song 10 is in the profile but not in band 0's repertoire.
    QCOMPARE(w.column(w.prof->Dset6, "id"), QStringList({"7"}));
    QCOMPARE(w.column(w.prof->Dset6, "name"), QStringList({"Alpha"}));
    // The grid's second column is the song title.
    QCOMPARE(w.prof->Dset6->fieldName(1), QStringLiteral("title"));

    w.selectBand(1);
    QCOMPARE(w.prof->cbProfil->currentText(), QStringLiteral("Set B"));
    QCOMPARE(w.column(w.prof->Dset6, "title"), QStringList({"Nine"}));

    w.selectBand(2);
    // Band 2 holds only its base profile, so both the list and the grid are empty.
    QCOMPARE(w.prof->cbProfil->count(), 0);
    QCOMPARE(w.prof->Dset6->recordCount(), 0);
    // Edit and delete do nothing.
    QVERIFY(!opensDialog<TfrmProfil>([&] { w.prof->btnPmod->click(); }));
    // Yes is queued, so any confirmation would let the deletion go ahead. The empty shown() and
    // the unchanged count prove that no question was asked and nothing was deleted: the 4 fixture
    // profiles plus profile 9 inserted above make 5.
    Messages::setNextAnswer(true);
    w.prof->btnPdel->click();
    QVERIFY(shown().isEmpty());
    QCOMPARE(w.count("select * from profiles"), 5);
}

void TstProfiles::create_checkedSongsStored_titleUniqueOverAllBands()
{
    Window w;
    QVERIFY(w.start());
    w.form.sbProfileClick();
    // A title another band uses is refused; nothing is stored.
    whenShown<TfrmProfil>([&](TfrmProfil *d) {
        d->edtitle->setText("Set B");
        d->btnSelectAllClick();
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.prof->btnPadd->click();
    QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, Messages::Warning);
    QCOMPARE(boxes.first().text, text("mwProfileTitleExist"));
    // Still the 4 fixture profiles, so the refused title stored nothing.
    QCOMPARE(w.count("select * from profiles"), 4);

    // Set inside the handler, so the check after the click proves the dialog really appeared and
    // the checks inside it ran.
    bool checked = false;
    whenShown<TfrmProfil>([&](TfrmProfil *d) {
        QCOMPARE(d->windowTitle(), text("hntAddProfile"));
        QVERIFY(d->edtitle->text().isEmpty());
        QVERIFY(d->edtitle->hasFocus());
        QCOMPARE(d->edtitle->maxLength(), 20);
        // The band's repertoire, inactive songs too, never the break; nothing checked.
        QCOMPARE(entries(d), QStringList({"Eight - Alpha", "Seven - Alpha"}));
        QVERIFY(entries(d, true).isEmpty());
        // The title mixes double and single quotes. The lookup below doubles the single quotes to
        // match the stored row exactly.
        typeInto(d->edtitle, "Encore \"n\" 'more'");
        // Row 0 is "Eight - Alpha", which is why the profile ends up holding only song 8.
        clickEntry(d, 0);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        checked = true;
    });
    w.prof->btnPadd->click();
    QVERIFY(checked);
    QVERIFY(shown().isEmpty());
    // The new profile is id 4, band 0, type 1. Type 1 is the type of the ordinary profile inserted
    // in the delete test, while the base profile inserted in the first test has type 0.
    QCOMPARE(w.text("select id||'|'||band_id||'|'||type from profiles where title='Encore \"n\" ''more'''"),
             QStringLiteral("4|0|1"));
    QCOMPARE(w.text("select group_concat(song_id) from songprofile where profile_id=4"), QStringLiteral("8"));
    // After saving, the page selects the new profile and its grid shows its one song.
    QCOMPARE(w.prof->cbProfil->currentText(), QStringLiteral("Encore \"n\" 'more'"));
    QCOMPARE(w.column(w.prof->Dset6, "title"), QStringList({"Eight"}));
}

void TstProfiles::dialog_requiresTitleAndOneSong_selectionButtonsAndClicks()
{
    Window w;
    QVERIFY(w.start());
    w.form.sbProfileClick();
    whenShown<TfrmProfil>([&](TfrmProfil *d) {
        // No title.
        d->btnSelectAllClick();
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        // OK with an empty title keeps the dialog open and puts focus back on the title.
        QVERIFY(d->isVisible());
        QVERIFY(d->edtitle->hasFocus());
        // No song.
        d->edtitle->setText("Quiet");
        QTest::mouseClick(d->btnSelectNone, Qt::LeftButton);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(d->isVisible());
        // Invert, then a click on a row's text flips it back.
        QTest::mouseClick(d->btnSelectInverse, Qt::LeftButton);
        QCOMPARE(entries(d, true), entries(d));
        // Row 1 is "Seven - Alpha", so the click unchecks it and leaves only Eight.
        clickEntry(d, 1);
        QCOMPARE(entries(d, true), QStringList({"Eight - Alpha"}));
        QTest::mouseClick(d->btnSelectAll, Qt::LeftButton);
        QCOMPARE(entries(d, true), entries(d));
        // Enter anywhere presses OK.
        d->clbProfil->setFocus();
        QTest::keyClick(d->clbProfil, Qt::Key_Return);
        QVERIFY(!d->isVisible());
    });
    w.prof->btnPadd->click();
    const QList<Messages::Shown> boxes = shown();
    // One missFields box appears for each of the two refused OK presses.
    QCOMPARE(boxes.size(), 2);
    for (const Messages::Shown &b : boxes)
        QCOMPARE(b.text, text("missFields"));
    // The subquery sorts the rows first, because group_concat in SQLite does not promise an order.
    // Both songs are stored because Select All came last.
    QCOMPARE(w.text("select group_concat(song_id) from (select song_id from songprofile where profile_id=4 "
                    "order by song_id)"),
             QStringLiteral("7,8"));
}

void TstProfiles::edit_rewritesSongs_dropsSongsThatLeftTheRepertoire()
{
    Window w;
    QVERIFY(w.start());
    w.form.sbProfileClick();
    // Renaming to its own title is accepted.
    whenShown<TfrmProfil>([&](TfrmProfil *d) {
        // In edit mode the window title ends with the profile's current title in parentheses.
        QCOMPARE(d->windowTitle(), text("hntModProfile") + " (Favourites)");
        QCOMPARE(d->edtitle->text(), QStringLiteral("Favourites"));
        // Song 10 left the repertoire: not offered, so not kept.
        QCOMPARE(entries(d, true), QStringList({"Seven - Alpha"}));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.prof->btnPmod->click();
    QVERIFY(shown().isEmpty());
    // Only song 7 is kept, so song 10, which was not offered, is removed from the profile.
    QCOMPARE(w.text("select group_concat(song_id) from songprofile where profile_id=2"), QStringLiteral("7"));

    // A title another band uses is refused.
    whenShown<TfrmProfil>([&](TfrmProfil *d) {
        d->edtitle->setText("Set B");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.prof->btnPmod->click();
    QCOMPARE(shown().first().text, text("mwProfileTitleExist"));
    // The refused rename leaves the stored title as it was.
    QCOMPARE(w.text("select title from profiles where id=2"), QStringLiteral("Favourites"));

    whenShown<TfrmProfil>([&](TfrmProfil *d) {
        d->edtitle->setText("Best");
        // Only Seven was checked, so inverting checks only Eight, and the profile is rewritten to
        // song 8.
        QTest::mouseClick(d->btnSelectInverse, Qt::LeftButton);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.prof->btnPmod->click();
    QCOMPARE(w.text("select title from profiles where id=2"), QStringLiteral("Best"));
    QCOMPARE(w.text("select group_concat(song_id) from songprofile where profile_id=2"), QStringLiteral("8"));
    QCOMPARE(w.prof->cbProfil->currentText(), QStringLiteral("Best"));
    QCOMPARE(w.column(w.prof->Dset6, "id"), QStringList({"8"}));
}

void TstProfiles::edit_engineFailure_showsMessage_profileUnchanged()
{
    Window w;
    // The trigger aborts every insert into songprofile, so saving fails while the song rows are
    // being rewritten.
    QVERIFY(w.start({"create trigger locked before insert on songprofile begin select raise(abort, 'profile locked'); end"}));
    w.form.sbProfileClick();
    whenShown<TfrmProfil>([&](TfrmProfil *d) {
        d->edtitle->setText("Renamed");
        QTest::mouseClick(d->btnSelectAll, Qt::LeftButton);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.prof->btnPmod->click();
    const QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, Messages::Error);
    // The box carries the engine's own error text.
    QVERIFY(boxes.first().text.contains("profile locked"));
    // Neither the new title nor a partial song list is kept. Song 10 is still stored, even though
    // a successful edit would have dropped it.
    QCOMPARE(w.text("select title from profiles where id=2"), QStringLiteral("Favourites"));
    QCOMPARE(w.text("select group_concat(song_id) from (select song_id from songprofile where profile_id=2 "
                    "order by song_id)"),
             QStringLiteral("7,10"));
    QCOMPARE(w.prof->cbProfil->currentText(), QStringLiteral("Favourites"));
}

void TstProfiles::delete_askedFirst_removesProfileAndItsSongs()
{
    Window w;
    // A second band-0 profile with one song makes sure something is left to select after the
    // deletion.
    QVERIFY(w.start({"insert into profiles values (4, 0, 'Second', 1)", "insert into songprofile values (8, 4)"}));
    w.form.sbProfileClick();
    // No is answered: the confirmation is shown, and profile 2 stays.
    Messages::setNextAnswer(false);
    w.prof->btnPdel->click();
    QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, Messages::Confirmation);
    QCOMPARE(boxes.first().text, text("delProfileConfirm"));
    QCOMPARE(w.count("select * from profiles where id=2"), 1);

    Messages::setNextAnswer(true);
    w.prof->btnPdel->click();
    QCOMPARE(w.count("select * from profiles where id=2"), 0);
    QCOMPARE(w.count("select * from songprofile where profile_id=2"), 0);
    // The base profile and the other profiles keep theirs.
    QCOMPARE(w.count("select * from songprofile where profile_id in (0,3,4)"), 4);
    // Only Second is left to list, and its grid shows song 8.
    QCOMPARE(w.prof->cbProfil->count(), 1);
    QCOMPARE(w.prof->cbProfil->currentText(), QStringLiteral("Second"));
    QCOMPARE(w.column(w.prof->Dset6, "id"), QStringList({"8"}));
}

// The tests drive real widgets, so this runs under a full application object.
QTEST_MAIN(TstProfiles)
#include "tst_profiles.moc"
