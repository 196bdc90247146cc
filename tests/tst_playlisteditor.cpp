// SPDX-License-Identifier: MIT
// The playlist editor on its own: the two lists, moves by buttons, keys and
// drag, numbering, labels, search, import, titles and the OK checks.
#include "PlaylistsFixture.h"
#include "base/texts/Texts.h"
#include "widgets/Icons.h"
#include "widgets/Messages.h"
#include "catalogue/ui/TfrmName.h"
#include "playlists/ui/TfrmList.h"
#include "testsupport/ModalAnswer.h"
#include "testsupport/TestHome.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

using namespace PlaylistsFixture;

namespace {

QString text(const char *key)
{
    return Texts(Texts::English).Text(key);
}

// The editor over the fixture, shown, in create mode or editing playlist 0.
struct Editor
{
    // Members are built in declaration order, and this order is needed: the database opens inside
    // home, names needs texts and *db, and dlg needs all three, so moving a line above the one it
    // depends on would hand it an unbuilt object.
    TestHome home;
    std::unique_ptr<TDBMaint> db = home.openDb();
    Texts texts{Texts::English};
    TfrmName names{texts, *db};
    TfrmList dlg{texts, *db, names};

    // Returns false if the extra statements fail to load, so a test stops before touching the
    // dialog. In create mode the two entries are the playlists offered for import, in this order;
    // the import test picks them by index, 0 for Gala and 1 for Wedding. Waiting for the window to
    // be exposed matters because clicks and drags aim at visualItemRect, which needs a laid-out
    // view.
    bool start(TfrmList::Mode mode, const QStringList &extra = {})
    {
        if (!fill(*db, extra))
            return false;
        if (mode == TfrmList::CreateMode)
            dlg.prepareCreate(BandId(0), {TDBObjlist{QStringLiteral("Gala"), 0, {}, {}},
                                                    TDBObjlist{QStringLiteral("Wedding"), 1, {}, {}}});
        else
            dlg.prepareEdit(BandId(0), 0);
        dlg.show();
        return QTest::qWaitForWindowExposed(&dlg);
    }

    // Returns each row's text, top to bottom, exactly as shown, so padding and numbering are part
    // of what tests compare.
    static QStringList captions(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    QStringList lbs() const { return captions(dlg.LBS); }
    QStringList lbd() const { return captions(dlg.LBD); }
    // A current item that is not selected counts as -1. Tests use this to see that the selection
    // is gone, as when the last repertoire song is added.
    static int selected(const QListWidget *list)
    {
        const QListWidgetItem *item = list->currentItem();
        return item && item->isSelected() ? list->row(item) : -1;
    }
    // Clicks the row's centre in the viewport, so selection changes come through the same mouse
    // handling a user triggers. The row must exist, or centre has no item to measure.
    void pick(QListWidget *list, int row) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(list, row)); }
    static QPoint centre(const QListWidget *list, int row) { return list->visualItemRect(list->item(row)).center(); }
    // Focuses the box, replaces its text and presses Return. The search runs on Enter, not while
    // typing.
    void enter(const QString &search)
    {
        dlg.edSS->setFocus();
        dlg.edSS->setText(search);
        QTest::keyClick(dlg.edSS, Qt::Key_Return);
    }
};

} // namespace

class TstPlaylistEditor : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test. Scripted messages do not block the test. Taking the shown list here
    // empties it, so each test's takeShown sees only its own messages.
    void init()
    {
        Messages::setScripted(true);
        Messages::takeShown();
    }

    void addAndRemove_repertoireKeptSorted_labelsFollow();
    void moves_byButtons_renumberSongsAndRetitleBreaks();
    void moves_byCtrlArrows_neverIntoFirstOrLastRow();
    void moves_byDrag_renumberSongs_breaksKeepTheirCaption();
    void search_byCodeAndByTitle_onEnter();
    void import_createModeOnly_activeSongsWithoutBreaks();
    void ok_refusedWithoutEntriesOrTitle();
    void titles_addRenameDelete_inUseRefused();
    void captionsAndDatePattern_data();
    void captionsAndDatePattern();
    void moveButtons_carryTheSetsIcons_hintsKept();
};

