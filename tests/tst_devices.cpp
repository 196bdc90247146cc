// SPDX-License-Identifier: MIT
// Devices through the Settings page and the device dialog: the OK rules, the
// six address boxes at the keyboard, duplicates, the "*" member choice.
#include "SettingsFixture.h"

#include "catalogue/ui/TfrmDevice.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace {
// Splits the address on ':' and puts group i into box i without typing it. QStringList::value
// gives an empty string past the end, so "0A:1B:2C:3D:4E" leaves box 6 empty and an empty address
// clears all six boxes.
void setMac(TfrmDevice *d, const QString &mac)
{
    const QStringList groups = mac.split(QLatin1Char(':'));
    for (int i = 0; i < 6; ++i)
        d->edMAc[size_t(i)]->setText(groups.value(i));
}

// Joins the six box texts with ':', so six empty boxes read ":::::", with five colons and nothing
// between them.
QString boxes(const TfrmDevice *d)
{
    QStringList out;
    for (const QLineEdit *box : d->edMAc)
        out << box->text();
    return out.join(QLatin1Char(':'));
}
} // namespace

// Qt Test runs each private slot as a test on the Settings page, opening the device dialog through
// the page's buttons. It calls init before each test, which makes Messages record message boxes
// instead of showing them and answer confirmations from setNextAnswer. It calls cleanup after each
// test, which checks ExpectedDialogs. Dialog tests register a callback with whenShown first and
// then click the page button; the callback works inside the open dialog, and the test checks what
// is left afterwards through Messages::takeShown, the database and the page's widgets.
class TstDevices : public QObject
{
    Q_OBJECT
private slots:
    void init() { Messages::setScripted(true); }
    void cleanup() { ExpectedDialogs::verifyAllShown(); }

    void okRules_firstFailingRuleWins_emptyBoxesHighlighted_lastFocused_data();
    void okRules_firstFailingRuleWins_emptyBoxesHighlighted_lastFocused();
    void macBoxes_keyboard_hexUpperCaseFocusMovesOn();
    void macBoxes_pastedAddress_spreadsOverSixBoxes();
    void nameBox_upperCaseLettersAndDigitsOnly();
    void addDevice_storesSwitchesAndOneAddressRow();
    void addDevice_takenAddressOrName_refusedAfterDialog_data();
    void addDevice_takenAddressOrName_refusedAfterDialog();
    void editDevice_filledWithoutMovingFocus_keepsSwitchesAndTargetPath();
    void editDevice_nameOfAnotherDevice_refusedInDialog();
    void deleteDevice_removesDeviceAndAddress();
    void memberStar_addAndEditWarn_deleteOnlyFocusesGrid();
};

// The rows are in order of the rules' priority: an empty name or description first, then a name
// shorter than three characters, then the address boxes. "marked" lists the boxes that are empty,
// which are highlighted even when an earlier rule gives the message.
void TstDevices::okRules_firstFailingRuleWins_emptyBoxesHighlighted_lastFocused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("descr");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("message");    // empty: accepted
    QTest::addColumn<QStringList>("marked"); // the empty boxes, highlighted whatever the message
    const QString full = QStringLiteral("0A:1B:2C:3D:4E:5F");
    const QStringList allMac = {"edMAc1", "edMAc2", "edMAc3", "edMAc4", "edMAc5", "edMAc6"};
    QTest::newRow("empty name") << "" << "Tablet" << full << "emptyFieldsName" << QStringList{"edName"};
    QTest::newRow("empty description") << "ABC" << "" << full << "emptyFieldsName" << QStringList{"edDescr"};
    // "AB" is not empty, so only the description and all six address boxes are empty; the
    // description rule gives the message, but every empty box is still highlighted.
    QTest::newRow("empty description wins over a short name")
        << "AB" << "" << "" << "emptyFieldsName" << QStringList{"edDescr"} + allMac;
    QTest::newRow("two-character name: nothing empty") << "AB" << "Tablet" << full << "nameTooShort" << QStringList{};
    // setMac puts "0A" into box 1 only, so boxes 2 to 6 are empty and highlighted, yet the short
    // name is what gets reported.
    QTest::newRow("name too short wins over the address")
        << "AB" << "Tablet" << "0A" << "nameTooShort" << allMac.mid(1);
    // A box holding one digit is not empty, so nothing is highlighted, but the address rule still
    // refuses it.
    QTest::newRow("one digit in box 3: nothing empty")
        << "ABC" << "Tablet" << "0A:1B:2:3D:4E:5F" << "emptyFieldsMac" << QStringList{};
    QTest::newRow("box 6 empty") << "ABC" << "Tablet" << "0A:1B:2C:3D:4E" << "emptyFieldsMac" << QStringList{"edMAc6"};
    QTest::newRow("boxes 2 and 4 empty") << "ABC" << "Tablet" << "0A::2C::4E:5F" << "emptyFieldsMac"
                                         << QStringList{"edMAc2", "edMAc4"};
    QTest::newRow("everything filled") << "ABC" << "Tablet" << full << "" << QStringList{};
}

