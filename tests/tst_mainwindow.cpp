// SPDX-License-Identifier: MIT
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "base/Settings.h"
#include "widgets/Shell.h"
#include "app/ui/TForm1.h"
#include "app/ui/TfrmAbout.h"
#include "base/texts/Texts.h"
#include "catalogue/ui/SettingsPage.h"
#include "catalogue/ui/SongsPage.h"
#include "playlists/ui/ListsPage.h"
#include "store/Database.h"
#include "store/TDataset.h"
#include "testsupport/ModalAnswer.h"
#include "testsupport/TestHome.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <fluidsynth.h>
#include <sqlite3.h>

namespace {
// Runs each statement on a fresh handle to the test home's database; a failing statement is
// reported with its error and the SQL text.
void fill(const TestHome &home, const QStringList &statements)
{
    auto db = home.openDb();
    for (const QString &sql : statements) {
        const Result r = db->ExecSql(sql);
        QVERIFY2(r.ok(), qPrintable(r.error + QStringLiteral(": ") + sql));
    }
}

void writeSetting(const TestHome &home, const QString &key, int value)
{
    // Writes to the same ini file in the home that the form reads when it is created, so it must
    // come before FormCreate.
    Settings(home.file(QStringLiteral("quorvel.ini"))).writeInt(key, value);
}

int readSetting(const TestHome &home, const QString &key, int def)
{
    // The default is returned when the key is missing, which lets a test tell a value the form
    // wrote from one never written.
    return Settings(home.file(QStringLiteral("quorvel.ini"))).readInt(key, def);
}

// Collects the object names of the visible tabs in tab order; in these tests one visible name
// usually tells which page is showing.
QStringList visibleTabs(TForm1 &form)
{
    QStringList names;
    for (int i = 0; i < form.pages()->count(); ++i) {
        if (form.pages()->tabBar()->isTabVisible(i))
            names << form.pages()->widget(i)->objectName();
    }
    return names;
}

// Two bands with ids 0 and 1; the second name has an accented letter, which then appears in the
// window caption.
const QStringList TwoBands = {QStringLiteral("insert into bands values(0,'Alpha')"),
                              QStringLiteral("insert into bands values(1,'Béta')")};
} // namespace

class TstMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before every test: message boxes are recorded instead of shown, so none blocks and
        // takeShown can check what would have appeared.
        Messages::setScripted(true);
    }
    void firstStart_emptyFolder_opensWithoutBandOrMessage();
    void startAndClose_areLogged();
    void storedBandPosition_data();
    void storedBandPosition();
    void lastPageIndex_outOfRange_showsAllTabs_settingsActive();
    void pageSwitching_byButtonMenuAndKey();
    void bandChange_setsCaption_andStoresPosition();
    void storedPlaylistPosition_beyondEnd_selectsFirst();
    void keyNotation_isAppliedAtStart();
    void corruptDatabase_refusesToStart_andKeepsFile();
    void titleClicks_sortAscDescAsc_otherColumnStartsAscending();
    void languageFromSystem_englishCaptions();
    void languageFromSystem_hungarianCaptions();
    void inactiveRows_redBold_activeColumnYesNo();
    void linkButtons_openCurrentLink_emptyPagePopsUp();
    void buttons_carryIcons_hintsKept_geometryRemembered();
    void about_showsVersionsLicencesAndDataFolder_opensItThroughTheShell();
};

void TstMainWindow::firstStart_emptyFolder_opensWithoutBandOrMessage()
{
    TestHome home;
    TForm1 form(home.path());
    // On an empty folder FormCreate creates the database file and the Savings entry itself.
    QVERIFY(form.FormCreate().ok());
    form.FormShow();
    QVERIFY(QFile::exists(home.dbFile()));
    QVERIFY(QFile::exists(home.file(QStringLiteral("Savings"))));
    // With no bands the band combo is empty and there is no current band id, yet the configuration
    // id still reads "0".
    QCOMPARE(form.cb1()->count(), 0);
    QVERIFY(!form.context().CurrentBandId().isValid());
    QCOMPARE(form.context().CurrentRepcfgId(), QStringLiteral("0"));
    QVERIFY(Messages::takeShown().isEmpty());
    // lastPageIndex defaults to the Songs page.
    QCOMPARE(visibleTabs(form), QStringList{QStringLiteral("tsSong")});
    QCOMPARE(form.windowTitle(), QStringLiteral("Quorvel ver.:1.3"));
}

