// SPDX-License-Identifier: MIT
// The keys a desktop user expects, pressed in the real window: what each does
// on each page, and the keys of text boxes and grids that stay theirs.
#include "PagesFixture.h"
#include "PlaylistsFixture.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "widgets/Shell.h"
#include "testsupport/ModalAnswer.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace {

// The playlists fixture, a song outside the repertoire (so there is one to
// join) and a profile of song 7.
bool fill(TDBMaint &db)
{
    return PlaylistsFixture::fill(db, {"insert into songs values (13, 'Thirteen', 1, '', '', '00:03:00')",
                                       "insert into profiles values (2, 0, 'Ballads', 1)",
                                       "insert into songprofile values (7, 2)"});
}

} // namespace

class TstShortcuts : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Messages::setScripted(true);
        Shell::setRecording(true);
    }
    void cleanup() { Shell::setRecording(false); }
    void keys_data();
    void keys();
    void menusAndTooltips_nameTheKeys();
};

void TstShortcuts::keys_data()
{
    QTest::addColumn<int>("page");        // the page shown first
    QTest::addColumn<int>("song");        // the grid's current song (-1: as it is)
    QTest::addColumn<QString>("focus");   // "grid", "bar" (the menu bar), or a control's name
    QTest::addColumn<QString>("typed");   // typed into the focused control first
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("tab");     // the page shown afterwards
    QTest::addColumn<QString>("outcome"); // dialog:NAME, message:TEXT, link:URL or focus:NAME; empty: none of them
    QTest::addColumn<QString>("text");    // the focused text box afterwards (when not empty)

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    auto row = [](const char *name) { return &QTest::newRow(name); };
    // Insert or Ctrl+N adds on the page shown: what the page's add button opens.
    *row("Insert on Songs") << 0 << -1 << "grid" << "" << int(Qt::Key_Insert) << none << "tsSong" << "dialog:frmSong" << "";
    *row("Ctrl+N in the song search") << 0 << -1 << "edSS" << "" << int(Qt::Key_N) << ctrl << "tsSong" << "dialog:frmSong" << "";
    *row("Insert on Repertoire") << 1 << -1 << "grid" << "" << int(Qt::Key_Insert) << none << "tsRep" << "dialog:frmRep" << "";
    *row("Ctrl+N on Playlists") << 2 << -1 << "grid" << "" << int(Qt::Key_N) << ctrl << "tsList" << "dialog:frmList" << "";
    *row("Insert on Profiles") << 3 << -1 << "grid" << "" << int(Qt::Key_Insert) << none << "tsprofil" << "dialog:frmProfil" << "";
    *row("Insert on Settings adds a band") << 4 << -1 << "" << "" << int(Qt::Key_Insert) << none << "tsSetting" << "dialog:frmBandName" << "";
    // Enter on a grid edits its current row.
    *row("Enter on the songs grid") << 0 << 8 << "grid" << "" << int(Qt::Key_Return) << none << "tsSong" << "dialog:frmSong" << "";
    *row("keypad Enter on the repertoire grid") << 1 << 7 << "grid" << "" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "tsRep" << "dialog:frmRep" << "";
    *row("Enter on the playlist grid") << 2 << 7 << "grid" << "" << int(Qt::Key_Return) << none << "tsList" << "dialog:frmList" << "";
    *row("Enter on the profile grid") << 3 << 7 << "grid" << "" << int(Qt::Key_Return) << none << "tsprofil" << "dialog:frmProfil" << "";
    // Delete on a grid removes after the page's own confirmation (answered No).
    *row("Delete on the songs grid") << 0 << 8 << "grid" << "" << int(Qt::Key_Delete) << none << "tsSong" << "message:" + text("delSongConfirm_") << "";
    *row("Delete on the repertoire grid") << 1 << 8 << "grid" << "" << int(Qt::Key_Delete) << none << "tsRep" << "message:" + text("delSongConfirm_") << "";
    *row("Delete on the playlist grid") << 2 << 7 << "grid" << "" << int(Qt::Key_Delete) << none << "tsList" << "message:" + text("listDelConfirm") << "";
    *row("Delete on the profile grid") << 3 << 7 << "grid" << "" << int(Qt::Key_Delete) << none << "tsprofil" << "message:" + text("delProfileConfirm") << "";
    // Ctrl+F goes to the page's search box; Ctrl+P prints the playlist.
    *row("Ctrl+F on Songs") << 0 << -1 << "grid" << "" << int(Qt::Key_F) << ctrl << "tsSong" << "focus:edSS" << "";
    *row("Ctrl+F on Repertoire") << 1 << -1 << "grid" << "" << int(Qt::Key_F) << ctrl << "tsRep" << "focus:edRS" << "";
    *row("Ctrl+P on Playlists") << 2 << -1 << "grid" << "" << int(Qt::Key_P) << ctrl << "tsList" << "dialog:frmPrintPreview" << "";
    *row("Ctrl+P on Songs shows the playlist printed") << 0 << -1 << "grid" << "" << int(Qt::Key_P) << ctrl << "tsList" << "dialog:frmPrintPreview" << "";
    // Ctrl+1..Ctrl+5 switch pages, as F1..F5 do.
    *row("Ctrl+1") << 4 << -1 << "" << "" << int(Qt::Key_1) << ctrl << "tsSong" << "focus:DBGrid0" << "";
    *row("Ctrl+2") << 0 << -1 << "grid" << "" << int(Qt::Key_2) << ctrl << "tsRep" << "focus:dbGrid1" << "";
    *row("Ctrl+3") << 0 << -1 << "grid" << "" << int(Qt::Key_3) << ctrl << "tsList" << "focus:DBGrid2" << "";
    *row("Ctrl+4") << 0 << -1 << "grid" << "" << int(Qt::Key_4) << ctrl << "tsprofil" << "focus:DBGrid6" << "";
    *row("Ctrl+5") << 0 << -1 << "grid" << "" << int(Qt::Key_5) << ctrl << "tsSetting" << "" << "";
    // Keys the window had before stay theirs.
    *row("F2 on the songs grid still shows Repertoire") << 0 << 8 << "grid" << "" << int(Qt::Key_F2) << none << "tsRep" << "focus:dbGrid1" << "";
    *row("Ctrl+Enter on the songs grid opens the link") << 0 << 7 << "grid" << "" << int(Qt::Key_Return) << ctrl << "tsSong" << "link:http://seven.example" << "";
    *row("Enter in the song search searches") << 0 << -1 << "edSS" << "9" << int(Qt::Key_Return) << none << "tsSong" << "focus:DBGrid0" << "9";
    *row("Delete in the song search deletes a character") << 0 << -1 << "edSS" << "79" << int(Qt::Key_Delete) << none << "tsSong" << "focus:edSS" << "9";
    *row("Enter on the menu bar stays the bar's") << 0 << 8 << "bar" << "" << int(Qt::Key_Return) << none << "tsSong" << "" << "";
    *row("Insert in the repertoire search") << 1 << -1 << "edRS" << "" << int(Qt::Key_Insert) << none << "tsRep" << "dialog:frmRep" << "";
}

