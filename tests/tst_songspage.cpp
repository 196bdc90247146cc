// SPDX-License-Identifier: MIT
// The Songs page: add, edit, delete, delete-all, filter, search and the grid.
#include "SongsFixture.h"
#include "lyrics/ui/LyricsEditor.h"

namespace {
// A CSV file in the window's data folder, the next answer of the file picker.
bool pickCsv(Window &w, const QByteArray &contents)
{
    // Writes the bytes to in.csv in the window's home folder and only then queues that path as the
    // picker's next answer. Returns false when the file cannot be opened or fewer bytes are
    // written than given, so callers can wrap the setup in QVERIFY.
    const QString csv = w.home.file(QStringLiteral("in.csv"));
    QFile f(csv);
    if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
        return false;
    f.close();
    Pickers::setNextPath(csv);
    return true;
}
} // namespace

// Drives the Songs page through its buttons, dialogs, filter box, search box and grid, then checks
// both the database rows and the visible grid columns. Every test function builds its own Window,
// so no test depends on another's changes.
class TstSongsPage : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function. Confirmations then take the answer set with
    // Messages::setNextAnswer, shown() lists the boxes that came up, and links are collected for
    // Shell::takeOpened.
    void init()
    {
        Messages::setScripted(true);
        Shell::setRecording(true);
    }
    // QtTest calls this after every test function, so the dialog check runs for each test,
    // including one that stopped early on a failed check.
    void cleanup() { ExpectedDialogs::verifyAllShown(); }

    void addSong_typedInDialog_storedCapitalizedAndListed();
    void addSong_sameTitleSameArtist_insertsNothingAndSaysNothing();
    void lyrics_storedAsTypedKeptOnEditRefusedOverTheLimit();
    void hostileTitles_storedLiterallyAndFound_data();
    void hostileTitles_storedLiterallyAndFound();
    void editSong_data();
    void editSong();
    void editSong_engineFailure_showsMessage_tablesUnchanged();
    void deleteSong_data();
    void deleteSong();
    void deleteAll_keepsBreakAndRepertoire_removesLonelyArtists();
    void artistFilter_showsOnlyThatArtist_starShowsAll();
    void artistFilter_boxAndGridAgree_afterAddAndDelete();
    void search_byCodeAndByTitle_onEnter();
    void grid_titleClicksSort_ctrlEnterOpensLink();
    void fileMenu_importSongsWithPreview_thenExport();
    void importPreview_showsControlCharactersEscaped();
};

void TstSongsPage::addSong_typedInDialog_storedCapitalizedAndListed()
{
    Window w;
    QVERIFY(w.start());
    // Row 9 is made current first, so the end of the test can show the page goes back to it rather
    // than staying on the new song.
    w.page->DBGrid0->locate("id", 9);
    bool checked = false;
    // The handler runs while the dialog is open, inside the click further down, and drives the
    // dialog the way a user would.
    whenShown<TfrmSong>([&](TfrmSong *d) {
        QCOMPARE(d->windowTitle(), text("hntAddSong"));
        QVERIFY(d->edSongId->text().isEmpty());
        // A new song starts with no artist chosen among the three artists, and with 04:20 as its
        // default duration.
        QCOMPARE(d->cbArtist->currentIndex(), -1);
        QCOMPARE(d->cbArtist->count(), 3);
        QCOMPARE(d->meDuration->text(), QStringLiteral("04:20"));
        // Label5 shows the verdict of the code check (see editSong), so it stays hidden until
        // btnID is pressed.
        QVERIFY(d->Label5->isHidden());
        // The dialog takes the focus when its window is activated, a moment
        // after it shows (long enough under the sanitizers to race this check).
        QTRY_VERIFY(d->edSongId->hasFocus());
        QTest::keyClicks(d->edSongId, "105");
        typeInto(d->edtitle, "the long road");
        d->meDuration->setFocus(); // leaving the title capitalizes it
        QCOMPARE(d->edtitle->text(), QStringLiteral("The Long Road"));
        selectArtist(d, "Beta");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        checked = true;
    });
    // The handler sets checked inside this call, so the QVERIFY after it proves the dialog did
    // appear.
    w.page->btnDAdd->click();
    QVERIFY(checked);
    QVERIFY(shown().isEmpty());
    // Expected: the title capitalised on leaving the field, artist_id 2 for Beta, an empty link
    // stored as NULL (ifnull prints it as the text NULL), and the 04:20 default stored as
    // 00:04:20.
    QCOMPARE(w.db().FirstRowText("select title||'|'||artist_id||'|'||ifnull(link,'NULL')||'|'||duration "
                                 "from songs where id=105").value,
             QStringLiteral("The Long Road|2|NULL|00:04:20"));
    QVERIFY(w.column("id").contains("105"));
    QCOMPARE(w.currentCode(), QStringLiteral("9")); // back on the remembered row
}

