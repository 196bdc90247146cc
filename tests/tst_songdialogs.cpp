// SPDX-License-Identifier: MIT
// The song dialog and the single-name dialog: code box, checks, artists, tags, captions.
#include "SongsFixture.h"

class TstSongDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row. It puts messages into scripted mode,
    // which the tests rely on when they read back boxes with shown() and preset replies with
    // Messages::setNextAnswer.
    void init()
    {
        Messages::setScripted(true);
        Shell::setRecording(true);
    }
    // Runs after every test function, once the whenShown handlers registered in it have had their
    // chance to run.
    void cleanup() { ExpectedDialogs::verifyAllShown(); }

    void codeBox_typing_data();
    void codeBox_typing();
    void codeBox_showsFreeOrBusyOnEveryKey();
    void songOk_checks_data();
    void songOk_checks();
    void artists_addRenameDelete_inSongDialog();
    void nameDialog_tags_data();
    void nameDialog_tags();
    void dialogs_captionsInBothLanguages_data();
    void dialogs_captionsInBothLanguages();
    void linkBox_copyAndPasteWholeText_optional();
};

// Each row gives the keys typed into the code box and the text the box must hold afterwards. For
// "05" the leading 0 is dropped and "5" stays. For "1234" the box holds at most three digits, so
// "123" remains.
void TstSongDialogs::codeBox_typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0 into the empty box is ignored") << "0" << "";
    QTest::newRow("first 0 ignored, then 5") << "05" << "5";
    QTest::newRow("105 accepted") << "105" << "105";
    QTest::newRow("fourth digit refused") << "1234" << "123";
    QTest::newRow("letters refused") << "7x" << "7";
}

// The handler must be registered before the click that shows TfrmSong. The text is captured into
// result and compared only after the click returns, outside the dialog flow.
void TstSongDialogs::codeBox_typing()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Window w;
    QVERIFY(w.start());
    QString result;
    whenShown<TfrmSong>([&](TfrmSong *d) {
        QTest::keyClicks(d->edSongId, typed);
        result = d->edSongId->text();
    });
    // Clicking btnDAdd shows the song dialog, which triggers the handler registered above.
    w.page->btnDAdd->click();
    QCOMPARE(result, shown);
}

// Traces the free/busy label key by key. After "7" the code is taken, so the label reads "engaged"
// in red. After "70" the label reads "free" in black. Two backspaces empty the box, which hides
// the label.
void TstSongDialogs::codeBox_showsFreeOrBusyOnEveryKey()
{
    Window w;
    QVERIFY(w.start());
    whenShown<TfrmSong>([&](TfrmSong *d) {
        QTest::keyClicks(d->edSongId, "7");
        QVERIFY(d->Label5->isVisible());
        QCOMPARE(d->Label5->text(), text("engaged"));
        QCOMPARE(d->edSongId->palette().color(QPalette::Text), QColor(Qt::red));
        QTest::keyClicks(d->edSongId, "0");
        QCOMPARE(d->Label5->text(), text("free"));
        QCOMPARE(d->edSongId->palette().color(QPalette::Text), QColor(Qt::black));
        QTest::keyClick(d->edSongId, Qt::Key_Backspace);
        QTest::keyClick(d->edSongId, Qt::Key_Backspace);
        QVERIFY(d->Label5->isHidden());
        QTest::keyClick(d->edSongId, Qt::Key_Escape); // Esc cancels
        QVERIFY(!d->isVisible());
    });
    w.page->btnDAdd->click();
    QCOMPARE(w.form.frmSong()->result(), int(QDialog::Rejected));
}

// Each row fills the four fields and presses OK. A non-empty message means one box with that
// catalogue key and a dialog that stays open. Duration "99:59" is accepted and stored with an
// "00:" prefix as "00:99:59". "03:60" is refused because its seconds part is 60.
void TstSongDialogs::songOk_checks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("message"); // catalogue key; empty when accepted
    QTest::addColumn<QString>("stored");  // duration stored for code 50
    QTest::newRow("missing title") << "50" << "" << "Beta" << "04:00" << "missFields" << "";
    QTest::newRow("missing artist") << "50" << "X" << "" << "04:00" << "missFields" << "";
    QTest::newRow("missing code") << "" << "X" << "Beta" << "04:00" << "missFields" << "";
    QTest::newRow("incomplete duration") << "50" << "X" << "Beta" << "" << "missFields" << "";
    QTest::newRow("used code") << "8" << "X" << "Beta" << "04:00" << "usedId" << "";
    QTest::newRow("60 seconds") << "50" << "X" << "Beta" << "03:60" << "invalidTime" << "";
    QTest::newRow("99:59 accepted") << "50" << "X" << "Beta" << "99:59" << "" << "00:99:59";
}