// The callback fills the dialog, presses OK and records what stays behind. Accepted data must
// close the dialog without a message and store the device. Refused data must leave the dialog open
// with exactly one warning, highlight just the expected boxes and store nothing.
void TstDevices::okRules_firstFailingRuleWins_emptyBoxesHighlighted_lastFocused()
{
    QFETCH(QString, name);
    QFETCH(QString, descr);
    QFETCH(QString, mac);
    QFETCH(QString, message);
    QFETCH(QStringList, marked);
    Window w;
    QVERIFY(w.start(true));
    w.selectMember(QStringLiteral("Nagy Béla"));
    bool stayedOpen = false;
    QStringList highlightedBoxes;
    QString focused;
    whenShown<TfrmDevice>(&w.form, [&](TfrmDevice *d) {
        d->edName->setText(name);
        d->edDescr->setText(descr);
        setMac(d, mac);
        QCOMPARE(QApplication::focusWidget(), d->edName);
        d->btnOk->click(); // as Enter does: the focus stays where it is
        // Read inside the callback: after the callback returns, the dialog cannot be checked in
        // its state right after OK.
        stayedOpen = d->isVisible();
        // Every line edit of the dialog is checked, name and description included, so a box
        // highlighted by mistake would show.
        for (QLineEdit *box : d->findChildren<QLineEdit *>()) {
            if (highlighted(box))
                highlightedBoxes << box->objectName();
        }
        if (QApplication::focusWidget())
            focused = QApplication::focusWidget()->objectName();
    });
    w.page->btnDeviceAdd->click();
    // takeShown drains the recorded messages, so each call sees only what came since the last one.
    const QList<Messages::Shown> shown = Messages::takeShown();
    if (message.isEmpty()) {
        QVERIFY(!stayedOpen);
        QVERIFY(shown.isEmpty());
        // Member 1 already has device BBB, so an accepted add makes the list in id order read
        // BBB,ABC.
        QCOMPARE(w.column("select name from devices where member_id=1 order by id"), QStringLiteral("BBB,ABC"));
        return;
    }
    QVERIFY(stayedOpen);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, Messages::Warning);
    QCOMPARE(shown.first().text, text(message.toLatin1().constData()));
    // findChildren order is not the order of "marked", so both lists are sorted before they are
    // compared.
    highlightedBoxes.sort();
    QStringList expected = marked;
    expected.sort();
    QCOMPARE(highlightedBoxes, expected);
    // The last box highlighted takes the focus; with none, it stays where it was.
    QCOMPARE(focused, marked.isEmpty() ? QStringLiteral("edName") : marked.last());
    // The count stays at the fixture's 4: a refused OK stores nothing.
    QCOMPARE(w.column("select count(*) from devices"), QStringLiteral("4"));
}