void TstSongsPage::lyrics_storedAsTypedKeptOnEditRefusedOverTheLimit()
{
    Window w;
    QVERIFY(w.start());
    // Directive lines, bracketed chords, a blank line, accented letters, double quotes and a
    // backslash. Comparing against this exact text shows the lyrics are stored without any change.
    const QString typed = QStringLiteral("{title: Road}\n{key: G}\n[G]Down the [D]road\n\n{soc}\n[C]Ő \"é\" \\ [G]la\n{eoc}");
    bool added = false;
    whenShown<TfrmSong>([&](TfrmSong *d) {
        // A new song opens with an empty lyrics editor.
        QVERIFY(d->lyricsEditor->lyrics().isEmpty());
        QTest::keyClicks(d->edSongId, "106");
        typeInto(d->edtitle, "Road");
        selectArtist(d, "Beta");
        d->lyricsEditor->editor()->setPlainText(typed);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        added = true;
    });
    w.page->btnDAdd->click();
    QVERIFY(added);
    QCOMPARE(w.db().FirstRowText("select lyrics from songs where id=106").value, typed);

    // Editing shows them and keeps them; a change of title leaves them alone.
    QVERIFY(w.page->DBGrid0->locate("id", 106));
    // btnDmod opens the same dialog for the current row, 106. The title change must leave the
    // stored lyrics as they were.
    bool edited = false;
    whenShown<TfrmSong>([&](TfrmSong *d) {
        QCOMPARE(d->lyricsEditor->lyrics(), typed);
        typeInto(d->edtitle, "Road Two");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        edited = true;
    });
    w.page->btnDmod->click();
    QVERIFY(edited);
    QCOMPARE(w.db().FirstRowText("select title from songs where id=106").value, QStringLiteral("Road Two"));
    QCOMPARE(w.db().FirstRowText("select lyrics from songs where id=106").value, typed);

    // Over 64 KiB: refused with its message, the dialog stays, nothing is stored.
    bool refused = false;
    // 65537 characters is one past 64 KiB (65536). The message must quote that length, and the old
    // lyrics stay in the row.
    whenShown<TfrmSong>([&](TfrmSong *d) {
        d->lyricsEditor->editor()->setPlainText(QString(65537, QLatin1Char('a')));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(d->isVisible());
        const QList<Messages::Shown> boxes = shown();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().text.contains(QStringLiteral("65537")), qPrintable(boxes.first().text));
        refused = true;
    });
    w.page->btnDmod->click();
    QVERIFY(refused);
    QCOMPARE(w.db().FirstRowText("select lyrics from songs where id=106").value, typed);
}

