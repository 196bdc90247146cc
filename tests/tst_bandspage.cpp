// SPDX-License-Identifier: MIT
// Bands and members through the Settings page of the real window: dialogs
// answered, message boxes scripted, the database read afterwards.
#include "SettingsFixture.h"

#include "widgets/Captions.h"
#include "catalogue/ui/ProfilesPage.h"
#include "catalogue/ui/RepertoirePage.h"
#include "catalogue/ui/TfrmBandName.h"
#include "catalogue/ui/TfrmMember.h"
#include "catalogue/ui/TfrmName.h"
#include "playlists/ui/ListsPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <sqlite3.h>

namespace {
// Prefix of the main window title: the current band's name follows it, and with no band left the
// title is exactly this prefix, trailing space included.
const QString Caption = QStringLiteral("Quorvel ver.: ") + QLatin1String(TForm1::Version) + QLatin1Char(' ');

// Arms a handler for the next band-name dialog the form shows, then presses the add button. The
// handler must be armed first, because the dialog appears and is answered during the click itself.
void addBand(Window &w, const QString &name)
{
    whenShown<TfrmBandName>(&w.form, [&](TfrmBandName *d) {
        d->edName->setText(name);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnBandAdd->click();
}
} // namespace

class TstBandsPage : public QObject
{
    Q_OBJECT
private slots:
    // Every test runs with scripted message boxes: answers come from Messages::setNextAnswer, and
    // the texts shown are read back through shownTexts or Messages::takeShown.
    void init() { Messages::setScripted(true); }
    // After each test, checks the dialog expectations armed with whenShown.
    void cleanup() { ExpectedDialogs::verifyAllShown(); }

    void bandLifeCycle_addRenameDelete_cb1CaptionAndDatabaseAgree();
    void deleteLastBand_emptiesEveryBandView();
    void deleteBand_engineFailure_showsMessageAndChangesNothing();
    void hostileBandName_isStoredAndShownLiterally();
    void addMember_typedNames_data();
    void addMember_typedNames();
    void addMember_fromOtherBand_throughCb3();
    void editMember_keepsTheMemberChosen();
    void removeMember_ofTwoBands_staysInTheOther();
    void membersStar_editWarns_removeDoesNothing();
    void captions_bothLanguages_data();
    void captions_bothLanguages();
    void settingsRefresh_sameStatementsForAnyNumberOfDevices();
};

// Walks one band through add, refused duplicate, rename and delete, starting from an empty
// database (start(false)), and checks the combo box cb1, the window title, the context and the
// tables after each step.
void TstBandsPage::bandLifeCycle_addRenameDelete_cb1CaptionAndDatabaseAgree()
{
    Window w;
    QVERIFY(w.start(false));
    QCOMPARE(w.page->cb1->count(), 0);

    // The first band of an empty database: id 0, everything a band has.
    bool checked = false;
    whenShown<TfrmBandName>(&w.form, [&](TfrmBandName *d) {
        QCOMPARE(d->windowTitle(), text("hntAddBand"));
        QCOMPARE(d->edName->maxLength(), 20);
        QVERIFY(d->edName->text().isEmpty());
        // OK with an empty name is ignored, so the dialog must still be visible afterwards.
        QTest::mouseClick(d->btnOk, Qt::LeftButton); // empty: stays open
        QVERIFY(d->isVisible());
        QTest::keyClicks(d->edName, "First");
        // Return in the name field acts as OK and closes the dialog.
        QTest::keyClick(d->edName, Qt::Key_Return);
        QVERIFY(!d->isVisible());
        checked = true;
    });
    w.page->btnBandAdd->click();
    QVERIFY(checked);
    // w.column joins the rows of a one-column query with commas (see "0,7" below), so one row
    // reads back as a single value.
    QCOMPARE(w.column("select id || ':' || name from bands"), QStringLiteral("0:First"));
    // Creating the first band also creates its base rows: repertoire row, base repcfg, songcfg
    // row, base profile and the break song, all with id 0.
    QCOMPARE(w.column("select count(*) from repertoire where band_id=0 and song_id=0"), QStringLiteral("1"));
    QCOMPARE(w.column("select title from repcfg where band_id=0 and type=0"), text("basecfg"));
    QCOMPARE(w.column("select count(*) from songcfg where repcfg_id=0 and song_id=0"), QStringLiteral("1"));
    QCOMPARE(w.column("select title from profiles where band_id=0 and type=0"), QStringLiteral("Base profile"));
    QCOMPARE(w.column("select title from songs where id=0"), text("titleBreak"));
    QCOMPARE(w.page->cb1->currentText(), QStringLiteral("First"));
    QCOMPARE(w.form.context().CurrentBandId(), BandId(0));
    QCOMPARE(w.form.context().CurrentRepcfgId(), QStringLiteral("0"));
    QCOMPARE(w.form.windowTitle(), Caption + QStringLiteral("First"));
    // Item 0 of the member combo box is always "*", the entry for no single member.
    QCOMPARE(w.page->cbMembers->itemText(0), QStringLiteral("*"));

    // A taken name (any letter case) is refused in the dialog.
    whenShown<TfrmBandName>(&w.form, [&](TfrmBandName *d) {
        // "FIRST" differs from "First" only in case and is still refused, so the name check
        // ignores letter case.
        d->edName->setText(QStringLiteral("FIRST"));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(d->isVisible());
        QCOMPARE(shownTexts(), QStringList{text("mwBandNameExist")});
        d->edName->setText(QStringLiteral("Second"));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnBandAdd->click();
    QCOMPARE(w.page->cb1->currentText(), QStringLiteral("Second"));
    // The second band gets id 1 and becomes the current band at once.
    QCOMPARE(w.form.context().CurrentBandId(), BandId(1));
    QCOMPARE(w.form.windowTitle(), Caption + QStringLiteral("Second"));

    // Rename through the single-name dialog: 15 characters, the other band's name refused.
    whenShown<TfrmName>(&w.form, [&](TfrmName *d) {
        QCOMPARE(d->windowTitle(), text("hntModBand"));
        // The rename dialog allows 15 characters, fewer than the 20 of the add dialog, and opens
        // with the current name filled in.
        QCOMPARE(d->edName->maxLength(), 15);
        QCOMPARE(d->edName->text(), QStringLiteral("Second"));
        d->edName->setText(QStringLiteral("First"));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(d->isVisible());
        QCOMPARE(shownTexts(), QStringList{text("mwBandNameExist")});
        d->edName->setText(QStringLiteral("Renamed"));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnBandMod->click();
    // After the rename the band stays at the same index in cb1 and remains current.
    QCOMPARE(w.page->cb1->currentIndex(), 1);
    QCOMPARE(w.page->cb1->currentText(), QStringLiteral("Renamed"));
    QCOMPARE(w.form.windowTitle(), Caption + QStringLiteral("Renamed"));
    QCOMPARE(w.column("select name from bands where id=1"), QStringLiteral("Renamed"));

    // Delete: No keeps it; Yes deletes it and the first band is shown.
    Messages::setNextAnswer(false);
    w.page->btnBandDel->click();
    // The confirmation text is the delBandConfirm text with "$" replaced by the band name;
    // answering No leaves both bands in the table.
    QCOMPARE(shownTexts(), QStringList{text("delBandConfirm").replace(QLatin1Char('$'), QStringLiteral("Renamed"))});
    QCOMPARE(w.column("select count(*) from bands"), QStringLiteral("2"));
    Messages::setNextAnswer(true);
    w.page->btnBandDel->click();
    // After Yes only "First" is left, and it becomes current again with id 0.
    QCOMPARE(w.column("select name from bands"), QStringLiteral("First"));
    QCOMPARE(w.page->cb1->count(), 1);
    QCOMPARE(w.form.context().CurrentBandId(), BandId(0));
    QCOMPARE(w.form.windowTitle(), Caption + QStringLiteral("First"));
}

// Deletes both fixture bands after every page has been filled once, then checks that each
// band-dependent view and id on every page is cleared.
void TstBandsPage::deleteLastBand_emptiesEveryBandView()
{
    Window w;
    QVERIFY(w.start(true));
    // Every page has been filled for Alpha once.
    w.form.sbRepClick();
    w.form.sbSettingClick();
    QVERIFY(w.form.repertoirePage()->cbRFilter->count() > 0);
    QVERIFY(w.form.listsPage()->cb2->count() > 0);
    QVERIFY(w.form.profilesPage()->cbProfil->count() > 0);
    // A non-empty text is put into Label3 so that clearing it can be seen afterwards.
    w.form.listsPage()->Label3->setText(QStringLiteral("1 songs"));
    w.selectMember(QStringLiteral("Nagy Béla"));
    QVERIFY(w.page->cbDevices->count() > 0);

    // Deleting Alpha makes Beta current, so each pass deletes whichever band cb1 shows.
    for (const char *band : {"Alpha", "Beta"}) {
        QCOMPARE(w.page->cb1->currentText(), QLatin1String(band));
        Messages::setNextAnswer(true);
        w.page->btnBandDel->click();
    }
    QCOMPARE(w.column("select count(*) from bands"), QStringLiteral("0"));
    QCOMPARE(w.page->cb1->count(), 0);
    QVERIFY(!w.form.context().CurrentBandId().isValid());
    QCOMPARE(w.form.windowTitle(), Caption);
    QCOMPARE(w.page->cbMembers->count(), 0);
    QCOMPARE(w.page->cbDevices->count(), 0);
    QVERIFY(!w.page->Dset4_A->isOpen());
    QCOMPARE(w.page->DBGrid4_A->model()->rowCount(), 0);
    QVERIFY(!w.form.repertoirePage()->Dset1->isOpen());
    QCOMPARE(w.form.repertoirePage()->cbRFilter->count(), 0);
    QCOMPARE(w.form.repertoirePage()->cbconfig->count(), 0);
    QCOMPARE(w.form.listsPage()->cb2->count(), 0);
    QVERIFY(w.form.listsPage()->Label3->text().isEmpty());
    // With no band the current programme id falls back to -1.
    QCOMPARE(w.form.context().CurrentProgrammeId(), -1);
    QCOMPARE(w.form.profilesPage()->cbProfil->count(), 0);
    QVERIFY(!w.form.profilesPage()->Dset6->isOpen());
    // Songs and artists are kept: only songs 0 and 7 and the one artist remain after both bands
    // are gone.
    QCOMPARE(w.column("select id from songs order by id"), QStringLiteral("0,7"));
    QCOMPARE(w.column("select name from artists"), QStringLiteral("Artist"));
    // Band buttons without a band do nothing.
    w.page->btnBandMod->click();
    w.page->btnBandDel->click();
    w.page->btnTagAdd->click();
    // Edit, delete and add-member without a band show no message box; the only two recorded are
    // the delete confirmations from the loop.
    QVERIFY(Messages::takeShown().size() == 2); // the two confirmations above
}

void TstBandsPage::deleteBand_engineFailure_showsMessageAndChangesNothing()
{
    Window w;
    QVERIFY(w.start(true));
    // The trigger makes any delete from songgroups abort with its own message, so deleting a band
    // fails inside the database partway through.
    QVERIFY(w.db().ExecSql(QStringLiteral(
        "create trigger refuse before delete on songgroups begin select raise(abort, 'groups are locked'); end")).ok());
    const QStringList before = BandsFixture::dump(w.db());
    Messages::setNextAnswer(true);
    w.page->btnBandDel->click();
    const QList<Messages::Shown> boxes = Messages::takeShown();
    // Two boxes are expected: the confirmation first, then an error carrying the database message.
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(1).kind, Messages::Error);
    QVERIFY2(boxes.at(1).text.contains(QLatin1String("groups are locked")), qPrintable(boxes.at(1).text));
    // The dump must match the one taken before, so the rows deleted before the failure must not
    // remain deleted.
    QCOMPARE(BandsFixture::dump(w.db()), before);
    QCOMPARE(w.page->cb1->count(), 2);
    QCOMPARE(w.page->cb1->currentText(), QStringLiteral("Alpha"));
    QCOMPARE(w.form.context().CurrentBandId(), BandId(0));
}

// A name full of quotes and SQL must be stored, listed and put in the title exactly as typed.
void TstBandsPage::hostileBandName_isStoredAndShownLiterally()
{
    Window w;
    QVERIFY(w.start(true));
    // As long as the dialog takes (20 characters).
    const QString hostile = QStringLiteral("x\");drop table bands");
    addBand(w, hostile);
    QCOMPARE(w.column("select name from bands order by id"), QStringLiteral("Alpha,Beta,") + hostile);
    QCOMPARE(w.page->cb1->currentText(), hostile);
    QCOMPARE(w.form.windowTitle(), Caption + hostile);
    // With Alpha (0) and Beta (1) present, the new band gets id 2 and becomes current.
    QCOMPARE(w.form.context().CurrentBandId(), BandId(2));
}

// Rows of typed names for the add-member dialog. In the fixture Alpha has members 0 and 1, and
// people with ids 0, 1, 2 and 4 exist.
void TstBandsPage::addMember_typedNames_data()
{
    QTest::addColumn<QString>("sname");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QString>("nname");
    // The column holds the text key of the message, not the message itself.
    QTest::addColumn<QString>("message");  // shown on OK; empty for none
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("alpha");    // Alpha's members afterwards
    QTest::addColumn<QString>("people");   // ids of people afterwards
    // A new person gets id 5 and is linked to Alpha.
    QTest::newRow("new person") << "Új" << "Ember" << "Ú" << "" << true << "0,1,5" << "0,1,2,4,5";
    QTest::newRow("another band's person, other letter case, is linked")
        << "SZABÓ" << "cecil" << "C" << "" << true << "0,1,2" << "0,1,2,4";
    QTest::newRow("same person in this band: stays open, no message")
        << "kovács" << "ÁDÁM" << "K" << "" << false << "0,1" << "0,1,2,4";
    // An empty nickname shows missFields and nothing is stored.
    QTest::newRow("missing nickname") << "Új" << "Ember" << "" << "missFields" << false << "0,1" << "0,1,2,4";
}

void TstBandsPage::addMember_typedNames()
{
    QFETCH(QString, sname);
    QFETCH(QString, fname);
    QFETCH(QString, nname);
    QFETCH(QString, message);
    QFETCH(bool, closes);
    QFETCH(QString, alpha);
    QFETCH(QString, people);
    Window w;
    QVERIFY(w.start(true));
    bool stayedOpen = false;
    whenShown<TfrmMember>(&w.form, [&](TfrmMember *d) {
        QCOMPARE(d->windowTitle(), text("hntNewMember"));
        QVERIFY(!d->chbOld->isChecked());
        QVERIFY(d->chbOld->isEnabled());
        QVERIFY(!d->cb3->isEnabled());
        // Adding opens with the other-band box off, cb3 disabled, nothing chosen in it, and focus
        // on the surname field.
        QCOMPARE(d->cb3->currentIndex(), -1);
        QCOMPARE(QApplication::focusWidget(), d->edSname);
        d->edSname->setText(sname);
        d->edFname->setText(fname);
        d->edNname->setText(nname);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        stayedOpen = d->isVisible();
        // The highlight is checked only in the stay-open case without a message, which is the
        // duplicate row.
        if (stayedOpen && message.isEmpty()) {
            QVERIFY(highlighted(d->edSname));
            QVERIFY(highlighted(d->edFname));
        }
    });
    w.page->btnTagAdd->click();
    // "closes" is the opposite of stayedOpen, which the handler records right after OK.
    QCOMPARE(!stayedOpen, closes);
    // The message key is converted to Latin-1 because text() takes a C string.
    QCOMPARE(shownTexts(), message.isEmpty() ? QStringList() : QStringList{text(message.toLatin1().constData())});
    QCOMPARE(w.column("select member_id from memberof where band_id=0 order by 1"), alpha);
    QCOMPARE(w.column("select id from members where id>=0 order by id"), people);
    if (closes) {
        // The member just added is the one chosen.
        QCOMPARE(w.page->cbMembers->currentText().toUpper(), (sname + QLatin1Char(' ') + fname).toUpper());
    }
}

// Adds a person from another band through cb3 instead of typing a name.
void TstBandsPage::addMember_fromOtherBand_throughCb3()
{
    Window w;
    QVERIFY(w.start(true));
    whenShown<TfrmMember>(&w.form, [&](TfrmMember *d) {
        // cb3 lists only people not yet in Alpha: Szabó Cecil, then Tóth Dóra.
        QCOMPARE(d->cb3->count(), 2);
        QCOMPARE(d->cb3->itemText(0), QStringLiteral("Szabó Cecil"));
        // Checking chbOld enables cb3, locks the three name fields, chooses the first person and
        // copies that person's names into the fields.
        QTest::mouseClick(d->chbOld, Qt::LeftButton);
        QVERIFY(d->cb3->isEnabled());
        QVERIFY(!d->edSname->isEnabled() && !d->edFname->isEnabled() && !d->edNname->isEnabled());
        QCOMPARE(d->cb3->currentIndex(), 0);
        QCOMPARE(d->edSname->text(), QStringLiteral("Szabó"));
        QCOMPARE(d->edFname->text(), QStringLiteral("Cecil"));
        QCOMPARE(d->edNname->text(), QStringLiteral("Ci"));
        d->cb3->setCurrentIndex(1);
        QCOMPARE(d->edSname->text(), QStringLiteral("Tóth"));
        QCOMPARE(d->edNname->text(), QStringLiteral("Dó"));
        // Unchecking clears and frees the boxes; checking again takes the first person.
        QTest::mouseClick(d->chbOld, Qt::LeftButton);
        QVERIFY(d->edSname->isEnabled() && d->edSname->text().isEmpty());
        QCOMPARE(d->cb3->currentIndex(), -1);
        // After re-checking, index 1 is chosen again, so Tóth Dóra (person 4) is the one added.
        QTest::mouseClick(d->chbOld, Qt::LeftButton);
        d->cb3->setCurrentIndex(1);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    w.page->btnTagAdd->click();
    QVERIFY(Messages::takeShown().isEmpty());
    QCOMPARE(w.column("select member_id from memberof where band_id=0 order by 1"), QStringLiteral("0,1,4"));
    // Still four people: the existing person is linked, not copied.
    QCOMPARE(w.column("select count(*) from members where id>=0"), QStringLiteral("4"));
    // The page shows him with his device.
    QCOMPARE(w.page->cbMembers->currentText(), QStringLiteral("Tóth Dóra"));
    // Items of the device combo box carry a trailing space after the device name.
    QCOMPARE(w.page->cbDevices->currentText(), QStringLiteral("DDD "));
    // w.grid() returns the grid rows as name|device|description|MAC.
    QCOMPARE(w.grid(), QStringLiteral("Tóth Dóra|DDD|nobody|00:00:00:00:00:04"));
}

// Editing keeps the same member chosen, and quotes in names are stored and shown literally.
void TstBandsPage::editMember_keepsTheMemberChosen()
{
    Window w;
    QVERIFY(w.start(true));
    w.selectMember(QStringLiteral("Nagy Béla"));
    whenShown<TfrmMember>(&w.form, [&](TfrmMember *d) {
        QCOMPARE(d->windowTitle(), text("hntModMember"));
        // While editing, the other-band box and cb3 are both disabled, so only the names of the
        // chosen member can change.
        QVERIFY(!d->chbOld->isEnabled());
        QVERIFY(!d->cb3->isEnabled());
        QCOMPARE(d->edSname->text(), QStringLiteral("Nagy"));
        QCOMPARE(d->edFname->text(), QStringLiteral("Béla"));
        QCOMPARE(d->edNname->text(), QStringLiteral("Bé"));
        d->edSname->setText(QStringLiteral("Nagyobb \"B\""));
        d->edNname->setText(QStringLiteral("B'"));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnTagMod->click();
    QCOMPARE(w.column("select sname || '|' || fname || '|' || nname from members where id=1"),
             QStringLiteral("Nagyobb \"B\"|Béla|B'"));
    QCOMPARE(w.page->cbMembers->currentText(), QStringLiteral("Nagyobb \"B\" Béla"));
    QCOMPARE(w.grid(), QStringLiteral("Nagyobb \"B\" Béla|BBB|alpha|00:00:00:00:00:02"));
    QCOMPARE(w.page->cbDevices->currentText(), QStringLiteral("BBB "));
}

// Removing a member from Alpha only drops that membership; the person, the device and the
// membership in band 1 remain.
void TstBandsPage::removeMember_ofTwoBands_staysInTheOther()
{
    Window w;
    QVERIFY(w.start(true));
    w.selectMember(QStringLiteral("Kovács Ádám"));
    Messages::setNextAnswer(true);
    w.page->btnTagDelete->click();
    QCOMPARE(shownTexts(),
             QStringList{text("delMembConfirm").replace(QLatin1Char('$'), QStringLiteral("Kovács Ádám"))});
    QCOMPARE(w.column("select band_id || '/' || member_id from memberof where member_id=0"), QStringLiteral("1/0"));
    QCOMPARE(w.column("select sname from members where id=0"), QStringLiteral("Kovács"));
    QCOMPARE(w.column("select name from devices where member_id=0"), QStringLiteral("AAA"));
    // Member 0 still appears as a singer in songcfg after the removal.
    QCOMPARE(w.column("select singer_id from songcfg order by repcfg_id"), QStringLiteral("-3,0,1"));
    // The member combo box falls back to "*" and no longer lists the removed member; the grid
    // shows only Alpha's remaining member.
    QCOMPARE(w.page->cbMembers->currentIndex(), 0);
    QCOMPARE(w.page->cbMembers->findText(QStringLiteral("Kovács Ádám")), -1);
    QCOMPARE(w.grid(), QStringLiteral("Nagy Béla|BBB|alpha|00:00:00:00:00:02"));
}

// With "*" chosen, edit only warns and moves focus to the grid, and delete does nothing at all.
void TstBandsPage::membersStar_editWarns_removeDoesNothing()
{
    Window w;
    QVERIFY(w.start(true));
    QCOMPARE(w.page->cbMembers->currentText(), QStringLiteral("*"));
    const QStringList before = BandsFixture::dump(w.db());
    w.page->btnTagMod->click();
    const QList<Messages::Shown> boxes = Messages::takeShown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, Messages::Warning);
    QCOMPARE(boxes.first().text, text("noMemberSel"));
    QCOMPARE(w.form.focusWidget(), w.page->DBGrid4_A);
    // A Yes answer is queued on purpose: no confirmation may consume it, no box is shown and the
    // dump is unchanged.
    Messages::setNextAnswer(true);
    w.page->btnTagDelete->click();
    QVERIFY(Messages::takeShown().isEmpty());
    QCOMPARE(BandsFixture::dump(w.db()), before);
    QVERIFY(!w.page->frmMember()->isVisible());
}

void TstBandsPage::captions_bothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("caption");
    // Each row is named like "hu Form1.GroupBox5" from its language, window and object name.
    const auto row = [](int language, const char *window, const char *object, const QString &caption) {
        QTest::addRow("%s %s.%s", language == Texts::Hungarian ? "hu" : "en", window, object)
            << language << QString::fromLatin1(window) << QString::fromLatin1(object) << caption;
    };
    const int hu = Texts::Hungarian;
    const int en = Texts::English;
    row(hu, "Form1", "GroupBox5", QStringLiteral("Zenekar:"));
    row(hu, "Form1", "GroupBox11", QStringLiteral("Zenekari tag:"));
    row(hu, "Form1", "GroupBox8", QStringLiteral("Eszközök:"));
    row(hu, "Form1", "GroupBox1", QStringLiteral("Tagok és eszközeik"));
    row(hu, "Form1", "btnDeviceAdd", QStringLiteral("Új eszköz hozzáadása"));
    row(hu, "Form1", "DBGrid4_A", QStringLiteral("Név|Eszköz|Leírás|Wifi MAC cím"));
    row(en, "Form1", "GroupBox8", QStringLiteral("Devices:"));
    row(en, "Form1", "DBGrid4_A", QStringLiteral("Name|Device|Description|Wifi MAC address"));
    row(hu, "frmMember", "GroupBox1", QStringLiteral("Név:"));
    row(hu, "frmMember", "chbOld", QStringLiteral("Másik zenekarból"));
    row(hu, "frmMember", "Label1", QStringLiteral("Családi név:"));
    row(hu, "frmMember", "Label3", QStringLiteral("Utónév:"));
    row(hu, "frmMember", "Label2", QStringLiteral("Becenév:"));
    row(hu, "frmMember", "btnOk", QStringLiteral("Rendben"));
    row(en, "frmMember", "chbOld", QStringLiteral("From other band"));
    row(en, "frmMember", "Label1", QStringLiteral("Surname:"));
    row(hu, "frmBandName", "Label6", QStringLiteral("Név:"));
    row(hu, "frmBandName", "btnCancel", QStringLiteral("Mégsem"));
    row(en, "frmBandName", "btnOk", QStringLiteral("Ok"));
    row(hu, "frmDevice", "Label4", QStringLiteral("Név:"));
    row(hu, "frmDevice", "Label1", QStringLiteral("Leírás:"));
    row(hu, "frmDevice", "Label2", QStringLiteral("Wifi MAC cím:"));
    row(hu, "frmDevice", "btnCancel", QStringLiteral("Mégsem"));
    row(en, "frmDevice", "Label2", QStringLiteral("Wifi MAC address:"));
}

// Switches the language after start, opens the window named in the row and reads the caption of
// one object in it.
void TstBandsPage::captions_bothLanguages()
{
    QFETCH(int, language);
    QFETCH(QString, window);
    QFETCH(QString, object);
    QFETCH(QString, caption);
    Window w;
    QVERIFY(w.start(true));
    w.form.context().texts().SetLanguage(language);
    // Grids give their first four column headers joined by "|", group boxes their title, labels
    // their text, and buttons their text, except buttons whose names start with btnDevice, which
    // give their tooltip. Objects that are not found give "<missing>"; any other type gives
    // "<unknown>".
    const auto captionOf = [&](QWidget *parent) -> QString {
        QObject *o = parent->findChild<QObject *>(object);
        if (!o)
            return QStringLiteral("<missing>");
        if (auto *grid = qobject_cast<DataGrid *>(o)) {
            QStringList titles;
            for (int c = 0; c < 4; ++c)
                titles << grid->model()->headerData(c, Qt::Horizontal).toString();
            return titles.join(QLatin1Char('|'));
        }
        if (auto *g = qobject_cast<QGroupBox *>(o))
            return g->title();
        if (auto *l = qobject_cast<QLabel *>(o))
            return l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(o))
            return b->objectName().startsWith(QLatin1String("btnDevice")) ? b->toolTip() : b->text();
        return QStringLiteral("<unknown>");
    };
    QString shown;
    if (window == QLatin1String("Form1")) {
        ApplyCaptions(&w.form, w.form.context().texts()); // the main window applies them once, at its first show
        shown = captionOf(&w.form);
    } else if (window == QLatin1String("frmMember")) {
        w.selectMember(QStringLiteral("Nagy Béla"));
        whenShown<TfrmMember>(&w.form, [&](TfrmMember *d) { shown = captionOf(d); });
        w.page->btnTagMod->click();
    } else if (window == QLatin1String("frmBandName")) {
        whenShown<TfrmBandName>(&w.form, [&](TfrmBandName *d) { shown = captionOf(d); });
        w.page->btnBandAdd->click();
    } else {
        w.selectMember(QStringLiteral("Nagy Béla"));
        whenShown<QDialog>(&w.form, [&](QDialog *d) { shown = captionOf(d); });
        w.page->btnDeviceMod->click();
    }
    QCOMPARE(shown, caption);
}

// The number of SQL statements started by one Settings refresh must not grow with the number of
// members or devices.
void TstBandsPage::settingsRefresh_sameStatementsForAnyNumberOfDevices()
{
    // Statements started during one refresh of the Settings page, with "*" chosen.
    const auto statementsOfRefresh = [](int members, int devicesEach) {
        Window w;
        if (!w.start(true))
            return -1;
        // The inserts are committed together in one transaction before tracing starts, so they are
        // not counted.
        TDBTransaction tx(w.db());
        // Extra members get ids 100 to 149 and join band 0. Device ids are m*10+d, for example
        // 1000 to 1003 for member 100, so they never collide.
        for (int m = 100; m < 100 + members; ++m) {
            w.db().ExecSql(QStringLiteral("insert into members values(?,?,?,?)"),
                           {m, QStringLiteral("G%1").arg(m), QStringLiteral("F%1").arg(m), QStringLiteral("N")});
            w.db().ExecSql(QStringLiteral("insert into memberof values(0,?)"), {m});
            for (int d = 0; d < devicesEach; ++d) {
                const int id = m * 10 + d;
                w.db().ExecSql(QStringLiteral("insert into devices (id,member_id,name,descr) values(?,?,?,'')"),
                               {id, m, QStringLiteral("D%1").arg(id)});
                w.db().ExecSql(QStringLiteral("insert into dev_settings values(?,?,?,'',0)"),
                               {id, id, QStringLiteral("%1").arg(id, 12, 16, QLatin1Char('0'))});
            }
        }
        tx.commit();
        int started = 0;
        sqlite3 *handle = Statement::handleOf(w.db());
        // SQLITE_TRACE_STMT calls the callback each time a statement starts running. The lambda
        // captures nothing, so it converts to the plain function pointer the C API needs, and the
        // counter is passed through the context pointer.
        sqlite3_trace_v2(
            handle, SQLITE_TRACE_STMT,
            [](unsigned, void *counter, void *, void *) {
                ++*static_cast<int *>(counter);
                return 0;
            },
            &started);
        w.form.RefreshPage(TForm1::PageSettings);
        // Asks for the record count so that every row is read, and statements that run only while
        // rows are fetched are counted too.
        w.page->Dset4_A->recordCount(); // every row read
        // Tracing is switched off before the counter and the window go out of scope, so the
        // callback never writes through a stale pointer.
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        return started;
    };
    const int small = statementsOfRefresh(0, 0);
    QVERIFY(small > 0);
    // Fifty members with four devices each must start exactly as many statements as the fixture
    // data alone.
    QCOMPARE(statementsOfRefresh(50, 4), small);
}

// QTEST_MAIN provides main() and runs the slots. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TstBandsPage)
#include "tst_bandspage.moc"
