// SPDX-License-Identifier: MIT
// The Songs page with its song and single-name dialogs, driven as a user would.
#include "app/DataGrid.h"
#include "app/Messages.h"
#include "app/Shell.h"
#include "app/TForm1.h"
#include "app/texts/Texts.h"
#include "catalogue/SongsPage.h"
#include "catalogue/TfrmName.h"
#include "catalogue/TfrmSong.h"
#include "store/TDataset.h"
#include "testsupport/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// Two bands; artists Alpha (songs 7, 8), Beta (song 9) and Gamma (none).
// Song 7 is in band 0's repertoire, configuration, a playlist and a profile.
const QStringList Catalogue = {
    "insert into bands values (0, 'Band'), (1, 'Other')",
    "insert into artists (id, name) values (1, 'Alpha'), (2, 'Beta'), (3, 'Gamma')",
    "insert into songs values (7, 'Seven', 1, 'http://seven.example', '', '00:03:10')",
    "insert into songs values (8, 'Eight', 1, '', '', '00:02:00')",
    "insert into songs values (9, 'Nine', 2, '', '', '00:04:00')",
    "insert into repertoire values (0, 7, 0, 1)",
    "insert into repcfg values (0, 0, 'base', 0)",
    "insert into songcfg values (0, 7, -1, 120, 0, 1, 'info')",
    "insert into lists values (7, 1, 1, '1')",
    "insert into songprofile values (7, 1)",
};

// The main window on a fresh home with the catalogue above, Songs page shown.
struct Window
{
    TestHome home;
    TForm1 form{home.path()};
    SongsPage *page = nullptr;
    TDBMaint &db() { return form.db(); }

    bool start(const QStringList &extra = {})
    {
        if (!form.FormCreate())
            return false;
        for (const QString &sql : Catalogue + extra) {
            if (!form.db().ExecSql(sql)) {
                qWarning("%s: %s", qPrintable(sql), qPrintable(form.db().LastError));
                return false;
            }
        }
        form.LoadBandList();
        form.FormShow();
        form.show();
        form.sbSongClick();
        page = form.songsPage();
        return QTest::qWaitForWindowActive(&form);
    }

    QStringList column(const QString &field) const
    {
        QStringList out;
        for (int row = 0; row < page->Dset0->recordCount(); ++row)
            out << page->Dset0->value(row, field).toString();
        return out;
    }
    QString currentCode() const { return page->DBGrid0->currentValue(QStringLiteral("id")).toString(); }
};

// Runs `action` on the dialog of type T as soon as it is the active modal
// window, then closes it with Cancel if the action left it open.
template <typename T>
void whenShown(std::function<void(T *)> action, int tries = 400)
{
    QTimer::singleShot(5, qApp, [action, tries] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (tries > 0)
                whenShown<T>(action, tries - 1);
            else
                qWarning("the expected dialog was never shown");
            return;
        }
        action(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

QString text(const char *key)
{
    return Texts::Text(QString::fromLatin1(key));
}

QList<Messages::Shown> shown()
{
    return Messages::takeShown();
}

void selectArtist(TfrmSong *d, const QString &name)
{
    d->cbArtist->setCurrentIndex(d->cbArtist->findText(name));
}

void typeInto(QLineEdit *edit, const QString &typed)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
}

} // namespace

class TstSongsPage : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Messages::setScripted(true);
        Shell::setRecording(true);
        Texts::SetLanguage(Texts::English);
    }

    void addSong_typedInDialog_storedCapitalizedAndListed();
    void codeBox_typing_data();
    void codeBox_typing();
    void codeBox_showsFreeOrBusyOnEveryKey();
    void songOk_checks_data();
    void songOk_checks();
    void addSong_sameTitleSameArtist_insertsNothingAndSaysNothing();
    void hostileTitles_storedLiterallyAndFound_data();
    void hostileTitles_storedLiterallyAndFound();
    void editSong_data();
    void editSong();
    void editSong_engineFailure_showsMessage_tablesUnchanged();
    void deleteSong_data();
    void deleteSong();
    void deleteAll_keepsBreakAndRepertoire_removesLonelyArtists();
    void artistFilter_showsOnlyThatArtist_starShowsAll();
    void search_byCodeAndByTitle_onEnter();
    void artists_addRenameDelete_inSongDialog();
    void nameDialog_tags_data();
    void nameDialog_tags();
    void grid_titleClicksSort_ctrlEnterOpensLink();
    void dialogs_captionsInBothLanguages_data();
    void dialogs_captionsInBothLanguages();
    void linkBox_copyAndPasteWholeText_optional();
};