void TstSongDialogs::songOk_checks()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QString, duration);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    Window w;
    QVERIFY(w.start());
    // These are captured inside the handler, because the dialog state has to be read while the
    // dialog is still shown.
    bool stayedOpen = false;
    QString codeAfter;
    whenShown<TfrmSong>([&](TfrmSong *d) {
        QTest::keyClicks(d->edSongId, code);
        d->edtitle->setText(title);
        selectArtist(d, artist);
        d->meDuration->setText(duration);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        stayedOpen = d->isVisible();
        codeAfter = d->edSongId->text();
    });
    w.page->btnDAdd->click();
    const QList<Messages::Shown> boxes = shown();
    // The dialog must stay open exactly when a message box is expected.
    QCOMPARE(stayedOpen, !message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(boxes.isEmpty());
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, text(message.toLatin1().constData()));
        // Only missing fields give a warning; a used code and an invalid time give an error box.
        QCOMPARE(boxes.first().kind, message == "missFields" ? Messages::Warning : Messages::Error);
        // A used code (8) must also clear the code box.
        if (message == "usedId")
            QVERIFY(codeAfter.isEmpty());
    }
    // Refused rows expect an empty value, meaning song 50 was never written.
    QCOMPARE(w.db().FirstRowText("select duration from songs where id=50").value, stored);
}

// The name dialog handlers are nested inside the song dialog handler. Each one is registered just
// before the button that opens TfrmName. The steps list proves all three handlers ran, in order.
void TstSongDialogs::artists_addRenameDelete_inSongDialog()
{
    Window w;
    QVERIFY(w.start());
    QStringList steps;
    whenShown<TfrmSong>([&](TfrmSong *song) {
        // Add: an empty name box, 35 characters at most.
        whenShown<TfrmName>([&](TfrmName *n) {
            QCOMPARE(n->windowTitle(), text("hntArtitstAdd"));
            QVERIFY(n->edName->text().isEmpty());
            QCOMPARE(n->edName->maxLength(), 35);
            // A name made of quote characters checks that the artist name is taken literally.
            QTest::keyClicks(n->edName, R"("name")");
            QTest::mouseClick(n->btnOk, Qt::LeftButton);
            steps << "added";
        });
        song->btnAdd->click();
        QCOMPARE(song->cbArtist->currentText(), QStringLiteral(R"("name")"));

        // Rename to its own name: a duplicate; then to a new one.
        whenShown<TfrmName>([&](TfrmName *n) {
            QCOMPARE(n->windowTitle(), text("hntArtitstMod"));
            QCOMPARE(n->edName->text(), QStringLiteral(R"("name")"));
            QTest::mouseClick(n->btnOk, Qt::LeftButton);
            QVERIFY(n->isVisible());
            QCOMPARE(shown().last().text, text("mwArtistExist"));
            n->edName->setText("Delta");
            // Return typed in the name box must accept the dialog, just like OK.
            QTest::keyClick(n->edName, Qt::Key_Return); // Enter released in the box is OK
            QVERIFY(!n->isVisible());
            steps << "renamed";
        });
        song->btnMod->click();
        QCOMPARE(song->cbArtist->currentText(), QStringLiteral("Delta"));

        // Delete: refused while songs use it, done otherwise.
        selectArtist(song, "Alpha");
        // Each delete asks for confirmation first, and the preset answer is yes.
        Messages::setNextAnswer(true);
        song->btnDel->click();
        QList<Messages::Shown> boxes = shown();
        // Alpha still has songs, so there are two boxes: the confirmation, then the delProhibit
        // warning. The selection stays on Alpha.
        QCOMPARE(boxes.size(), 2);
        // The confirmation text has a '$' placeholder that is filled with the artist name.
        QCOMPARE(boxes.at(0).text, text("delArtistConfirm").replace('$', "Alpha"));
        QCOMPARE(boxes.at(1).kind, Messages::Warning);
        QCOMPARE(boxes.at(1).text, text("delProhibit"));
        QCOMPARE(song->cbArtist->currentText(), QStringLiteral("Alpha"));

        selectArtist(song, "Delta");
        Messages::setNextAnswer(true);
        song->btnDel->click();
        // Delta has no songs, so only the confirmation appears. Afterwards the combo box has no
        // selection and no Delta entry.
        QCOMPARE(shown().size(), 1);
        QCOMPARE(song->cbArtist->currentIndex(), -1);
        QCOMPARE(song->cbArtist->findText("Delta"), -1);
        steps << "deleted";
    });
    w.page->btnDAdd->click();
    QCOMPARE(steps, (QStringList{"added", "renamed", "deleted"}));
    // The added artist was renamed and then deleted, so the artist table matches the fixture
    // again.
    QCOMPARE(w.db().FirstRowText("select group_concat(name) from (select name from artists order by id)").value, QStringLiteral("Alpha,Beta,Gamma"));
}