void TstDevices::macBoxes_keyboard_hexUpperCaseFocusMovesOn()
{
    Window w;
    QVERIFY(w.start(true));
    w.selectMember(QStringLiteral("Nagy Béla"));
    whenShown<TfrmDevice>(&w.form, [&](TfrmDevice *d) {
        QCOMPARE(QApplication::focusWidget(), d->edName);
        // The dialog opens on the name box, so the focus is moved by hand to the first address
        // box.
        d->edMAc[0]->setFocus();
        // g and the colon change nothing; a lower-case c shows as C.
        typeIntoFocus(QStringLiteral("g:"));
        QCOMPARE(d->edMAc[0]->text(), QString());
        typeIntoFocus(QStringLiteral("c"));
        QCOMPARE(d->edMAc[0]->text(), QStringLiteral("C"));
        // Backspace and Delete still remove.
        QTest::keyClick(d->edMAc[0], Qt::Key_Backspace);
        QCOMPARE(d->edMAc[0]->text(), QString());
        typeIntoFocus(QStringLiteral("d"));
        // Home puts the cursor before the one digit, so Delete removes it.
        QTest::keyClick(d->edMAc[0], Qt::Key_Home);
        QTest::keyClick(d->edMAc[0], Qt::Key_Delete);
        QCOMPARE(d->edMAc[0]->text(), QString());
        // A box that is not full keeps the focus.
        QCOMPARE(QApplication::focusWidget(), d->edMAc[0]);
        // Twelve digits without Tab fill the six boxes and land on OK.
        typeIntoFocus(QStringLiteral("0a1b2c3d4e5f"));
        QCOMPARE(boxes(d), QStringLiteral("0A:1B:2C:3D:4E:5F"));
        QCOMPARE(QApplication::focusWidget(), d->btnOk);
        // macAddress reads the same six groups joined by colons.
        QCOMPARE(d->macAddress(), QStringLiteral("0A:1B:2C:3D:4E:5F"));
        // Shift+Tab goes back into a full box, which stays there; typing replaces it.
        QTest::keyClick(d->btnOk, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), d->edMAc[5]);
        QTest::keyClick(d->edMAc[5], Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), d->edMAc[4]);
        // Box 5 already holds "4E"; the two new digits replace it instead of being refused, and
        // the full box passes the focus to box 6.
        typeIntoFocus(QStringLiteral("ff"));
        QCOMPARE(d->edMAc[4]->text(), QStringLiteral("FF"));
        QCOMPARE(QApplication::focusWidget(), d->edMAc[5]);
    });
    w.page->btnDeviceAdd->click();
}

void TstDevices::macBoxes_pastedAddress_spreadsOverSixBoxes()
{
    Window w;
    QVERIFY(w.start(true));
    w.selectMember(QStringLiteral("Nagy Béla"));
    whenShown<TfrmDevice>(&w.form, [&](TfrmDevice *d) {
        // The clipboard text is lower case; the boxes show it in upper case.
        QGuiApplication::clipboard()->setText(QStringLiteral("0a:1b:2c:3d:4e:5f"));
        // The paste goes into box 3, yet a whole six-group address fills the boxes from box 1 and
        // moves the focus to OK.
        d->edMAc[2]->setFocus();
        QTest::keySequence(d->edMAc[2], QKeySequence::Paste);
        QCOMPARE(boxes(d), QStringLiteral("0A:1B:2C:3D:4E:5F"));
        QCOMPARE(QApplication::focusWidget(), d->btnOk);
        // A part runs on from the box it is pasted into; anything else is not pasted.
        setMac(d, QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("ab:c"));
        d->edMAc[3]->setFocus();
        QTest::keySequence(d->edMAc[3], QKeySequence::Paste);
        // "ab:c" pasted into box 4 fills boxes 4 and 5 and leaves the focus in box 5 (edMAc[4]),
        // which is not full.
        QCOMPARE(boxes(d), QStringLiteral(":::AB:C:"));
        QCOMPARE(QApplication::focusWidget(), d->edMAc[4]);
        QGuiApplication::clipboard()->setText(QStringLiteral("not an address"));
        // Text that is not hex groups leaves every box as it was.
        QTest::keySequence(d->edMAc[4], QKeySequence::Paste);
        QCOMPARE(boxes(d), QStringLiteral(":::AB:C:"));
    });
    w.page->btnDeviceAdd->click();
}