// A create-mode walk through adding and removing. It checks where the selection lands in both
// lists and checks the count and duration labels after each step.
void TstPlaylistEditor::addAndRemove_repertoireKeptSorted_labelsFollow()
{
    Editor e;
    QVERIFY(e.start(TfrmList::CreateMode));
    QCOMPARE(e.lbs(), (QStringList{"Apple (10)", "Eight (8)", "Hidden (12)", "Seven (7)", "Zulu (11)"}));
    QVERIFY(e.lbd().isEmpty());
    QCOMPARE(e.dlg.lblS->text(), QStringLiteral("5 song(s)"));
    QCOMPARE(e.dlg.lblD->text(), QStringLiteral("0 song(s) duration (hh:mm): 0:00"));

    // Text is typed first so that the next check can prove that adding a song clears the search
    // box.
    e.dlg.edSS->setText(QStringLiteral("x"));
    e.pick(e.dlg.LBS, 3);
    e.dlg.sbIn->click(); // Seven
    QVERIFY(e.dlg.edSS->text().isEmpty());
    // Seven sat at row 3 of Apple, Eight, Hidden, Seven, Zulu. Once it leaves, Zulu moves up into
    // that row and stays selected.
    QCOMPARE(Editor::selected(e.dlg.LBS), 3); // Zulu took its place
    QCOMPARE(Editor::selected(e.dlg.LBD), 0);
    e.pick(e.dlg.LBS, 1);
    e.dlg.sbIn->click(); // Eight
    QCOMPARE(e.dlg.lblD->text(), QStringLiteral("2 song(s) duration (hh:mm): 0:08"));
    e.dlg.sbBreak->click();
    QCOMPARE(e.lbd(), (QStringList{"1. Seven (7)", "2. Eight (8)", "BREAK"}));
    // The last song of the repertoire list: the new last row is selected instead.
    e.pick(e.dlg.LBD, 0);
    // The repertoire is now Apple, Hidden, Zulu. Zulu is the last row, so after it leaves nothing
    // is selected there.
    e.pick(e.dlg.LBS, 2);
    e.dlg.sbIn->click(); // Zulu
    QCOMPARE(Editor::selected(e.dlg.LBS), -1);
    QCOMPARE(Editor::selected(e.dlg.LBD), 3);
    QCOMPARE(e.lbd(), (QStringList{"1. Seven (7)", "2. Eight (8)", "BREAK", "3. Zulu (11)"}));
    QCOMPARE(e.lbs(), (QStringList{"Apple (10)", "Hidden (12)"}));

    // A break goes nowhere; the songs after it are numbered again.
    e.pick(e.dlg.LBD, 2);
    // The break is removed from row 2. Zulu moves up to row 2 and the selection stays on row 2,
    // while the repertoire gains nothing.
    e.dlg.sbOut->click();
    QCOMPARE(e.lbs(), (QStringList{"Apple (10)", "Hidden (12)"}));
    QCOMPARE(Editor::selected(e.dlg.LBS), 0);
    QCOMPARE(Editor::selected(e.dlg.LBD), 2);
    // A song goes back to its alphabetical place.
    e.pick(e.dlg.LBD, 0);
    e.dlg.sbOut->click();
    QCOMPARE(e.lbs(), (QStringList{"Apple (10)", "Hidden (12)", "Seven (7)"}));
    QCOMPARE(e.lbd(), (QStringList{"1. Eight (8)", "2. Zulu (11)"}));
    QCOMPARE(Editor::selected(e.dlg.LBD), 0);
    QCOMPARE(e.dlg.lblS->text(), QStringLiteral("3 song(s)"));
    QCOMPARE(e.dlg.lblD->text(), QStringLiteral("2 song(s) duration (hh:mm): 0:04")); // Zulu has no length
    QCOMPARE(e.dlg.input().songIds, (QList<int>{8, 11}));
}