void TstSongsPage::addSong_typedInDialog_storedCapitalizedAndListed()
{
    Window w;
    QVERIFY(w.start());
    w.page->DBGrid0->locate("id", 9);
    bool checked = false;
    whenShown<TfrmSong>([&](TfrmSong *d) {
        QCOMPARE(d->windowTitle(), text("hntAddSong"));
        QVERIFY(d->edSongId->text().isEmpty());
        QCOMPARE(d->cbArtist->currentIndex(), -1);
        QCOMPARE(d->cbArtist->count(), 3);
        QCOMPARE(d->meDuration->text(), QStringLiteral("04:20"));
        QVERIFY(d->Label5->isHidden());
        QVERIFY(d->edSongId->hasFocus());
        QTest::keyClicks(d->edSongId, "105");
        typeInto(d->edtitle, "the long road");
        d->meDuration->setFocus(); // leaving the title capitalizes it
        QCOMPARE(d->edtitle->text(), QStringLiteral("The Long Road"));
        selectArtist(d, "Beta");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        checked = true;
    });
    w.page->btnDAdd->click();
    QVERIFY(checked);
    QVERIFY(shown().isEmpty());
    QCOMPARE(w.db().FirstRowText("select title||'|'||artist_id||'|'||ifnull(link,'NULL')||'|'||duration "
                                 "from songs where id=105"),
             QStringLiteral("The Long Road|2|NULL|00:04:20"));
    QVERIFY(w.column("id").contains("105"));
    QCOMPARE(w.currentCode(), QStringLiteral("9")); // back on the remembered row
}

void TstSongsPage::codeBox_typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0 into the empty box is ignored") << "0" << "";
    QTest::newRow("first 0 ignored, then 5") << "05" << "5";
    QTest::newRow("105 accepted") << "105" << "105";
    QTest::newRow("fourth digit refused") << "1234" << "123";
    QTest::newRow("letters refused") << "7x" << "7";
}

void TstSongsPage::codeBox_typing()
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
    w.page->btnDAdd->click();
    QCOMPARE(result, shown);
}

void TstSongsPage::codeBox_showsFreeOrBusyOnEveryKey()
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

void TstSongsPage::songOk_checks_data()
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

void TstSongsPage::songOk_checks()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QString, duration);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    Window w;
    QVERIFY(w.start());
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
    QCOMPARE(stayedOpen, !message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(boxes.isEmpty());
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, text(message.toLatin1().constData()));
        QCOMPARE(boxes.first().kind, message == "missFields" ? Messages::Warning : Messages::Error);
        if (message == "usedId")
            QVERIFY(codeAfter.isEmpty());
    }
    QCOMPARE(w.db().FirstRowText("select duration from songs where id=50"), stored);
}