void TstSongsPage::addSong_sameTitleSameArtist_insertsNothingAndSaysNothing()
{
    Window w;
    QVERIFY(w.start());
    whenShown<TfrmSong>([&](TfrmSong *d) {
        QTest::keyClicks(d->edSongId, "51");
        // Blanks around the title of Alpha's existing song Seven. The page takes this as the same
        // song, even under the free code 51.
        d->edtitle->setText(" Seven  ");
        selectArtist(d, "Alpha");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnDAdd->click();
    QVERIFY(shown().isEmpty());
    QCOMPARE(w.db().RecordCount("select id from songs where id=51").value, 0);
    // The grid still lists the three songs 7, 8 and 9.
    QCOMPARE(w.column("id").size(), 3);
}

void TstSongsPage::hostileTitles_storedLiterallyAndFound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Capitalisation turns "or" into "Or" and "roll" into "Roll", while every quote mark stays
    // where it was typed. A title that is a quoted column name stays as typed.
    QTest::newRow("injection") << R"(a" or "1"="1)" << R"(A" Or "1"="1)";
    QTest::newRow("apostrophe") << "rock'n roll" << "Rock'n Roll";
    QTest::newRow("column name in quotes") << R"("name")" << R"("name")";
}

void TstSongsPage::hostileTitles_storedLiterallyAndFound()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Window w;
    QVERIFY(w.start());
    whenShown<TfrmSong>([&](TfrmSong *d) {
        QTest::keyClicks(d->edSongId, "60");
        typeInto(d->edtitle, typed);
        // Moving the focus off the title applies the capitalisation, as in a real edit.
        d->meDuration->setFocus();
        selectArtist(d, "Gamma");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnDAdd->click();
    QCOMPARE(w.db().FirstRowText("select title from songs where id=60").value, stored);
    QCOMPARE(w.db().RecordCount("select id from songs").value, 5); // break, three songs and the new one
    // The other titles are unchanged, so the quotes in the new title touched no other row.
    QCOMPARE(w.db().FirstRowText("select group_concat(title) from (select title from songs where id in (7,8,9) order by id)").value,
             QStringLiteral("Seven,Eight,Nine"));
    // Found by title search and by the artist filter.
    w.page->cbSearch->setCurrentIndex(1);
    // Index 1 of cbSearch searches by title (0 is by code). The stored form is searched, and the
    // grid must land on song 60.
    w.page->edSS->setText(stored);
    QTest::keyClick(w.page->edSS, Qt::Key_Return);
    QCOMPARE(w.currentCode(), QStringLiteral("60"));
}

void TstSongsPage::editSong_data()
{
    QTest::addColumn<QString>("newCode");
    // "same code" keeps 7, so the code check must accept a song's own code. "new code" renames it
    // to 70, and the related tables must follow.
    QTest::newRow("same code") << "7";
    QTest::newRow("new code") << "70";
}

void TstSongsPage::editSong()
{
    QFETCH(QString, newCode);
    Window w;
    QVERIFY(w.start());
    // With the filter on Alpha: the filter box index comes back after the edit.
    QTest::keyClick(w.page->cbSfilter, Qt::Key_Down);
    // One Down from "*" selects Alpha, the first artist in the box.
    QCOMPARE(w.page->cbSfilter->currentText(), QStringLiteral("Alpha"));
    QVERIFY(w.page->DBGrid0->locate("id", 7));
    whenShown<TfrmSong>([&](TfrmSong *d) {
        QCOMPARE(d->windowTitle(), text("hntModSong"));
        QCOMPARE(d->edSongId->text(), QStringLiteral("7"));
        QCOMPARE(d->edtitle->text(), QStringLiteral("Seven"));
        QCOMPARE(d->cbArtist->currentText(), QStringLiteral("Alpha"));
        QCOMPARE(d->edLink->text(), QStringLiteral("http://seven.example"));
        QCOMPARE(d->meDuration->text(), QStringLiteral("03:10"));
        // btnID checks whether the code in edSongId is taken.
        d->btnID->click();
        QCOMPARE(d->Label5->text(), text("free")); // its own code is free for it
        typeInto(d->edSongId, newCode);
        d->edtitle->setText("Seventh");
        d->meDuration->setText("03:11");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnDmod->click();
    QVERIFY(shown().isEmpty());
    // 03:11 is stored as 00:03:11. newCode is bound as a parameter, so one query serves both data
    // rows.
    QCOMPARE(w.db().FirstRowText("select title||'|'||duration from songs where id=?", {newCode}).value,
             QStringLiteral("Seventh|00:03:11"));
    // Still four rows: the break song 0, the edited song, 8 and 9. The edit renamed the song and
    // added nothing.
    QCOMPARE(w.db().RecordCount("select id from songs").value, 4);
    // Each table's first song_id must equal the new code, so a change of code is carried into
    // every table that points at the song.
    for (const char *table : {"repertoire", "songcfg", "lists", "songprofile"})
        QCOMPARE(w.db().FirstRowText(QStringLiteral("select song_id from %1").arg(QLatin1String(table))).value, newCode);
    QCOMPARE(w.currentCode(), newCode);
    QCOMPARE(w.page->cbSfilter->currentText(), QStringLiteral("Alpha"));
}

void TstSongsPage::editSong_engineFailure_showsMessage_tablesUnchanged()
{
    Window w;
    // The trigger makes any update of lists abort with the text "lists locked", so renaming 7 to
    // 70 must fail inside the database.
    QVERIFY(w.start({"create trigger locked before update on lists begin select raise(abort, 'lists locked'); end"}));
    QVERIFY(w.page->DBGrid0->locate("id", 7));
    whenShown<TfrmSong>([&](TfrmSong *d) {
        typeInto(d->edSongId, "70");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnDmod->click();
    // Exactly one box: an error that quotes the engine's own text.
    const QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, Messages::Error);
    QVERIFY(boxes.first().text.contains("lists locked"));
    // songs, repertoire and songcfg all still name 7, and the grid stays on 7. No table keeps part
    // of the rename.
    QCOMPARE(w.db().FirstRowText("select group_concat(id) from (select id from songs order by id)").value, QStringLiteral("0,7,8,9"));
    QCOMPARE(w.db().FirstRowText("select song_id from repertoire").value, QStringLiteral("7"));
    QCOMPARE(w.db().FirstRowText("select song_id from songcfg").value, QStringLiteral("7"));
    QCOMPARE(w.currentCode(), QStringLiteral("7"));
}

void TstSongsPage::deleteSong_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message"); // after the confirmation
    QTest::addColumn<bool>("deleted");
    // message is the text key of the box expected after the confirmation; empty means the
    // confirmation is the only box. Song 7 is used by a repertoire and is refused even after Yes.
    // Song 9 is unused and goes. Song 8 stays because the answer is No.
    QTest::newRow("in a repertoire: refused") << 7 << true << "delSongDenied" << false;
    QTest::newRow("unused: deleted") << 9 << true << "" << true;
    QTest::newRow("answered No") << 8 << false << "" << false;
}

void TstSongsPage::deleteSong()
{
    QFETCH(int, code);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    Window w;
    QVERIFY(w.start());
    QVERIFY(w.page->DBGrid0->locate("id", code));
    // This answers the confirmation that btnDDel asks.
    Messages::setNextAnswer(answer);
    w.page->btnDDel->click();
    const QList<Messages::Shown> boxes = shown();
    // One box when only the confirmation shows, two when the refusal follows it.
    QCOMPARE(boxes.size(), message.isEmpty() ? 1 : 2);
    QCOMPARE(boxes.at(0).kind, Messages::Confirmation);
    QCOMPARE(boxes.at(0).text, text("delSongConfirm_"));
    if (!message.isEmpty()) {
        QCOMPARE(boxes.at(1).kind, Messages::Error);
        QCOMPARE(boxes.at(1).text, text("delSongDenied"));
    }
    QCOMPARE(w.db().RecordCount("select id from songs where id=?", {code}).value, deleted ? 0 : 1);
    QCOMPARE(w.column("id").contains(QString::number(code)), !deleted);
}

void TstSongsPage::deleteAll_keepsBreakAndRepertoire_removesLonelyArtists()
{
    Window w;
    QVERIFY(w.start());
    // First the answer is No and every song stays. Then Yes: only the break (0) and song 7, which
    // a repertoire uses, remain. Artists left without songs go too, leaving Alpha.
    Messages::setNextAnswer(false);
    w.page->btnAllDel->click();
    QCOMPARE(w.db().RecordCount("select id from songs").value, 4);
    Messages::setNextAnswer(true);
    w.page->btnAllDel->click();
    const QList<Messages::Shown> boxes = shown();
    // Two confirmations, one per click, and no other box.
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.last().text, text("delAllSongConfirm"));
    QCOMPARE(w.db().FirstRowText("select group_concat(id) from (select id from songs order by id)").value, QStringLiteral("0,7"));
    QCOMPARE(w.db().FirstRowText("select group_concat(name) from (select name from artists order by id)").value, QStringLiteral("Alpha"));
    // The grid lists only 7; the break song is not shown in it.
    QCOMPARE(w.column("id"), QStringList{"7"});
}

void TstSongsPage::artistFilter_showsOnlyThatArtist_starShowsAll()
{
    Window w;
    QVERIFY(w.start());
    // "*" heads the box and shows every song, ordered by title. The break song is not among them.
    QCOMPARE(w.page->cbSfilter->itemText(0), QStringLiteral("*"));
    QCOMPARE(w.column("title"), (QStringList{"Eight", "Nine", "Seven"}));
    // The Down presses in this test put the box in the order *, Alpha, Beta, Gamma. After two
    // presses only Beta's Nine is left.
    QTest::keyClick(w.page->cbSfilter, Qt::Key_Down);
    QTest::keyClick(w.page->cbSfilter, Qt::Key_Down);
    QCOMPARE(w.page->cbSfilter->currentText(), QStringLiteral("Beta"));
    QCOMPARE(w.column("title"), QStringList{"Nine"});
    // Choosing an artist hands the focus to the grid.
    QVERIFY(w.page->DBGrid0->hasFocus());
    QTest::keyClick(w.page->cbSfilter, Qt::Key_Down);
    QVERIFY(w.column("title").isEmpty()); // Gamma has no songs
    // Home goes back to "*", and all three songs return.
    QTest::keyClick(w.page->cbSfilter, Qt::Key_Home);
    QCOMPARE(w.column("title").size(), 3);
}

void TstSongsPage::artistFilter_boxAndGridAgree_afterAddAndDelete()
{
    Window w;
    QVERIFY(w.start());
    QTest::keyClick(w.page->cbSfilter, Qt::Key_Down);
    QTest::keyClick(w.page->cbSfilter, Qt::Key_Down);
    QCOMPARE(w.page->cbSfilter->currentText(), QStringLiteral("Beta"));
    // A song of another artist added while filtered: the box still names Beta.
    whenShown<TfrmSong>([&](TfrmSong *d) {
        // Code 51 is free, and Fifty One is new for Alpha, so this add succeeds. Its row is then
        // kept out of the Beta grid.
        QTest::keyClicks(d->edSongId, "51");
        d->edtitle->setText("Fifty One");
        selectArtist(d, "Alpha");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnDAdd->click();
    QCOMPARE(w.page->cbSfilter->currentText(), QStringLiteral("Beta"));
    QCOMPARE(w.column("title"), QStringList{"Nine"});
    // Deleting puts the box on "*": then the grid shows every song.
    Messages::setNextAnswer(true);
    // Only Nine is visible, so it is the current row. It is in no repertoire, so Yes deletes it.
    w.page->btnDDel->click();
    QCOMPARE(w.page->cbSfilter->currentText(), QStringLiteral("*"));
    QCOMPARE(w.column("title"), (QStringList{"Eight", "Fifty One", "Seven"}));
    // The confirmation is the only box.
    QVERIFY(shown().size() == 1);
}

void TstSongsPage::search_byCodeAndByTitle_onEnter()
{
    Window w;
    // Song 10, under artist 2, has a title with doubled double quotes and the word "or". In an SQL
    // single-quoted literal they are kept as written.
    QVERIFY(w.start({"insert into songs values (10, 'A\"\" or \"\"1\"\"=\"\"1', 2, '', '', '00:01:00')"}));
    SongsPage *p = w.page;
    // cbSearch only focuses the search box.
    QTest::keyClick(p->cbSearch, Qt::Key_Down);
    // Arrow keys change the mode, and edSS takes the focus.
    QCOMPARE(p->cbSearch->currentIndex(), 1);
    QVERIFY(p->edSS->hasFocus());
    QTest::keyClick(p->cbSearch, Qt::Key_Up);
    QCOMPARE(p->cbSearch->currentIndex(), 0);

    // By code: nothing happens before Enter.
    QTest::keyClicks(p->edSS, "9");
    // Typing alone moves nothing; only Return or Enter runs the search.
    QVERIFY(w.currentCode() != "9");
    QTest::keyClick(p->edSS, Qt::Key_Return);
    QCOMPARE(w.currentCode(), QStringLiteral("9"));
    // After a hit the grid takes the focus, and the search text is left selected.
    QVERIFY(p->DBGrid0->hasFocus());
    QCOMPARE(p->edSS->selectedText(), QStringLiteral("9"));

    // By title: a part of it, any letter case; the hostile title literally.
    p->cbSearch->setCurrentIndex(1);
    // IGH matches Eight whatever the letter case. Key_Enter works just as Return does.
    p->edSS->setText("IGH");
    QTest::keyClick(p->edSS, Qt::Key_Enter);
    QCOMPARE(w.currentCode(), QStringLiteral("8"));
    // The quotes and "or" are matched as plain text inside song 10's title.
    p->edSS->setText(R"(" or ")");
    QTest::keyClick(p->edSS, Qt::Key_Return);
    QCOMPARE(w.currentCode(), QStringLiteral("10"));

    // A song hidden by the artist filter is not found.
    QTest::keyClick(p->cbSfilter, Qt::Key_Down); // Alpha
    p->edSS->setText("nine");
    QTest::keyClick(p->edSS, Qt::Key_Return);
    QVERIFY(w.currentCode() != "9");
}

void TstSongsPage::grid_titleClicksSort_ctrlEnterOpensLink()
{
    Window w;
    QVERIFY(w.start());
    QHeaderView *header = w.page->DBGrid0->horizontalHeader();
    // Clicks a header section 5 pixels in from its left edge, at half the header's height, that
    // is, on the column's title.
    const auto clickTitle = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    const QStringList asc{"Eight", "Nine", "Seven"};
    const QStringList desc{"Seven", "Nine", "Eight"};
    // Column 1 is the title. Each click on it flips between ascending and descending.
    clickTitle(1);
    QCOMPARE(w.column("title"), asc);
    clickTitle(1);
    QCOMPARE(w.column("title"), desc);
    clickTitle(1);
    QCOMPARE(w.column("title"), asc);
    // The fourth click leaves the titles descending. Sorting column 2 (the artist name) and then
    // clicking the title again starts it ascending, and lastSortedColumn reports 1.
    clickTitle(1);
    clickTitle(2);
    QCOMPARE(w.column("name"), (QStringList{"Alpha", "Alpha", "Beta"}));
    clickTitle(1);
    QCOMPARE(w.column("title"), asc);
    QCOMPARE(w.page->DBGrid0->lastSortedColumn(), 1);

    QVERIFY(w.page->DBGrid0->locate("id", 7));
    // The link opens on the release of Ctrl+Return. Shell records it rather than launching it, and
    // sbtnWeb stays unchecked.
    QTest::keyRelease(w.page->DBGrid0, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Shell::takeOpened(), QStringList{"http://seven.example"});
    QVERIFY(!w.page->sbtnWeb->isChecked());
}

void TstSongsPage::fileMenu_importSongsWithPreview_thenExport()
{
    Window w;
    QVERIFY(w.start());
    // A semicolon-separated file with CR LF line ends. Code 20 is a new song by a new artist, 7
    // repeats Alpha's Seven, and code 0 is refused.
    QVERIFY(pickCsv(w, "code;title;artist;duration\r\n20;new day;Delta;3:30\r\n7;Seven;Alpha;01:00\r\n0;Bad;X;1:00\r\n"));
    int rows = -1;
    bool okBefore = true;
    whenShown<TfrmSongImport>([&](TfrmSongImport *d) {
        rows = d->tblRows->rowCount();
        okBefore = d->btnOk->isEnabled(); // a refused row: nothing until the user skips it
        d->chbSkipRefused->setChecked(true);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.form.findChild<QAction *>(QStringLiteral("mnImportSongs"))->trigger();
    // Three preview rows, one for each data line.
    QCOMPARE(rows, 3);
    QVERIFY(!okBefore);
    const QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), 1);
    // A single information box reports the import.
    QCOMPARE(boxes.first().kind, Messages::Information);
    // "new day" is capitalised and 3:30 is stored as 00:03:30, the same as a song typed into the
    // dialog.
    QCOMPARE(w.db().FirstRowText("select title||'|'||duration from songs where id=20").value, QStringLiteral("New Day|00:03:30"));
    QVERIFY(w.column("title").contains(QStringLiteral("New Day")));

    const QString out = w.home.file(QStringLiteral("out.csv"));
    Pickers::setNextPath(out);
    w.form.findChild<QAction *>(QStringLiteral("mnExportSongs"))->trigger();
    QCOMPARE(shown().size(), 1);
    QFile exported(out);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QByteArray text = exported.readAll();
    // The export uses commas and CR LF, puts the link column last and writes durations as mm:ss.
    // Songs go in code order without the break song, so 7 comes first. Song 20 has no link, hence
    // its trailing comma.
    QVERIFY(text.startsWith("code,title,artist,duration,link\r\n7,Seven,Alpha,03:10,http://seven.example\r\n"));
    QVERIFY(text.contains("20,New Day,Delta,03:30,\r\n"));
}

void TstSongsPage::importPreview_showsControlCharactersEscaped()
{
    Window w;
    QVERIFY(w.start());
    // The title carries an escape sequence, and the artist name ends in a bell character.
    QVERIFY(pickCsv(w, "code;title;artist;duration\r\n20;Red\x1b[31m;Delta\x07;3:30\r\n"));
    QStringList cells;
    whenShown<TfrmSongImport>([&](TfrmSongImport *d) {
        for (int c = 0; c < d->tblRows->columnCount(); ++c)
            cells << d->tblRows->item(0, c)->text();
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    w.form.findChild<QAction *>(QStringLiteral("mnImportSongs"))->trigger();
    // Preview columns 2 and 3 are the title and artist. Each control character is shown as \x and
    // two upper-case hex digits, so it cannot act on the display.
    QCOMPARE(cells.mid(2, 2), (QStringList{"Red\\x1B[31m", "Delta\\x07"}));
}

QTEST_MAIN(TstSongsPage)
#include "tst_songspage.moc"