void TstShortcuts::keys()
{
    QFETCH(int, page);
    QFETCH(int, song);
    QFETCH(QString, focus);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, tab);
    QFETCH(QString, outcome);
    QFETCH(QString, text);
    Window w;
    QVERIFY(w.start(fill));
    w.showPage(page);
    DataGrid *grid = w.page(page)->editControls().grid;
    if (song >= 0)
        QVERIFY(grid->locate(QStringLiteral("id"), song));
    QWidget *target = &w.form;
    if (focus == QLatin1String("grid"))
        target = grid;
    else if (focus == QLatin1String("bar"))
        target = w.form.menuBar(); // as in its keyboard mode (Alt)
    else if (!focus.isEmpty())
        target = w.form.findChild<QWidget *>(focus);
    QVERIFY(target);
    if (target != &w.form) {
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
    }
    if (auto *edit = qobject_cast<QLineEdit *>(target); edit && !typed.isEmpty()) {
        QTest::keyClicks(edit, typed);
        edit->setCursorPosition(0);
    }
    Messages::takeShown();

    QObject answers;
    QString dialog;
    onNextModal<QDialog>(&answers, [&dialog](QDialog *d) {
        dialog = d->objectName();
        d->reject();
    });
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key(key),
                    Qt::KeyboardModifiers(modifiers));

    const QList<Messages::Shown> messages = Messages::takeShown();
    const QStringList links = Shell::takeOpened();
    QVERIFY(messages.size() <= 1);
    QString seen;
    if (!dialog.isEmpty())
        seen = QStringLiteral("dialog:") + dialog;
    else if (!messages.isEmpty())
        seen = QStringLiteral("message:") + messages.first().text;
    else if (!links.isEmpty())
        seen = QStringLiteral("link:") + links.join(QLatin1Char(' '));
    else if (!outcome.isEmpty() && QApplication::focusWidget())
        seen = QStringLiteral("focus:") + QApplication::focusWidget()->objectName();
    QCOMPARE(w.shownTab(), tab);
    QCOMPARE(seen, outcome);
    if (!text.isEmpty())
        QCOMPARE(qobject_cast<QLineEdit *>(target)->text(), text);
}

void TstShortcuts::menusAndTooltips_nameTheKeys()
{
    Window w;
    QVERIFY(w.start(fill));
    auto tip = [&w](const char *name) { return w.form.findChild<QAction *>(QLatin1String(name))->toolTip(); };
    QCOMPARE(tip("mnAdd"), QStringLiteral("Add (Ins, Ctrl+N)"));
    QCOMPARE(tip("mnModify"), QStringLiteral("Modify (Enter, Return)"));
    QCOMPARE(tip("mnDelete"), QStringLiteral("Delete (Del)"));
    QCOMPARE(tip("mnFind"), QStringLiteral("Find (Ctrl+F)"));
    QCOMPARE(tip("mnPrintPlaylist"), QStringLiteral("Print playlist (Ctrl+P)"));
    QCOMPARE(tip("mnRep"), QStringLiteral("Repertoire (F2, Ctrl+2)"));
    QCOMPARE(tip("Kilps1"), QStringLiteral("Exit (Ctrl+X)"));
    // The menu shows the first key beside each item.
    QCOMPARE(w.form.findChild<QAction *>(QStringLiteral("mnAdd"))->shortcut(), QKeySequence(Qt::Key_Insert));
    QCOMPARE(w.form.findChild<QAction *>(QStringLiteral("mnSongs"))->shortcut(), QKeySequence(Qt::Key_F1));
    // The captions come from the catalogue, the hint's tooltip names the keys that do the same.
    QCOMPARE(w.form.findChild<QMenu *>(QStringLiteral("mnEdit"))->title(), text("mnEdit"));
    QCOMPARE(w.form.findChild<QPushButton *>(QStringLiteral("btnHintJoin"))->toolTip(), QStringLiteral("Ins, Ctrl+N"));
}

QTEST_MAIN(TstShortcuts)

#include "tst_shortcuts.moc"