void TstSongsPage::addSong_sameTitleSameArtist_insertsNothingAndSaysNothing()
{
    Window w;
    QVERIFY(w.start());
    whenShown<TfrmSong>([&](TfrmSong *d) {
        QTest::keyClicks(d->edSongId, "51");
        d->edtitle->setText(" Seven  ");
        selectArtist(d, "Alpha");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnDAdd->click();
    QVERIFY(shown().isEmpty());
    QCOMPARE(w.db().RecordCount("select id from songs where id=51"), 0);
    QCOMPARE(w.column("id").size(), 3);
}

void TstSongsPage::hostileTitles_storedLiterallyAndFound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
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
        d->meDuration->setFocus();
        selectArtist(d, "Gamma");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnDAdd->click();
    QCOMPARE(w.db().FirstRowText("select title from songs where id=60"), stored);
    QCOMPARE(w.db().RecordCount("select id from songs"), 5); // break, three songs and the new one
    QCOMPARE(w.db().FirstRowText("select group_concat(title) from songs where id in (7,8,9)"),
             QStringLiteral("Seven,Eight,Nine"));
    // Found by title search and by the artist filter.
    w.page->cbSearch->setCurrentIndex(1);
    w.page->edSS->setText(stored);
    QTest::keyClick(w.page->edSS, Qt::Key_Return);
    QCOMPARE(w.currentCode(), QStringLiteral("60"));
}

void TstSongsPage::editSong_data()
{
    QTest::addColumn<QString>("newCode");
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
    QCOMPARE(w.page->cbSfilter->currentText(), QStringLiteral("Alpha"));
    QVERIFY(w.page->DBGrid0->locate("id", 7));
    whenShown<TfrmSong>([&](TfrmSong *d) {
        QCOMPARE(d->windowTitle(), text("hntModSong"));
        QCOMPARE(d->edSongId->text(), QStringLiteral("7"));
        QCOMPARE(d->edtitle->text(), QStringLiteral("Seven"));
        QCOMPARE(d->cbArtist->currentText(), QStringLiteral("Alpha"));
        QCOMPARE(d->edLink->text(), QStringLiteral("http://seven.example"));
        QCOMPARE(d->meDuration->text(), QStringLiteral("03:10"));
        d->btnID->click();
        QCOMPARE(d->Label5->text(), text("free")); // its own code is free for it
        typeInto(d->edSongId, newCode);
        d->edtitle->setText("Seventh");
        d->meDuration->setText("03:11");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnDmod->click();
    QVERIFY(shown().isEmpty());
    QCOMPARE(w.db().FirstRowText("select title||'|'||duration from songs where id=?", {newCode}),
             QStringLiteral("Seventh|00:03:11"));
    QCOMPARE(w.db().RecordCount("select id from songs"), 4);
    for (const char *table : {"repertoire", "songcfg", "lists", "songprofile"})
        QCOMPARE(w.db().FirstRowText(QStringLiteral("select song_id from %1").arg(QLatin1String(table))), newCode);
    QCOMPARE(w.currentCode(), newCode);
    QCOMPARE(w.page->cbSfilter->currentText(), QStringLiteral("Alpha"));
}

void TstSongsPage::editSong_engineFailure_showsMessage_tablesUnchanged()
{
    Window w;
    QVERIFY(w.start({"create trigger locked before update on lists begin select raise(abort, 'lists locked'); end"}));
    QVERIFY(w.page->DBGrid0->locate("id", 7));
    whenShown<TfrmSong>([&](TfrmSong *d) {
        typeInto(d->edSongId, "70");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.page->btnDmod->click();
    const QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, Messages::Error);
    QVERIFY(boxes.first().text.contains("lists locked"));
    QCOMPARE(w.db().FirstRowText("select group_concat(id) from songs"), QStringLiteral("0,7,8,9"));
    QCOMPARE(w.db().FirstRowText("select song_id from repertoire"), QStringLiteral("7"));
    QCOMPARE(w.db().FirstRowText("select song_id from songcfg"), QStringLiteral("7"));
    QCOMPARE(w.currentCode(), QStringLiteral("7"));
}

void TstSongsPage::deleteSong_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message"); // after the confirmation
    QTest::addColumn<bool>("deleted");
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
    Messages::setNextAnswer(answer);
    w.page->btnDDel->click();
    const QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), message.isEmpty() ? 1 : 2);
    QCOMPARE(boxes.at(0).kind, Messages::Confirmation);
    QCOMPARE(boxes.at(0).text, text("delSongConfirm_"));
    if (!message.isEmpty()) {
        QCOMPARE(boxes.at(1).kind, Messages::Error);
        QCOMPARE(boxes.at(1).text, text("delSongDenied"));
    }
    QCOMPARE(w.db().RecordCount("select id from songs where id=?", {code}), deleted ? 0 : 1);
    QCOMPARE(w.column("id").contains(QString::number(code)), !deleted);
}

void TstSongsPage::deleteAll_keepsBreakAndRepertoire_removesLonelyArtists()
{
    Window w;
    QVERIFY(w.start());
    Messages::setNextAnswer(false);
    w.page->btnAllDel->click();
    QCOMPARE(w.db().RecordCount("select id from songs"), 4);
    Messages::setNextAnswer(true);
    w.page->btnAllDel->click();
    const QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.last().text, text("delAllSongConfirm"));
    QCOMPARE(w.db().FirstRowText("select group_concat(id) from songs"), QStringLiteral("0,7"));
    QCOMPARE(w.db().FirstRowText("select group_concat(name) from artists"), QStringLiteral("Alpha"));
    QCOMPARE(w.column("id"), QStringList{"7"});
}