void TstDevices::nameBox_upperCaseLettersAndDigitsOnly()
{
    Window w;
    QVERIFY(w.start(true));
    w.selectMember(QStringLiteral("Nagy Béla"));
    whenShown<TfrmDevice>(&w.form, [&](TfrmDevice *d) {
        QCOMPARE(d->edName->maxLength(), 3);
        QCOMPARE(d->edDescr->maxLength(), 20);
        // The dialog opens with the focus on the name box. The '-' and the space are dropped and
        // letters are shown in upper case, so "a-b 1" becomes "AB1".
        typeIntoFocus(QStringLiteral("a-b 1"));
        QCOMPARE(d->edName->text(), QStringLiteral("AB1"));
        QTest::keyClick(d->edName, Qt::Key_Backspace);
        QCOMPARE(d->edName->text(), QStringLiteral("AB"));
    });
    w.page->btnDeviceAdd->click();
}

void TstDevices::addDevice_storesSwitchesAndOneAddressRow()
{
    Window w;
    QVERIFY(w.start(true));
    w.selectMember(QStringLiteral("Nagy Béla"));
    whenShown<TfrmDevice>(&w.form, [&](TfrmDevice *d) {
        // The title is the add hint text followed by the selected member's name in brackets.
        QCOMPARE(d->windowTitle(), text("hntDeviceAdd") + QStringLiteral(" (Nagy Béla)"));
        QVERIFY(d->edName->text().isEmpty() && d->edDescr->text().isEmpty() && boxes(d) == QStringLiteral(":::::"));
        typeIntoFocus(QStringLiteral("new"));
        // The description keeps its double quotes through storing and the grid, as the checks
        // below show.
        d->edDescr->setText(QStringLiteral("Tablet \"x\""));
        d->edMAc[0]->setFocus();
        typeIntoFocus(QStringLiteral("a0b1c2d3e4f5"));
        QCOMPARE(QApplication::focusWidget(), d->btnOk);
        // The focus is on OK after the twelfth digit, so Return accepts the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!d->isVisible());
    });
    w.page->btnDeviceAdd->click();
    QVERIFY(Messages::takeShown().isEmpty());
    // Concatenated columns: id 5, member 1, the name stored as NEW, the seven switches all 1
    // ("1111111"), then the description.
    QCOMPARE(w.column("select id || ',' || member_id || ',' || name || ',' || song_id || song_title || singer_name || "
                      "tempo || measure || keyof || info || ',' || descr from devices where name='NEW'"),
             QStringLiteral("5,1,NEW,1111111,Tablet \"x\""));
    // The address gets its own dev_settings row with settings_id 5 and the address in upper case
    // with colons. The brackets show that targetpath is empty, and connectivity starts at 0.
    QCOMPARE(w.column("select settings_id || ',' || net_id || ',[' || targetpath || '],' || connectivity from "
                      "dev_settings where device_id=5"),
             QStringLiteral("5,A0:B1:C2:D3:E4:F5,[],0"));
    // grid() gives member|name|description|address for each row, with rows separated by ';'.
    QCOMPARE(w.grid(), QStringLiteral("Nagy Béla|BBB|alpha|00:00:00:00:00:02;Nagy Béla|NEW|Tablet \"x\"|A0:B1:C2:D3:E4:F5"));
    QCOMPARE(w.page->cbDevices->count(), 2);
    // The device list shows the name followed by a space.
    QCOMPARE(w.page->cbDevices->itemText(1), QStringLiteral("NEW "));
    // After the add, the focus returns to the devices grid.
    QCOMPARE(w.form.focusWidget(), w.page->DBGrid4_A);
}