// The tag chooses which table the name is checked against. -1 means no check at all. A band name
// (3) clashes only with another band, not with the current one. The marker "-" means the dialog is
// rejected without any box, for an empty name.
void TstSongDialogs::nameDialog_tags_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: closes with OK
    QTest::newRow("configuration title: no check") << -1 << "Alpha" << "";
    QTest::newRow("artist taken") << 0 << "alpha" << "mwArtistExist";
    QTest::newRow("artist free") << 0 << "Zeta" << "";
    QTest::newRow("song group taken") << 1 << "Slow" << "mwSongGroupExist";
    QTest::newRow("playlist title taken") << 2 << "Gig" << "mwProgNameExist";
    QTest::newRow("band: another band's name") << 3 << "Other" << "mwBandNameExist";
    QTest::newRow("band: its own name") << 3 << "Band" << "";
    QTest::newRow("empty name stays open silently") << -1 << "" << "-";
}

void TstSongDialogs::nameDialog_tags()
{
    QFETCH(int, tag);
    QFETCH(QString, name);
    QFETCH(QString, message);
    Window w;
    // The extra statements create song group 'Slow' and playlist title 'Gig', so the tag 1 and tag
    // 2 rows find a clash.
    QVERIFY(w.start({"insert into songgroups values (1, 'Slow')", "insert into programname values (1, 'Gig')"}));
    // The current band is "Band", so for tag 3 "Band" is its own name and "Other" is another
    // band's.
    QCOMPARE(w.form.cb1()->currentText(), QStringLiteral("Band"));
    whenShown<TfrmName>([&](TfrmName *n) {
        // execFor is called with 15 as its third argument, and the name box must take that as its
        // length limit.
        QCOMPARE(n->edName->maxLength(), 15);
        QTest::mouseClick(n->btnOk, Qt::LeftButton);
    });
    const int result = w.form.frmName()->execFor("caption", name, 15, tag, w.form.context().CurrentBandId());
    QCOMPARE(w.form.frmName()->windowTitle(), QStringLiteral("caption"));
    // Only rows with no message end in Accepted; the "-" row and the rows with a box end in
    // Rejected.
    QCOMPARE(result, int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    const QList<Messages::Shown> boxes = shown();
    // The "-" row shows no box, just like an accepted row.
    if (message.isEmpty() || message == "-") {
        QVERIFY(boxes.isEmpty());
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, Messages::Warning);
        QCOMPARE(boxes.first().text, text(message.toLatin1().constData()));
    }
}

// The Hungarian OK caption is read from the text catalogue, while the code label caption is
// written out for both languages.
void TstSongDialogs::dialogs_captionsInBothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("ok");
    QTest::newRow("English") << int(Texts::English) << "Code:" << "Ok";
    QTest::newRow("Hungarian") << int(Texts::Hungarian) << "Kód:" << Texts(Texts::Hungarian).Text("ok");
}

void TstSongDialogs::dialogs_captionsInBothLanguages()
{
    QFETCH(int, language);
    QFETCH(QString, code);
    Window w;
    QVERIFY(w.start());
    // The language is switched before either dialog is shown, so both dialogs must pick it up when
    // they appear. The expected texts come from a separate Texts object set to the same language.
    w.form.context().texts().SetLanguage(language);
    const Texts texts{Texts::Language(language)};
    QString songCode, songOk, artistHint, nameLabel;
    whenShown<TfrmSong>([&](TfrmSong *d) {
        songCode = d->Label4->text();
        songOk = d->btnOk->text();
        artistHint = d->btnAdd->toolTip();
    });
    w.page->btnDAdd->click();
    whenShown<TfrmName>([&](TfrmName *n) {
        nameLabel = n->Label6->text();
        QTest::keyClick(n->edName, Qt::Key_Escape);
    });
    // execFor is called here with four arguments, without a band id. Escape in the name box must
    // end it with Rejected.
    QCOMPARE(w.form.frmName()->execFor("x", "y", 10, -1), int(QDialog::Rejected));
    QCOMPARE(songCode, code);
    QCOMPARE(songOk, texts.Text("ok"));
    QCOMPARE(artistHint, texts.Text("hntArtitstAdd"));
    QCOMPARE(nameLabel, texts.Text("name") + ":");
    QCOMPARE(w.form.frmSong()->windowTitle(), texts.Text("hntAddSong"));
}

// The link box has two context actions, found by their object names "Msols1" and "Beilleszts1".
// Copy puts the whole text on the clipboard even though only the first five characters are
// selected. Paste replaces the whole text with the clipboard contents.
void TstSongDialogs::linkBox_copyAndPasteWholeText_optional()
{
    Window w;
    QVERIFY(w.start());
    TfrmSong *d = w.form.frmSong();
    QLineEdit *link = d->edLink;
    QVERIFY(!link->hasFrame());
    QCOMPARE(link->maxLength(), 350);
    auto *copy = link->findChild<QAction *>("Msols1");
    auto *paste = link->findChild<QAction *>("Beilleszts1");
    QVERIFY(copy && paste);
    link->setText("https://a.example/song");
    link->setSelection(0, 5);
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("https://a.example/song"));
    QApplication::clipboard()->setText("https://b.example");
    paste->trigger();
    QCOMPARE(link->text(), QStringLiteral("https://b.example"));
}

QTEST_MAIN(TstSongDialogs)
#include "tst_songdialogs.moc"