void TstSongsPage::artistFilter_showsOnlyThatArtist_starShowsAll()
{
    Window w;
    QVERIFY(w.start());
    QCOMPARE(w.page->cbSfilter->itemText(0), QStringLiteral("*"));
    QCOMPARE(w.column("title"), (QStringList{"Eight", "Nine", "Seven"}));
    QTest::keyClick(w.page->cbSfilter, Qt::Key_Down);
    QTest::keyClick(w.page->cbSfilter, Qt::Key_Down);
    QCOMPARE(w.page->cbSfilter->currentText(), QStringLiteral("Beta"));
    QCOMPARE(w.column("title"), QStringList{"Nine"});
    QVERIFY(w.page->DBGrid0->hasFocus());
    QTest::keyClick(w.page->cbSfilter, Qt::Key_Down);
    QVERIFY(w.column("title").isEmpty()); // Gamma has no songs
    QTest::keyClick(w.page->cbSfilter, Qt::Key_Home);
    QCOMPARE(w.column("title").size(), 3);
}

void TstSongsPage::search_byCodeAndByTitle_onEnter()
{
    Window w;
    QVERIFY(w.start({"insert into songs values (10, 'A\"\" or \"\"1\"\"=\"\"1', 2, '', '', '00:01:00')"}));
    SongsPage *p = w.page;
    // cbSearch only focuses the search box.
    QTest::keyClick(p->cbSearch, Qt::Key_Down);
    QCOMPARE(p->cbSearch->currentIndex(), 1);
    QVERIFY(p->edSS->hasFocus());
    QTest::keyClick(p->cbSearch, Qt::Key_Up);
    QCOMPARE(p->cbSearch->currentIndex(), 0);

    // By code: nothing happens before Enter.
    QTest::keyClicks(p->edSS, "9");
    QVERIFY(w.currentCode() != "9");
    QTest::keyClick(p->edSS, Qt::Key_Return);
    QCOMPARE(w.currentCode(), QStringLiteral("9"));
    QVERIFY(p->DBGrid0->hasFocus());
    QCOMPARE(p->edSS->selectedText(), QStringLiteral("9"));

    // By title: a part of it, any letter case; the hostile title literally.
    p->cbSearch->setCurrentIndex(1);
    p->edSS->setText("IGH");
    QTest::keyClick(p->edSS, Qt::Key_Enter);
    QCOMPARE(w.currentCode(), QStringLiteral("8"));
    p->edSS->setText(R"(" or ")");
    QTest::keyClick(p->edSS, Qt::Key_Return);
    QCOMPARE(w.currentCode(), QStringLiteral("10"));

    // A song hidden by the artist filter is not found.
    QTest::keyClick(p->cbSfilter, Qt::Key_Down); // Alpha
    p->edSS->setText("nine");
    QTest::keyClick(p->edSS, Qt::Key_Return);
    QVERIFY(w.currentCode() != "9");
}