// Edit mode shows playlist 0 with its stored captions, padding included. Each button click then
// reworks the captions in place.
void TstPlaylistEditor::moves_byButtons_renumberSongsAndRetitleBreaks()
{
    Editor e;
    QVERIFY(e.start(TfrmList::EditMode));
    QCOMPARE(e.lbd(), (QStringList{"1. Seven (7) ", " BREAK ", "2. Eight (8) ", "3. Hidden (12) "}));
    QCOMPARE(e.dlg.lblD->text(), QStringLiteral("3 song(s) duration (hh:mm): 0:18"));
    e.pick(e.dlg.LBD, 2);
    e.dlg.btnUp->click();
    // Songs keep their loaded caption text with only the number redone, but the moved break now
    // reads the plain break title without padding.
    QCOMPARE(e.lbd(), (QStringList{"1. Seven (7) ", "2. Eight (8) ", "BREAK", "3. Hidden (12) "}));
    QCOMPARE(Editor::selected(e.dlg.LBD), 1);
    // Focus returns to the list after the click, so keyboard moves keep working without another
    // click.
    QVERIFY(e.dlg.LBD->hasFocus());
    e.dlg.btnUp->click();
    QCOMPARE(e.lbd(), (QStringList{"1. Eight (8) ", "2. Seven (7) ", "BREAK", "3. Hidden (12) "}));
    e.dlg.btnUp->click(); // already first
    QCOMPARE(Editor::selected(e.dlg.LBD), 0);
    // Starting from Eight, Seven, BREAK, Hidden with Eight selected, the first Down gives Seven,
    // Eight, BREAK, Hidden. The second Down carries Eight past the break to row 2.
    e.dlg.btnDown->click();
    e.dlg.btnDown->click();
    QCOMPARE(e.lbd(), (QStringList{"1. Seven (7) ", "BREAK", "2. Eight (8) ", "3. Hidden (12) "}));
    QCOMPARE(Editor::selected(e.dlg.LBD), 2);
    e.pick(e.dlg.LBD, 3);
    e.dlg.btnDown->click(); // already last
    QCOMPARE(Editor::selected(e.dlg.LBD), 3);
    // Breaks appear in the input as song id 0, in their position.
    QCOMPARE(e.dlg.input().songIds, (QList<int>{7, 0, 8, 12}));
}