// Both the address and the name belong to another member's device, so duplicates are checked
// against every device, not only the selected member's.
void TstDevices::addDevice_takenAddressOrName_refusedAfterDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("message");
    QTest::newRow("address of another member's device") << "NEW" << "00:00:00:00:00:03" << "duplicateMAC";
    QTest::newRow("name of another member's device") << "CCC" << "0A:1B:2C:3D:4E:5F" << "duplicateName";
}

// OK closes the dialog here, so the refusal comes afterwards as one Error message. The dump of the
// whole database before and after proves that nothing was stored.
void TstDevices::addDevice_takenAddressOrName_refusedAfterDialog()
{
    QFETCH(QString, name);
    QFETCH(QString, mac);
    QFETCH(QString, message);
    Window w;
    QVERIFY(w.start(true));
    w.selectMember(QStringLiteral("Nagy Béla"));
    const QStringList before = BandsFixture::dump(w.db());
    whenShown<TfrmDevice>(&w.form, [&](TfrmDevice *d) {
        d->edName->setText(name);
        d->edDescr->setText(QStringLiteral("Tablet"));
        setMac(d, mac);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnDeviceAdd->click();
    const QList<Messages::Shown> shown = Messages::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, Messages::Error);
    QCOMPARE(shown.first().text, text(message.toLatin1().constData()));
    QCOMPARE(BandsFixture::dump(w.db()), before);
}

void TstDevices::editDevice_filledWithoutMovingFocus_keepsSwitchesAndTargetPath()
{
    Window w;
    // The address is stored in lower case for this test, so the boxes show that they put it in
    // upper case.
    QVERIFY(w.start(true, {QStringLiteral("update dev_settings set net_id='0a:1b:2c:3d:4e:5f' where device_id=1")}));
    w.selectMember(QStringLiteral("Kovács Ádám"));
    QCOMPARE(w.page->cbDevices->currentText(), QStringLiteral("AAA "));
    whenShown<TfrmDevice>(&w.form, [&](TfrmDevice *d) {
        QCOMPARE(d->windowTitle(), text("hntDeviceMod") + QStringLiteral(" (AAA)"));
        QCOMPARE(d->edName->text(), QStringLiteral("AAA"));
        QCOMPARE(d->edDescr->text(), QStringLiteral("shared"));
        QCOMPARE(boxes(d), QStringLiteral("0A:1B:2C:3D:4E:5F"));
        // Filling the boxes from the stored address does not move the focus off the name box.
        QCOMPARE(QApplication::focusWidget(), d->edName);
        d->edDescr->setText(QStringLiteral("stage left"));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnDeviceMod->click();
    QVERIFY(Messages::takeShown().isEmpty());
    // Only the description changed; the switches "1010101" are kept.
    QCOMPARE(w.column("select name || ',' || descr || ',' || song_id || song_title || singer_name || tempo || measure "
                      "|| keyof || info from devices where id=1"),
             QStringLiteral("AAA,stage left,1010101"));
    // Saving writes the address back as the boxes show it, in upper case, and keeps the target
    // path "/a" and connectivity.
    QCOMPARE(w.column("select net_id || ',' || targetpath || ',' || connectivity from dev_settings where device_id=1"),
             QStringLiteral("0A:1B:2C:3D:4E:5F,/a,0"));
    QCOMPARE(w.page->cbDevices->currentText(), QStringLiteral("AAA "));
}

void TstDevices::editDevice_nameOfAnotherDevice_refusedInDialog()
{
    Window w;
    // Gives member 1 a second device, BBC, with its own address, so the list has an index 1 to
    // select.
    QVERIFY(w.start(true, {QStringLiteral("insert into devices values (5, 1, 'BBC', 1, 1, 1, 1, 1, 1, 1, 'two', null)"),
                           QStringLiteral("insert into dev_settings values (5, 5, '00:00:00:00:00:05', '', 0)")}));
    w.selectMember(QStringLiteral("Nagy Béla"));
    w.page->cbDevices->setCurrentIndex(1);
    QCOMPARE(w.page->cbDevices->currentText(), QStringLiteral("BBC "));
    whenShown<TfrmDevice>(&w.form, [&](TfrmDevice *d) {
        // CCC belongs to another member's device. When editing, the name check runs inside the
        // dialog, which stays open with the nameIsExists message.
        d->edName->setText(QStringLiteral("CCC"));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(d->isVisible());
        // A name that is taken is not an empty box: nothing is highlighted.
        QVERIFY(!highlighted(d->edName));
        QCOMPARE(shownTexts(), QStringList{text("nameIsExists")});
        // A free name closes the dialog on OK.
        d->edName->setText(QStringLiteral("BB2"));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    w.page->btnDeviceMod->click();
    QCOMPARE(w.column("select name from devices where member_id=1 order by id"), QStringLiteral("BBB,BB2"));
    // The list stands on the edited device again.
    QCOMPARE(w.page->cbDevices->currentIndex(), 1);
}

void TstDevices::deleteDevice_removesDeviceAndAddress()
{
    Window w;
    QVERIFY(w.start(true));
    w.selectMember(QStringLiteral("Nagy Béla"));
    // The first confirmation is answered no, so device 2 must stay.
    Messages::setNextAnswer(false);
    w.page->btnDeviceDel->click();
    QCOMPARE(shownTexts(), QStringList{text("delDevConfirm")});
    QCOMPARE(w.column("select count(*) from devices where id=2"), QStringLiteral("1"));
    Messages::setNextAnswer(true);
    w.page->btnDeviceDel->click();
    QCOMPARE(w.column("select count(*) from devices where id=2"), QStringLiteral("0"));
    // Deleting a device also removes its dev_settings row.
    QCOMPARE(w.column("select count(*) from dev_settings where device_id=2"), QStringLiteral("0"));
    QCOMPARE(w.page->cbDevices->count(), 0);
    QCOMPARE(w.grid(), QString());
    // Without a device, delete only focuses the grid.
    Messages::takeShown();
    w.page->btnDeviceDel->click();
    QVERIFY(Messages::takeShown().isEmpty());
    QCOMPARE(w.form.focusWidget(), w.page->DBGrid4_A);
}

// With "*" selected, no member is chosen: the device list is empty while the grid shows every
// member's devices. Add and edit must warn with noMemberSel and focus the grid, while delete shows
// no message, opens no dialog and changes nothing.
void TstDevices::memberStar_addAndEditWarn_deleteOnlyFocusesGrid()
{
    Window w;
    QVERIFY(w.start(true));
    QCOMPARE(w.page->cbMembers->currentText(), QStringLiteral("*"));
    QCOMPARE(w.page->cbDevices->count(), 0);
    QCOMPARE(w.grid(), QStringLiteral("Kovács Ádám|AAA|shared|00:00:00:00:00:01;Nagy Béla|BBB|alpha|00:00:00:00:00:02"));
    const QStringList before = BandsFixture::dump(w.db());
    for (QToolButton *button : {w.page->btnDeviceAdd, w.page->btnDeviceMod}) {
        // The focus is put elsewhere first, so the check below proves that the button moved it to
        // the grid.
        w.page->cbMembers->setFocus();
        button->click();
        const QList<Messages::Shown> shown = Messages::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, Messages::Warning);
        QCOMPARE(shown.first().text, text("noMemberSel"));
        QCOMPARE(w.form.focusWidget(), w.page->DBGrid4_A);
    }
    w.page->cbMembers->setFocus();
    // A yes answer is prepared, so an unexpected confirmation would delete something and the dump
    // would show it.
    Messages::setNextAnswer(true);
    w.page->btnDeviceDel->click();
    QVERIFY(Messages::takeShown().isEmpty());
    QCOMPARE(w.form.focusWidget(), w.page->DBGrid4_A);
    QVERIFY(!w.page->frmDevice()->isVisible());
    QCOMPARE(BandsFixture::dump(w.db()), before);
}

// QTEST_MAIN creates a QApplication; the dialog, the focus checks and the clipboard need one.
QTEST_MAIN(TstDevices)
#include "tst_devices.moc"