void TstMainWindow::startAndClose_areLogged()
{
    TestHome home;
    {
        // The form lives only inside this block, so it is destroyed and its close is logged before
        // the file is read.
        TForm1 form(home.path());
        QVERIFY(form.FormCreate().ok());
        form.FormShow();
        form.show();
        form.close();
    }
    QFile f(home.file(QStringLiteral("quorvel_log.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Each entry ends in CR LF, so splitting on LF gives two entries that end in CR plus an empty
    // last piece: three parts.
    QCOMPARE(lines.size(), 3);
    // Only the ends of the lines are compared; whatever stands before the two spaces is not
    // checked.
    QVERIFY(lines.at(0).endsWith("  Program start\r"));
    QVERIFY(lines.at(1).endsWith("  Program close\r"));
}

void TstMainWindow::storedBandPosition_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("bandId");
    // The stored index is kept when it fits the two bands; past the end or negative it falls back
    // to the first band.
    QTest::newRow("valid") << 1 << 1 << "1";
    QTest::newRow("beyond the end") << 5 << 0 << "0";
    QTest::newRow("negative") << -1 << 0 << "0";
}

void TstMainWindow::storedBandPosition()
{
    QFETCH(int, stored);
    QFETCH(int, selected);
    QFETCH(QString, bandId);
    TestHome home;
    fill(home, TwoBands);
    writeSetting(home, QStringLiteral("ixBand"), stored);
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    QCOMPARE(form.cb1()->currentIndex(), selected);
    QCOMPARE(form.context().CurrentBandId().toString(), bandId);
    // FormCreate writes the chosen index back; the 99 default would show if it did not.
    QCOMPARE(readSetting(home, QStringLiteral("ixBand"), 99), selected);
}

void TstMainWindow::lastPageIndex_outOfRange_showsAllTabs_settingsActive()
{
    TestHome home;
    // Index 7 lies past the five pages.
    writeSetting(home, QStringLiteral("lastPageIndex"), 7);
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.FormShow();
    // An out-of-range index shows all five tabs with the settings page current, and the stored
    // value stays 7 rather than being corrected.
    QCOMPARE(visibleTabs(form).size(), 5);
    QCOMPARE(form.currentPage(), int(TForm1::PageSettings));
    QCOMPARE(readSetting(home, QStringLiteral("lastPageIndex"), 0), 7);
}

void TstMainWindow::pageSwitching_byButtonMenuAndKey()
{
    TestHome home;
    fill(home, TwoBands);
    // Index 2 opens the Lists page.
    writeSetting(home, QStringLiteral("lastPageIndex"), 2);
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.show();
    form.FormShow();
    QCOMPARE(visibleTabs(form), QStringList{QStringLiteral("tsList")});

    form.findChild<QToolButton *>(QStringLiteral("sbRep"))->click();
    QCOMPARE(visibleTabs(form), QStringList{QStringLiteral("tsRep")});
    // Switching pages stores the new index at once.
    QCOMPARE(readSetting(home, QStringLiteral("lastPageIndex"), -1), 1);

    form.findChild<QAction *>(QStringLiteral("mProfiles"))->trigger();
    QCOMPARE(visibleTabs(form), QStringList{QStringLiteral("tsprofil")});

    // Key shortcuts reach only the active window, so the form is activated and the test waits
    // until it is.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // F1 to F5 map to pages 0 to 4; the list visits them out of order, so each press moves to a
    // page other than the one showing.
    const struct { Qt::Key key; const char *tab; int index; } keys[] = {
        {Qt::Key_F1, "tsSong", 0}, {Qt::Key_F5, "tsSetting", 4}, {Qt::Key_F3, "tsList", 2},
        {Qt::Key_F2, "tsRep", 1}, {Qt::Key_F4, "tsprofil", 3}};
    for (const auto &k : keys) {
        QTest::keyClick(&form, k.key);
        QCOMPARE(visibleTabs(form), QStringList{QString::fromLatin1(k.tab)});
        QCOMPARE(form.currentPage(), k.index);
    }
    // No message box appeared during any of the switches.
    QVERIFY(Messages::takeShown().isEmpty());
}

void TstMainWindow::bandChange_setsCaption_andStoresPosition()
{
    TestHome home;
    fill(home, TwoBands);
    // Index 4 opens the settings page.
    writeSetting(home, QStringLiteral("lastPageIndex"), 4);
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.FormShow();
    // The caption ends with the name of the selected band.
    QCOMPARE(form.windowTitle(), QStringLiteral("Quorvel ver.: 1.5.4 Alpha"));
    // Changing the combo's index updates the caption, the current band and the stored index right
    // away, with no turn of the event loop.
    form.cb1()->setCurrentIndex(1);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quorvel ver.: 1.5.4 Béta"));
    QCOMPARE(form.context().CurrentBandId(), BandId(1));
    QCOMPARE(readSetting(home, QStringLiteral("ixBand"), -1), 1);
}

void TstMainWindow::storedPlaylistPosition_beyondEnd_selectsFirst()
{
    TestHome home;
    QStringList sql = TwoBands;
    sql << QStringLiteral("insert into programname values(0,'Gala')");
    // Three programmes with ids 0 to 2, month i+1 in each and one list row for each, so programme
    // 2 has the latest date.
    for (int i = 0; i < 3; ++i) {
        sql << QStringLiteral("insert into programme values(%1,0,0,'2026-0%2-01 20:00:00','Hall',0,0)").arg(i).arg(i + 1)
            << QStringLiteral("insert into lists values(0,%1,0,'')").arg(i);
    }
    fill(home, sql);
    // Index 5 lies past the three entries.
    writeSetting(home, QStringLiteral("ixList"), 5);
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.FormShow();
    QComboBox *cb2 = form.listsPage()->cb2;
    QCOMPARE(cb2->count(), 3);
    // A stored index past the end falls back to 0, which is the newest programme.
    QCOMPARE(cb2->currentIndex(), 0);
    // Newest first; the date in the catalogue's pattern (Hungarian until the language is chosen).
    QCOMPARE(cb2->itemText(0), QStringLiteral("Gala (2026.03.01. 20:00) Hall"));
    QCOMPARE(form.context().CurrentProgrammeId(), 2);
}

void TstMainWindow::keyNotation_isAppliedAtStart()
{
    TestHome home;
    // 0 selects English notation and 1 German.
    writeSetting(home, QStringLiteral("ixRbKeynote"), 0);
    {
        TForm1 form(home.path());
        QVERIFY(form.FormCreate().ok());
        // At creation the setting picks the radio button and rewrites the key names in the keys
        // table: id 11 reads B in English and H in German.
        QVERIFY(form.settingsPage()->rbKeynoteEn->isChecked());
        QCOMPARE(form.db().FirstRowText(QStringLiteral("select key from keys where id=11")).value, QStringLiteral("B"));
    }
    writeSetting(home, QStringLiteral("ixRbKeynote"), 1);
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    QVERIFY(form.settingsPage()->rbKeyNoteGer->isChecked());
    QCOMPARE(form.db().FirstRowText(QStringLiteral("select key from keys where id=11")).value, QStringLiteral("H"));
    // The table holds 24 rows whichever notation is written.
    QCOMPARE(form.db().RecordCount(QStringLiteral("select * from keys")).value, 24);
}

void TstMainWindow::corruptDatabase_refusesToStart_andKeepsFile()
{
    TestHome home;
    // 4096 bytes of one repeated value, which the form cannot open as its database.
    const QByteArray garbage(4096, '\x5a');
    {
        QFile f(home.dbFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    TForm1 form(home.path());
    const Result created = form.FormCreate();
    QVERIFY(!created.ok());
    QVERIFY(!created.error.isEmpty());
    QFile f(home.dbFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The unreadable file is left exactly as it was, neither replaced nor truncated.
    QCOMPARE(f.readAll(), garbage);
    // Refusing to start also writes no log file.
    QVERIFY(!QFile::exists(home.file(QStringLiteral("quorvel_log.txt"))));
}

void TstMainWindow::titleClicks_sortAscDescAsc_otherColumnStartsAscending()
{
    TestHome home;
    // Songs go in as Bravo, Alpha, Charlie, so neither order checked below matches the insert
    // order.
    fill(home, {QStringLiteral("insert into artists(id,name) values(1,'Zed'),(2,'Abe')"),
                QStringLiteral("insert into songs values(1,'Bravo',1,'','','00:03:00')"),
                QStringLiteral("insert into songs values(2,'Alpha',1,'','','00:04:00')"),
                QStringLiteral("insert into songs values(3,'Charlie',2,'','','00:02:00')")});
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.FormShow();
    DataGrid *grid = form.songsPage()->DBGrid0;
    TDataset *ds = form.songsPage()->Dset0;
    // Reads the titles in the dataset's current row order, which is what sorting changes.
    auto titles = [&] {
        QStringList t;
        for (int r = 0; r < ds->recordCount(); ++r)
            t << ds->value(r, QStringLiteral("title")).toString();
        return t;
    };
    const QStringList asc = {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")};
    const QStringList desc = {QStringLiteral("Charlie"), QStringLiteral("Bravo"), QStringLiteral("Alpha")};
    // Column 1 holds the title; the first click sorts ascending and makes its header bold.
    grid->titleClick(1);
    QCOMPARE(titles(), asc);
    QVERIFY(grid->model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    // Further clicks on the same column switch between descending and ascending.
    grid->titleClick(1);
    QCOMPARE(titles(), desc);
    grid->titleClick(1);
    QCOMPARE(titles(), asc);
    grid->titleClick(1); // descending again, then another column and back
    // Another column starts ascending by artist name, and the old header loses its bold.
    grid->titleClick(2);
    QCOMPARE(ds->sort(), QStringLiteral("name ASC"));
    QVERIFY(!grid->model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    // Back on column 1, sorting starts ascending again rather than in the descending order it had
    // before.
    grid->titleClick(1);
    QCOMPARE(titles(), asc);
    QCOMPARE(grid->lastSortedColumn(), 1);
}

void TstMainWindow::languageFromSystem_englishCaptions()
{
    // The tests run with a C/English locale: anything but "HUN" gives English.
    TestHome home;
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.FormShow();
    // Under this locale the language code is en, and every caption checked comes from the English
    // texts.
    QCOMPARE(form.context().LanguageCode(), QStringLiteral("en"));
    QCOMPARE(form.pages()->tabText(0), QStringLiteral("Songs"));
    QCOMPARE(form.findChild<QToolButton *>(QStringLiteral("sbRep"))->toolTip(), QStringLiteral("Repertoire"));
    QCOMPARE(form.findChild<QAction *>(QStringLiteral("Kilps1"))->text(), QStringLiteral("Exit"));
    QCOMPARE(form.songsPage()->DBGrid0->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Performer"));
    QCOMPARE(form.songsPage()->cbSearch->itemText(1), QStringLiteral("Title"));
}

void TstMainWindow::languageFromSystem_hungarianCaptions()
{
    // Skipped unless the system language reads HUN.
    if (Texts::SystemLanguageAbbrev() != QLatin1String("HUN"))
        QSKIP("runs under a Hungarian locale (see tests/shell.cmake)");
    TestHome home;
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.FormShow();
    QCOMPARE(form.context().LanguageCode(), QStringLiteral("hu"));
    // The Hungarian choice also reaches the database's sort language.
    QCOMPARE(Database::sortLanguage(form.context().db()), QStringLiteral("hu"));
    QCOMPARE(form.pages()->tabText(0), QStringLiteral("Dalok"));
    QCOMPARE(form.findChild<QAction *>(QStringLiteral("Kilps1"))->text(), QStringLiteral("Kilépés"));
    QCOMPARE(form.songsPage()->DBGrid0->model()->headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("Hossz (p:mp)"));
}

void TstMainWindow::inactiveRows_redBold_activeColumnYesNo()
{
    TestHome home;
    auto db = home.openDb();
    Texts texts(Texts::English);
    TDataset ds(*db);
    // One row for each ACTIVE value, 0, -1 and 1, which the test expects at rows 0, 1 and 2.
    ds.setSql(QStringLiteral("select 1 as id, 'Inactive' as title, 0 as ACTIVE union all "
                             "select 0, 'BREAK', -1 union all select 2, 'Active', 1"));
    QVERIFY(ds.open());
    DataGrid grid(texts, QStringLiteral("dbGrid1"));
    grid.setDataset(&ds);
    // The ACTIVE field is passed as both arguments.
    grid.setInactiveField(QStringLiteral("ACTIVE"), QStringLiteral("ACTIVE"));
    QAbstractItemModel *m = grid.model();
    auto font = [&](int row) { return m->data(m->index(row, 1), Qt::FontRole).value<QFont>(); };
    // Only ACTIVE 0 marks a row inactive: bold, 10 point, red text and No in column 2.
    QVERIFY(font(0).bold());
    QCOMPARE(font(0).pointSize(), 10);
    QCOMPARE(m->data(m->index(0, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QCOMPARE(m->data(m->index(0, 2)).toString(), QStringLiteral("No"));
    // The break row (-1) and an active row look normal and read "yes".
    for (int row : {1, 2}) {
        QVERIFY(!m->data(m->index(row, 1), Qt::FontRole).isValid());
        QCOMPARE(m->data(m->index(row, 2)).toString(), QStringLiteral("Yes"));
    }
    // Captions applied in another language bring its yes and no along.
    texts.SetLanguage(Texts::Hungarian);
    // Column titles applied after the language switch bring the Hungarian no into column 2.
    grid.setColumnTitles({QStringLiteral("Kód"), QStringLiteral("Cím"), QStringLiteral("Státusz")});
    QCOMPARE(m->data(m->index(0, 2)).toString(), QStringLiteral("Nem"));
}

void TstMainWindow::linkButtons_openCurrentLink_emptyPagePopsUp()
{
    TestHome home;
    fill(home, TwoBands + QStringList{QStringLiteral("insert into artists(id,name) values(1,'A')"),
                                      QStringLiteral("insert into songs values(1,'One',1,'https://one.example','','00:03:00')"),
                                      QStringLiteral("insert into songs values(2,'Two',1,'https://two.example','','00:03:00')")});
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.FormShow();
    // Opened links are recorded instead of being handed to the desktop; takeOpened returns what
    // was recorded since the last call.
    Shell::setRecording(true);
    SongsPage *songs = form.songsPage();
    // Record 1 is the second song, so its link is the one opened.
    songs->DBGrid0->setCurrentRecord(1);
    songs->sbtnWeb->click();
    QCOMPARE(Shell::takeOpened(), QStringList{QStringLiteral("https://two.example")});
    // The button does not stay checked after the click.
    QVERIFY(!songs->sbtnWeb->isChecked());
    // Ctrl+Enter released in the grid opens the current row's link too.
    songs->DBGrid0->setCurrentRecord(0);
    // The link opens on the key release, not on the press.
    QTest::keyRelease(songs->DBGrid0, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Shell::takeOpened(), QStringList{QStringLiteral("https://one.example")});

    // The repertoire page has no rows, so its link button opens nothing and still pops back up.
    form.sbRepClick();
    QToolButton *web1 = form.findChild<QToolButton *>(QStringLiteral("sbtnWeb1"));
    web1->click();
    QVERIFY(!web1->isChecked());
    QVERIFY(Shell::takeOpened().isEmpty());
    Shell::setRecording(false);
}

void TstMainWindow::buttons_carryIcons_hintsKept_geometryRemembered()
{
    TestHome home;
    {
        TForm1 form(home.path());
        QVERIFY(form.FormCreate().ok());
        form.show();
        form.FormShow();
        // Buttons from several pages; each must have an icon and a tooltip.
        for (const char *name : {"sbSong", "btnDAdd", "btnPrint", "btnExcel", "sbM01", "btnExp", "sbtnWeb2"}) {
            auto *b = form.findChild<QToolButton *>(QLatin1String(name));
            QVERIFY2(b, name);
            // The icon really renders: the SVG engine is there.
            QVERIFY2(!b->icon().pixmap(22, 22).isNull(), name);
            QVERIFY2(!b->toolTip().isEmpty(), name);
        }
        // The window state is set to normal first, so the geometry set next is the one stored at
        // close.
        form.setWindowState(Qt::WindowNoState);
        form.setGeometry(40, 50, 1200, 760);
        form.songsPage()->DBGrid0->setColumnWidth(1, 321);
        // Closing stores the window size and the column width in the home.
        form.close();
    }
    TForm1 again(home.path());
    QVERIFY(again.FormCreate().ok());
    QVERIFY(!again.isMaximized());
    // Only the size is compared, not the position.
    QCOMPARE(again.size(), QSize(1200, 760));
    again.show();
    again.FormShow();
    // The column width is checked after the songs page has been shown again.
    again.sbSongClick();
    QCOMPARE(again.songsPage()->DBGrid0->columnWidth(1), 321);
}

void TstMainWindow::about_showsVersionsLicencesAndDataFolder_opensItThroughTheShell()
{
    TestHome home;
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.FormShow();
    form.show();
    Shell::setRecording(true);
    // Parent for the modal handler; it lives until the end of the test.
    QObject answers;
    bool shown = false;
    QString memo, version, folder;
    QMap<QString, QStringList> rows; // component: in use, built with, licence
    QStringList opened;
    // onNextModal runs the lambda when the next TfrmAbout dialog opens; the lambda reads
    // everything, clicks the folder button and closes the dialog with OK, so the trigger below
    // returns.
    onNextModal<TfrmAbout>(&answers, [&](TfrmAbout *about) {
        shown = true;
        memo = about->Memo1->toPlainText();
        version = about->lblVersion->text();
        for (int r = 0; r < about->tblComponents->rowCount(); ++r) {
            QStringList cells;
            // Columns 1 to 3 hold in use, built with and licence; column 0 names the component.
            for (int c = 1; c < 4; ++c)
                cells << about->tblComponents->item(r, c)->text();
            rows.insert(about->tblComponents->item(r, 0)->text(), cells);
        }
        folder = about->lblDataFolder->text();
        about->btnOpenDataFolder->click();
        opened = Shell::takeOpened();
        about->btnOk->click();
    });
    // Opens the dialog; this returns after the lambda has clicked OK.
    form.findChild<QAction *>(QStringLiteral("mnAbout"))->trigger();
    Shell::setRecording(false);
    QVERIFY(shown);
    QVERIFY(memo.startsWith(QStringLiteral("Quorvel \n")));
    QCOMPARE(version, QStringLiteral("Version 1.5.4"));
    // The versions the program runs with (from the libraries) and was built with (their headers).
    QCOMPARE(rows.value(QStringLiteral("Qt")),
             (QStringList{qVersion(), QT_VERSION_STR, QStringLiteral("LGPL-3.0-only")}));
    // For each of these three, the in-use column must match the version the library reports at run
    // time, and the built-with column must match the header macro.
    QCOMPARE(rows.value(QStringLiteral("SQLite")),
             (QStringList{sqlite3_libversion(), SQLITE_VERSION, QStringLiteral("public domain")}));
    QCOMPARE(rows.value(QStringLiteral("FluidSynth")),
             (QStringList{fluid_version_str(), FLUIDSYNTH_VERSION, QStringLiteral("LGPL-2.1-or-later")}));
    const QRegularExpression versionPattern(QStringLiteral("^\\d+\\.\\d+(\\.\\d+)?$"));
    for (const char *name : {"Qt", "SQLite", "FluidSynth", "ICU", "libzip"})
        QVERIFY2(versionPattern.match(rows.value(QLatin1String(name)).value(0)).hasMatch(), name);
    // The licences of what is shipped.
    const QMap<QString, QString> licences = {
        {"Quorvel", "MIT"}, {"Breeze icons", "LGPL-3.0-or-later"}, {"libxlsxwriter", "BSD-2-Clause"},
        {"nlohmann-json", "MIT"}, {"ICU", "MIT (Unicode)"}, {"libzip", "BSD-3-Clause"},
        {"libcsv", "LGPL-2.1-or-later"}};
    // Each shipped component must show its licence in the third cell of its row.
    for (auto it = licences.cbegin(); it != licences.cend(); ++it)
        QCOMPARE(rows.value(it.key()).value(2), it.value());
    // The five names checked for versions and the seven checked for licences share ICU and libzip,
    // which makes ten distinct components: exactly these rows and no others.
    QCOMPARE(rows.size(), 10);
    // The data folder of the run, opened by the desktop through the shell seam.
    QCOMPARE(folder, QDir::toNativeSeparators(form.context().dataFolder()));
    // The label shows the data folder with native separators; comparing as QDir makes it the test
    // home however the path is spelled.
    QCOMPARE(QDir(form.context().dataFolder()), QDir(home.path()));
    // The folder button hands the shell a file URL for that folder.
    QCOMPARE(opened, QStringList{QUrl::fromLocalFile(form.context().dataFolder()).toString()});
}

QTEST_MAIN(TstMainWindow)

#include "tst_mainwindow.moc"