// The list starts as Seven, BREAK, Eight, Hidden. A Ctrl move that would land an entry in the
// first or last row only moves the selection.
void TstPlaylistEditor::moves_byCtrlArrows_neverIntoFirstOrLastRow()
{
    Editor e;
    QVERIFY(e.start(TfrmList::EditMode));
    QListWidget *lbd = e.dlg.LBD;
    lbd->setFocus();
    // Ctrl+Up on the second row: the selection goes up, the entries stay.
    e.pick(lbd, 1);
    QTest::keyClick(lbd, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(Editor::selected(lbd), 0);
    QCOMPARE(e.lbd(), (QStringList{"1. Seven (7) ", " BREAK ", "2. Eight (8) ", "3. Hidden (12) "}));
    // Ctrl+Up on the third row swaps rows two and three.
    e.pick(lbd, 2);
    QTest::keyClick(lbd, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(Editor::selected(lbd), 1);
    QCOMPARE(e.lbd(), (QStringList{"1. Seven (7) ", "2. Eight (8) ", "BREAK", "3. Hidden (12) "}));
    // Ctrl+Down on the row before the last: the selection goes down, the entries stay.
    e.pick(lbd, 2);
    QTest::keyClick(lbd, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(Editor::selected(lbd), 3);
    QCOMPARE(e.lbd(), (QStringList{"1. Seven (7) ", "2. Eight (8) ", "BREAK", "3. Hidden (12) "}));
    // Ctrl+Down on the first row carries it one row down.
    e.pick(lbd, 0);
    QTest::keyClick(lbd, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(Editor::selected(lbd), 1);
    QCOMPARE(e.lbd(), (QStringList{"1. Eight (8) ", "2. Seven (7) ", "BREAK", "3. Hidden (12) "}));
    // Plain arrows and other modifiers only move the selection.
    QTest::keyClick(lbd, Qt::Key_Down);
    QTest::keyClick(lbd, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(e.lbd(), (QStringList{"1. Eight (8) ", "2. Seven (7) ", "BREAK", "3. Hidden (12) "}));
    QCOMPARE(e.dlg.input().songIds, (QList<int>{8, 7, 0, 12}));
}

void TstPlaylistEditor::moves_byDrag_renumberSongs_breaksKeepTheirCaption()
{
    Editor e;
    QVERIFY(e.start(TfrmList::EditMode));
    QListWidget *lbd = e.dlg.LBD;
    QWidget *view = lbd->viewport();
    // Presses on one row, sends one move event with the left button held, then releases on the
    // target, so the view sees a drag rather than a click.
    auto drag = [&](int from, int to) {
        QTest::mousePress(view, Qt::LeftButton, {}, Editor::centre(lbd, from));
        QMouseEvent move(QEvent::MouseMove, Editor::centre(lbd, to), view->mapToGlobal(Editor::centre(lbd, to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, {}, Editor::centre(lbd, to));
    };
    // Seven, dropped on row 2, ends up in row 2 after the break and Eight move up. The break keeps
    // its padded caption, unlike after a button move, and the songs are renumbered.
    drag(0, 2); // Seven down below Eight
    QCOMPARE(e.lbd(), (QStringList{" BREAK ", "1. Eight (8) ", "2. Seven (7) ", "3. Hidden (12) "}));
    QCOMPARE(Editor::selected(lbd), 2);
    drag(3, 0); // Hidden up to the top
    QCOMPARE(e.lbd(), (QStringList{"1. Hidden (12) ", " BREAK ", "2. Eight (8) ", "3. Seven (7) "}));
    QCOMPARE(Editor::selected(lbd), 0);
    // A click without a drag moves nothing.
    e.pick(lbd, 2);
    QCOMPARE(e.dlg.input().songIds, (QList<int>{12, 0, 8, 7}));
}

// By-code search is the default choice, and a hit becomes the current repertoire item.
void TstPlaylistEditor::search_byCodeAndByTitle_onEnter()
{
    Editor e;
    QVERIFY(e.start(TfrmList::CreateMode));
    QCOMPARE(e.dlg.cbSearch->currentIndex(), 0);
    QListWidget *lbs = e.dlg.LBS;
    e.enter(QStringLiteral("7"));
    QCOMPARE(lbs->currentItem()->text(), QStringLiteral("Seven (7)"));
    // The search text stays in the box, selected, so typing again replaces it.
    QCOMPARE(e.dlg.edSS->selectedText(), QStringLiteral("7"));
    // A second Enter on the same hit clears the box.
    QTest::keyClick(e.dlg.edSS, Qt::Key_Return);
    QVERIFY(e.dlg.edSS->text().isEmpty());
    QCOMPARE(lbs->currentItem()->text(), QStringLiteral("Seven (7)"));
    // A code that is not there: the selection and the text stay.
    e.enter(QStringLiteral("99"));
    QCOMPARE(lbs->currentItem()->text(), QStringLiteral("Seven (7)"));
    QCOMPARE(e.dlg.edSS->text(), QStringLiteral("99"));
    // By title, letter case ignored; the last match wins; the code is not part of the title.
    e.dlg.cbSearch->setCurrentIndex(1);
    e.enter(QStringLiteral("HI"));
    QCOMPARE(lbs->currentItem()->text(), QStringLiteral("Hidden (12)"));
    // "e" is in Apple, Eight, Hidden and Seven. Seven is the last of these in list order, so it is
    // chosen.
    e.enter(QStringLiteral("e"));
    QCOMPARE(lbs->currentItem()->text(), QStringLiteral("Seven (7)"));
    // The code in brackets is not part of the searched title, so "(1" finds nothing and both the
    // selection and the text stay.
    e.enter(QStringLiteral("(1"));
    QCOMPARE(lbs->currentItem()->text(), QStringLiteral("Seven (7)"));
    QCOMPARE(e.dlg.edSS->text(), QStringLiteral("(1"));
}

// Import is offered only when creating. The overwrite question must be answered yes before the
// list is replaced.
void TstPlaylistEditor::import_createModeOnly_activeSongsWithoutBreaks()
{
    Editor e;
    QVERIFY(e.start(TfrmList::CreateMode));
    QVERIFY(e.dlg.cbImport->isEnabled());
    QCOMPARE(e.dlg.cbImport->currentIndex(), -1);
    // With no choice in the combo, no question appears.
    e.dlg.btnImport->click(); // nothing chosen: nothing asked
    QVERIFY(Messages::takeShown().isEmpty());
    e.pick(e.dlg.LBS, 0);
    e.dlg.sbIn->click();
    e.dlg.cbImport->setCurrentIndex(1); // Wedding: Eight and the inactive Nine
    // The answer is no, so the list keeps the one song added before.
    Messages::setNextAnswer(false);
    e.dlg.btnImport->click();
    QCOMPARE(Messages::takeShown().value(0).text, text("listOverWrite"));
    QCOMPARE(e.lbd(), QStringList{"1. Apple (10)"});
    e.dlg.cbImport->setCurrentIndex(0); // Gala: Seven, a break, Eight, Hidden
    Messages::setNextAnswer(true);
    e.dlg.btnImport->click();
    // Gala's break is not brought over, and Apple, which was in the list before, is back in the
    // repertoire.
    QCOMPARE(e.lbd(), (QStringList{"1. Seven (7)", "2. Eight (8)", "3. Hidden (12)"}));
    QCOMPARE(e.lbs(), (QStringList{"Apple (10)", "Nine (9)", "Zulu (11)"}));
    QCOMPARE(Editor::selected(e.dlg.LBD), 0);
    QCOMPARE(e.dlg.lblD->text(), QStringLiteral("3 song(s) duration (hh:mm): 0:18"));
    QCOMPARE(e.dlg.lblS->text(), QStringLiteral("3 song(s)"));

    // Editing a playlist: no import.
    e.dlg.hide();
    e.dlg.prepareEdit(BandId(0), 0);
    e.dlg.show();
    QVERIFY(!e.dlg.cbImport->isEnabled());
    QVERIFY(!e.dlg.btnImport->isEnabled());
    QCOMPARE(e.dlg.cbImport->currentIndex(), -1);
}

void TstPlaylistEditor::ok_refusedWithoutEntriesOrTitle()
{
    Editor e;
    QVERIFY(e.start(TfrmList::CreateMode));
    // A new playlist starts with no title, today's date and 19:00.
    QCOMPARE(e.dlg.cbProg->currentIndex(), -1);
    QCOMPARE(e.dlg.dtp1->date(), QDate::currentDate());
    QCOMPARE(e.dlg.dtp2->time(), QTime(19, 0));
    QTest::mouseClick(e.dlg.btnOk, Qt::LeftButton);
    QCOMPARE(Messages::takeShown().value(0).text, text("missFields"));
    QVERIFY(e.dlg.isVisible());
    // A break is added but there is still no title, and OK is refused again with exactly one
    // message.
    e.dlg.sbBreak->click();
    QTest::mouseClick(e.dlg.btnOk, Qt::LeftButton);
    QCOMPARE(Messages::takeShown().size(), 1);
    QVERIFY(e.dlg.isVisible());
    e.dlg.cbProg->setCurrentIndex(e.dlg.cbProg->findText(QStringLiteral("Wedding")));
    e.dlg.dtp1->setDate(QDate(2026, 5, 1));
    e.dlg.dtp2->setTime(QTime(21, 45));
    QTest::keyClicks(e.dlg.edLocation, QStringLiteral("Open air"));
    QTest::mouseClick(e.dlg.btnOk, Qt::LeftButton);
    QVERIFY(Messages::takeShown().isEmpty());
    QVERIFY(!e.dlg.isVisible());
    // Once a title is chosen, OK closes the dialog as accepted. The input then holds the title's
    // id, the date and time joined, the location and the lone break as id 0.
    QCOMPARE(e.dlg.result(), int(QDialog::Accepted));
    const PlaylistOps::PlaylistInput in = e.dlg.input();
    QCOMPARE(in.titleId, 2);
    QCOMPARE(in.when, QDateTime(QDate(2026, 5, 1), QTime(21, 45)));
    QCOMPARE(in.location, QStringLiteral("Open air"));
    QCOMPARE(in.songIds, QList<int>{0});
}

void TstPlaylistEditor::titles_addRenameDelete_inUseRefused()
{
    Editor e;
    QVERIFY(e.start(TfrmList::CreateMode));
    // Queues a handler for the next name dialog, which types the name and clicks OK. If the dialog
    // refused the name and is still open, it is rejected so the modal loop ends and the test does
    // not hang.
    auto answerName = [&](const QString &name, bool expectRefusal) {
        onNextModal<TfrmName>(this, [name, expectRefusal](TfrmName *d) {
            d->edName->setText(name);
            d->btnOk->click();
            if (expectRefusal && d->isVisible())
                d->reject();
        });
    };
    answerName(QStringLiteral("Ball"), false);
    e.dlg.btnAdd->click();
    QCOMPARE(e.dlg.cbProg->currentText(), QStringLiteral("Ball"));
    QCOMPARE(e.dlg.cbProg->currentIndex(), e.dlg.cbProg->count() - 1); // the table's own order
    // Four titles now exist, and the new one has id 4.
    QCOMPARE(e.db->FirstRowText(QStringLiteral("select id from programname where name='Ball'")).value, QStringLiteral("4"));
    // A name that exists (letter case ignored) is refused by the name dialog.
    answerName(QStringLiteral("gala"), true);
    e.dlg.btnAdd->click();
    QCOMPARE(Messages::takeShown().value(0).text, text("mwProgNameExist"));
    QCOMPARE(e.db->RecordCount(QStringLiteral("select * from programname")).value, 4);

    answerName(QStringLiteral("Banquet"), false);
    e.dlg.btnMod->click();
    QCOMPARE(e.dlg.cbProg->currentText(), QStringLiteral("Banquet"));
    QCOMPARE(e.dlg.cbProg->itemText(0), QStringLiteral("Banquet")); // by name now
    QCOMPARE(e.db->FirstRowText(QStringLiteral("select name from programname where id=4")).value, QStringLiteral("Banquet"));

    // A title a playlist uses cannot go.
    e.dlg.cbProg->setCurrentIndex(e.dlg.cbProg->findText(QStringLiteral("Gala")));
    // The confirmation is answered yes. The delete is still refused, so two messages appear: the
    // question with the title put in place of $, then the refusal.
    Messages::setNextAnswer(true);
    e.dlg.btnDel->click();
    QList<Messages::Shown> shown = Messages::takeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).text, text("delProgNameConfirm").replace(QLatin1Char('$'), QStringLiteral("Gala")));
    QCOMPARE(shown.at(1).text, text("delProhibit"));
    QCOMPARE(e.db->RecordCount(QStringLiteral("select * from programname where name='Gala'")).value, 1);
    e.dlg.cbProg->setCurrentIndex(e.dlg.cbProg->findText(QStringLiteral("Banquet")));
    Messages::setNextAnswer(true);
    // Banquet is used by no playlist, so it goes. The combo then falls back to its first entry,
    // Gala.
    e.dlg.btnDel->click();
    QCOMPARE(e.db->RecordCount(QStringLiteral("select * from programname where name='Banquet'")).value, 0);
    QCOMPARE(e.dlg.cbProg->currentIndex(), 0);
    QCOMPARE(e.dlg.cbProg->currentText(), QStringLiteral("Gala"));
}

// Each row gives a language, its title caption and the same date written in that language's
// pattern: month/day/year for English, year.month.day. for Hungarian.
void TstPlaylistEditor::captionsAndDatePattern_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("date");
    QTest::newRow("English") << int(Texts::English) << "Title:" << "03/14/2026";
    QTest::newRow("Hungarian") << int(Texts::Hungarian) << QString::fromUtf8("Cím:") << "2026.03.14.";
}

void TstPlaylistEditor::captionsAndDatePattern()
{
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, date);
    Editor e;
    // The language is set on the shared Texts before start, so every caption checked below is
    // expected in that language.
    e.texts.SetLanguage(language);
    const Texts &texts = e.texts;
    QVERIFY(e.start(TfrmList::EditMode));
    QCOMPARE(e.dlg.windowTitle(), texts.Text("hntModPlaylist"));
    QCOMPARE(e.dlg.Label1->text(), title);
    QCOMPARE(e.dlg.Label2->text(), texts.Text("captDate") + QLatin1Char(':'));
    QCOMPARE(e.dlg.Label22->text(), texts.Text("captSongList") + QLatin1Char(':'));
    QCOMPARE(e.dlg.GroupBox1->title(), texts.Text("captPerformance"));
    QCOMPARE(e.dlg.sbIn->toolTip(), texts.Text("hntListSongAdd"));
    QCOMPARE(e.dlg.cbSearch->itemText(1), texts.Text("cbSearchtitle"));
    QCOMPARE(e.dlg.btnOk->text(), texts.Text("ok"));
    QCOMPARE(e.dlg.dtp1->text(), date);
    QCOMPARE(e.dlg.dtp2->time(), QTime(20, 30));
    QCOMPARE(e.dlg.edLocation->text(), QStringLiteral("Club"));
    QCOMPARE(e.dlg.cbProg->currentText(), QStringLiteral("Gala"));
    // The duration label is assembled from the same texts, so in English it reads "3 song(s)
    // duration (hh:mm): 0:18".
    QCOMPARE(e.dlg.lblD->text(), QStringLiteral("3 ") + texts.Text("song") + QLatin1Char(' ') + texts.Text("duration") + ": 0:18");
}

void TstPlaylistEditor::moveButtons_carryTheSetsIcons_hintsKept()
{
    Editor e;
    QVERIFY(e.start(TfrmList::EditMode));
    // Pairs each move button with its icon name in the set and its hint key.
    const struct { QToolButton *button; const char *icon; const char *hint; } moves[] = {
        {e.dlg.sbIn, "right", "hntListSongAdd"}, {e.dlg.sbOut, "left", "hntListSongRemove"},
        {e.dlg.sbBreak, "pause", "hntListBreakAdd"}, {e.dlg.btnUp, "up", "hntListUp"},
        {e.dlg.btnDown, "down", "hntListDown"}};
    for (const auto &m : moves) {
        // Renders at 22×22. A null image means nothing was drawn; otherwise the pixels must match
        // the set's icon rendered at the same size.
        const QImage shown = m.button->icon().pixmap(22, 22).toImage();
        // The icon really renders, and it is the set's icon for this move.
        QVERIFY2(!shown.isNull(), m.icon);
        QCOMPARE(shown, Icons::icon(QLatin1String(m.icon)).pixmap(22, 22).toImage());
        // The buttons show only the icon, so the tooltip is the only text that tells the user what
        // each one does.
        QCOMPARE(m.button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(m.button->toolTip(), text(m.hint));
    }
}

// Unlike the draft test, these tests show widgets, so they run under the full application main.
QTEST_MAIN(TstPlaylistEditor)
#include "tst_playlisteditor.moc"