void TstSongsPage::artists_addRenameDelete_inSongDialog()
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
            QTest::keyClick(n->edName, Qt::Key_Return); // Enter released in the box is OK
            QVERIFY(!n->isVisible());
            steps << "renamed";
        });
        song->btnMod->click();
        QCOMPARE(song->cbArtist->currentText(), QStringLiteral("Delta"));

        // Delete: refused while songs use it, done otherwise.
        selectArtist(song, "Alpha");
        Messages::setNextAnswer(true);
        song->btnDel->click();
        QList<Messages::Shown> boxes = shown();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0).text, text("delArtistConfirm").replace('$', "Alpha"));
        QCOMPARE(boxes.at(1).kind, Messages::Warning);
        QCOMPARE(boxes.at(1).text, text("delProhibit"));
        QCOMPARE(song->cbArtist->currentText(), QStringLiteral("Alpha"));

        selectArtist(song, "Delta");
        Messages::setNextAnswer(true);
        song->btnDel->click();
        QCOMPARE(shown().size(), 1);
        QCOMPARE(song->cbArtist->currentIndex(), -1);
        QCOMPARE(song->cbArtist->findText("Delta"), -1);
        steps << "deleted";
    });
    w.page->btnDAdd->click();
    QCOMPARE(steps, (QStringList{"added", "renamed", "deleted"}));
    QCOMPARE(w.db().FirstRowText("select group_concat(name) from artists"), QStringLiteral("Alpha,Beta,Gamma"));
}

void TstSongsPage::nameDialog_tags_data()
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

void TstSongsPage::nameDialog_tags()
{
    QFETCH(int, tag);
    QFETCH(QString, name);
    QFETCH(QString, message);
    Window w;
    QVERIFY(w.start({"insert into songgroups values (1, 'Slow')", "insert into programname values (1, 'Gig')"}));
    QCOMPARE(w.form.cb1()->currentText(), QStringLiteral("Band"));
    whenShown<TfrmName>([&](TfrmName *n) {
        QCOMPARE(n->edName->maxLength(), 15);
        QTest::mouseClick(n->btnOk, Qt::LeftButton);
    });
    const int result = w.form.frmName()->execFor("caption", name, 15, tag);
    QCOMPARE(w.form.frmName()->windowTitle(), QStringLiteral("caption"));
    QCOMPARE(result, int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    const QList<Messages::Shown> boxes = shown();
    if (message.isEmpty() || message == "-") {
        QVERIFY(boxes.isEmpty());
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, Messages::Warning);
        QCOMPARE(boxes.first().text, text(message.toLatin1().constData()));
    }
}

void TstSongsPage::grid_titleClicksSort_ctrlEnterOpensLink()
{
    Window w;
    QVERIFY(w.start());
    QHeaderView *header = w.page->DBGrid0->horizontalHeader();
    const auto clickTitle = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    const QStringList asc{"Eight", "Nine", "Seven"};
    const QStringList desc{"Seven", "Nine", "Eight"};
    clickTitle(1);
    QCOMPARE(w.column("title"), asc);
    clickTitle(1);
    QCOMPARE(w.column("title"), desc);
    clickTitle(1);
    QCOMPARE(w.column("title"), asc);
    clickTitle(1);
    clickTitle(2);
    QCOMPARE(w.column("name"), (QStringList{"Alpha", "Alpha", "Beta"}));
    clickTitle(1);
    QCOMPARE(w.column("title"), asc);
    QCOMPARE(w.page->DBGrid0->lastSortedColumn(), 1);

    QVERIFY(w.page->DBGrid0->locate("id", 7));
    QTest::keyRelease(w.page->DBGrid0, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Shell::takeOpened(), QStringList{"http://seven.example"});
    QVERIFY(!w.page->sbtnWeb->isChecked());
}

void TstSongsPage::dialogs_captionsInBothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("ok");
    QTest::newRow("English") << int(Texts::English) << "Code:" << "Ok";
    QTest::newRow("Hungarian") << int(Texts::Hungarian) << "Kód:" << Texts::Text("ok");
}

void TstSongsPage::dialogs_captionsInBothLanguages()
{
    QFETCH(int, language);
    QFETCH(QString, code);
    Window w;
    QVERIFY(w.start());
    Texts::SetLanguage(language);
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
    QCOMPARE(w.form.frmName()->execFor("x", "y", 10, -1), int(QDialog::Rejected));
    QCOMPARE(songCode, code);
    QCOMPARE(songOk, text("ok"));
    QCOMPARE(artistHint, text("hntArtitstAdd"));
    QCOMPARE(nameLabel, text("name") + ":");
    QCOMPARE(w.form.frmSong()->windowTitle(), text("hntAddSong"));
}

void TstSongsPage::linkBox_copyAndPasteWholeText_optional()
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

QTEST_MAIN(TstSongsPage)
#include "tst_songspage.moc"
