// SPDX-License-Identifier: MIT
// The Playlists page: the playlist list, the grid and its summary, and create,
// edit and delete through the playlist editor, with the database read afterwards.
#include "PlaylistsFixture.h"
#include "testsupport/SelectBand.h"
#include "context/AppContext.h"
#include "base/Settings.h"
#include "base/TNaplo.h"
#include "base/texts/Texts.h"
#include "widgets/Captions.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"
#include "catalogue/ui/SettingsPage.h"
#include "catalogue/ui/TfrmName.h"
#include "playlists/PlaylistOps.h"
#include "playlists/ui/ListsPage.h"
#include "playlists/ui/TfrmList.h"
#include "store/TDataset.h"
#include "testsupport/ModalAnswer.h"
#include "testsupport/TestHome.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

using namespace PlaylistsFixture;

namespace {

// Expected texts are read from the English text table by key, so the tests follow that table
// instead of spelling the words.
QString text(const char *key)
{
    return Texts(Texts::English).Text(key);
}

// The page on its own, over the fixture, with band 0 selected.
struct Page
{
    // Declared first, so the home directory exists before context is built from its path.
    TestHome home;
    AppContext context{home.path()};
    // page is declared after names, so it is destroyed before the editor form it was given.
    std::unique_ptr<TfrmName> names;
    std::unique_ptr<ListsPage> page;
    TDBMaint &db() { return context.db(); }

    // extra adds SQL statements run after the fixture, such as triggers or updates. A false result
    // stops the caller's QVERIFY before any widget is used.
    bool start(const QStringList &extra = {})
    {
        if (!context.openDatabase().ok() || !fill(context.db(), extra))
            return false;
        // The log is switched on so tests can read quorvel_log.txt afterwards.
        context.log().Enabled = true;
        context.texts().SetLanguage(Texts::English);
        names = std::make_unique<TfrmName>(context.texts(), context.db());
        page = std::make_unique<ListsPage>(context, *names);
        selectBand(context, QStringLiteral("0"));
        page->refresh();
        page->show();
        // Waits until the page is really on screen, because clicks and modal dialogs below need an
        // exposed window.
        return QTest::qWaitForWindowExposed(page.get());
    }

    // The captions of the playlist combo, in the order the page put them.
    QStringList playlists() const
    {
        QStringList out;
        for (int i = 0; i < page->cb2->count(); ++i)
            out << page->cb2->itemText(i);
        return out;
    }
    // Reads the page's dataset Dset2 and not the grid, so it also sees columns the grid hides.
    QStringList column(const char *field) const
    {
        QStringList out;
        for (int r = 0; r < page->Dset2->recordCount(); ++r)
            out << page->Dset2->value(r, QString::fromLatin1(field)).toString();
        return out;
    }
    // What the grid's model displays for a cell, which can differ from the dataset value, as with
    // the break's blank cells.
    QString shown(int row, int column) const
    {
        QAbstractItemModel *m = page->DBGrid2->model();
        return m->data(m->index(row, column)).toString();
    }
    // An empty string when the log file does not exist yet.
    QString log() const
    {
        QFile f(home.file(QStringLiteral("quorvel_log.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Fills the editor the way a user would: title, date, time, location, then songs by code.
void compose(TfrmList *d, const QString &title, const QDateTime &when, const QString &location, const QList<int> &songs)
{
    // findText gives -1 for an unknown title, which leaves the combo with no title chosen.
    d->cbProg->setCurrentIndex(d->cbProg->findText(title));
    d->dtp1->setDate(when.date());
    d->dtp2->setTime(when.time());
    d->edLocation->setText(location);
    for (int code : songs) {
        if (code == 0) {
            d->sbBreak->click();
            continue;
        }
        // Search mode 0 searches by code, so the number typed into edSS finds the song.
        d->cbSearch->setCurrentIndex(0);
        d->edSS->setText(QString::number(code));
        // Return starts the search, and sbIn then adds the song that was found to the entry list.
        QTest::keyClick(d->edSS, Qt::Key_Return);
        d->sbIn->click();
    }
}

} // namespace

class TstPlaylistsPage : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test. Messages are answered by script and no dialog blocks, and messages
    // left over from a previous test are drained.
    void init()
    {
        Messages::setScripted(true);
        Messages::takeShown();
    }

    void page_listsNewestFirst_gridInListOrder_summaryFromEntries();
    void page_unreadableDuration_loggedAndSkipped();
    void page_choosingPlaylist_storesChoice();
    void page_bandWithoutPlaylists_emptyGrid_editAndDeleteDoNothing();
    void create_throughEditor_numberedAndShown();
    void create_sameMinute_refusedWithListExists();
    void edit_keepingItsDate_savedInNewOrder_staysShown();
    void edit_failedSave_engineMessageLogged_playlistUnchanged();
    void delete_confirmed_removesPlaylistAndUnusedTitles();
    void grid_aColumnAddedIsOneRowOfItsTable();
    void mainWindow_captionsAndDatePattern_data();
    void mainWindow_captionsAndDatePattern();
};

void TstPlaylistsPage::page_listsNewestFirst_gridInListOrder_summaryFromEntries()
{
    Page p;
    QVERIFY(p.start());
    // Newest first, each as "Title (MM/dd/yyyy hh:mm) Location" in English.
    QCOMPARE(p.playlists(), (QStringList{"Gala (03/14/2026 20:30) Club", "Wedding (01/10/2026 18:00) Hall"}));
    // The newest playlist, id 0, is the one shown at start.
    QCOMPARE(p.context.CurrentProgrammeId(), 0);
    QCOMPARE(p.column("title"), (QStringList{"Seven", "BREAK", "Eight"}));
    // Hidden has no settings in the configuration: not shown, but counted; 3:30 + 4:45.
    QCOMPARE(p.page->Label3->text(), QStringLiteral("3 songs. Duration (h:mm): 0:8 "));
    // The grid starts on its first row.
    QCOMPARE(p.page->DBGrid2->currentRecord(), 0);
    // Eight columns shown; the break's code, singer, duration and Active blank.
    int shownColumns = 0;
    // Counts the columns not hidden. 8 of the dataset's 14 columns are shown.
    for (int c = 0; c < p.page->DBGrid2->model()->columnCount(); ++c)
        shownColumns += p.page->DBGrid2->isColumnHidden(c) ? 0 : 1;
    QCOMPARE(shownColumns, 8);
    QCOMPARE(p.shown(1, 1), QStringLiteral("BREAK"));
    for (int c : {2, 3, 6, 7})
        QCOMPARE(p.shown(1, c), QString());
    // Active 1 is shown as the translated "yes" and not as a number.
    QCOMPARE(p.shown(0, 7), text("yes"));
    QCOMPARE(p.shown(0, 3), QStringLiteral("Johnny"));
    // What the metronome, printing and the workbook read.
    QCOMPARE(p.column("tempo"), (QStringList{"120", "0", "96"}));
    QCOMPARE(p.column("measure"), (QStringList{"4/4", "", "3/4"}));
    QCOMPARE(p.column("Link").value(0), QStringLiteral("http://seven.example"));
}

void TstPlaylistsPage::grid_aColumnAddedIsOneRowOfItsTable()
{
    // The place of the playlist, after the info: selected, titled, shown and
    // blank on break rows by that one row; every other column as before.
    TestHome home;
    auto db = home.openDb();
    QVERIFY(fill(*db));
    GridColumns columns = PlaylistOps::gridColumns();
    // Inserts the location column at index 6, after the info, using caption key "captloc" and the
    // plain title "Place".
    columns.insert(6, GridColumn{"location", "Programme.location", "captloc", "Place", true});
    TDataset rows(*db);
    rows.setSql(PlaylistOps::datasetSql(columns));
    rows.setParams(PlaylistOps::datasetParams(BandId(0), 0, QStringLiteral("0")));
    const Texts texts(Texts::English);
    DataGrid grid(texts, QStringLiteral("DBGrid2"));
    grid.setDataset(&rows);
    // id is given as the dataset's key field.
    grid.setColumns(columns, QStringLiteral("id"));
    QVERIFY2(rows.open(), qPrintable(rows.lastError()));
    QCOMPARE(grid.columnTitles().size(), 9);
    // Before captions are applied the header is the column's plain title, "Place".
    QCOMPARE(grid.model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Place"));
    grid.applyColumnCaptions(texts);
    // After applyColumnCaptions the header comes from the caption key.
    QCOMPARE(grid.model()->headerData(6, Qt::Horizontal).toString(), texts.Text("captloc"));
    // Duration moved from column 6 to 7, behind the inserted one.
    QCOMPARE(grid.model()->headerData(7, Qt::Horizontal).toString(), texts.Text("coldur"));
    QAbstractItemModel *m = grid.model();
    QCOMPARE(m->data(m->index(0, 6)).toString(), QStringLiteral("Club"));
    QCOMPARE(m->data(m->index(1, 6)).toString(), QString()); // the break
    QCOMPARE(m->data(m->index(0, 1)).toString(), QStringLiteral("Seven"));
    QCOMPARE(rows.value(0, QStringLiteral("tempo")).toString(), QStringLiteral("120"));
    int shown = 0;
    for (int c = 0; c < m->columnCount(); ++c)
        shown += grid.isColumnHidden(c) ? 0 : 1;
    // All nine grid columns are visible, one more than the page's eight.
    QCOMPARE(shown, 9);
}

void TstPlaylistsPage::page_unreadableDuration_loggedAndSkipped()
{
    Page p;
    // Eight's stored duration no longer converts.
    QVERIFY(p.start({"update songs set duration='00:4x:45' where id=8"}));
    // Only Seven's 3:30 is summed, giving 0:3, yet all three songs are still counted.
    QCOMPARE(p.page->Label3->text(), QStringLiteral("3 songs. Duration (h:mm): 0:3 "));
    // The log names the part of the stored text after the hours.
    QVERIFY2(p.log().contains(QStringLiteral("GetSonglistSongsDuration error:4x:45")), qPrintable(p.log()));
}

void TstPlaylistsPage::page_choosingPlaylist_storesChoice()
{
    Page p;
    QVERIFY(p.start());
    // Index 1 is Wedding, playlist 1.
    p.page->cb2->setCurrentIndex(1);
    QCOMPARE(p.context.CurrentProgrammeId(), 1);
    // The choice is stored as ixList. The default -5 tells an absent key apart from any index.
    QCOMPARE(p.context.settings().readInt(QStringLiteral("ixList"), -5), 1);
    QCOMPARE(rows(p.db(), QStringLiteral("select id, selected from programme order by id")),
             QStringLiteral("0|0;1|1;2|1;"));
    QCOMPARE(p.column("title"), (QStringList{"Eight", "Nine"}));
    // Eight 4:45 + Nine 2:00 = 6:45, shown as 0:6.
    QCOMPARE(p.page->Label3->text(), QStringLiteral("2 songs. Duration (h:mm): 0:6 "));
    // The inactive song is drawn red and bold, with "No" in the Active column.
    QAbstractItemModel *m = p.page->DBGrid2->model();
    // Nine is inactive, so its title is drawn in red.
    QCOMPARE(m->data(m->index(1, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QCOMPARE(p.shown(1, 7), text("no"));
}

void TstPlaylistsPage::page_bandWithoutPlaylists_emptyGrid_editAndDeleteDoNothing()
{
    Page p;
    // Band 2 gets a configuration but no playlist.
    QVERIFY(p.start({"insert into bands values (2, 'Empty')", "insert into repcfg values (3, 2, 'Base config 2', 0)"}));
    // Band 0 is still selected here, so its three shown rows remain.
    QCOMPARE(p.page->Dset2->recordCount(), 3);
    selectBand(p.context, QStringLiteral("2"));
    p.page->refresh();
    QCOMPARE(p.page->cb2->count(), 0);
    // -1 means no playlist is current.
    QCOMPARE(p.context.CurrentProgrammeId(), -1);
    QCOMPARE(p.page->Dset2->recordCount(), 0); // not the other band's playlist any more
    QVERIFY(p.page->Label3->text().isEmpty());
    const QString before = playlistTables(p.db());
    // Neither button does anything: no message appears and the tables stay as they were.
    p.page->btnLmod->click();
    p.page->btnLdel->click();
    QVERIFY(Messages::takeShown().isEmpty());
    QCOMPARE(playlistTables(p.db()), before);
    // The last band gone: nothing stays on show (the window refreshes no page then).
    selectBand(p.context, QStringLiteral("0"));
    p.page->refresh();
    QVERIFY(!p.page->Label3->text().isEmpty());
    selectBand(p.context, QString());
    QCOMPARE(p.page->cb2->count(), 0);
    QCOMPARE(p.page->Dset2->recordCount(), 0);
    QVERIFY(p.page->Label3->text().isEmpty());
}

void TstPlaylistsPage::create_throughEditor_numberedAndShown()
{
    Page p;
    QVERIFY(p.start());
    bool checked = false;
    // The handler runs inside the next TfrmList's modal loop, which the btnLadd click below opens.
    onNextModal<TfrmList>(this, [&](TfrmList *d) {
        QCOMPARE(d->windowTitle(), text("hntNewPlaylist"));
        // The import list offers two playlists, the number of band 0's playlists.
        QCOMPARE(d->cbImport->count(), 2);
        compose(d, QStringLiteral("Wedding"), QDateTime(QDate(2025, 12, 31), QTime(22, 0)), QStringLiteral("Roof"),
                {0, 10, 7, 0, 8});
        // The editor's own summary counts the three songs and leaves the two breaks out.
        QCOMPARE(d->lblD->text(), QStringLiteral("3 song(s) duration (hh:mm): 0:13"));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        checked = true;
    });
    p.page->btnLadd->click();
    // Proves the dialog opened and the handler ran to its end.
    QVERIFY(checked);
    QVERIFY(Messages::takeShown().isEmpty());
    // Playlist 3 starts with a break at position 0, and the songs are numbered 1. to 3.
    QCOMPARE(entries(p.db(), 3), QStringLiteral("0|0|;10|1|1.;7|2|2.;0|3|;8|4|3.;"));
    QCOMPARE(rows(p.db(), QStringLiteral("select band_id, progname_id, Locdate, location, itempos from programme "
                                         "where id=3")),
             QStringLiteral("0|2|2025-12-31 22:00:00|Roof|0;"));
    // The new playlist is the one shown, though it is not the newest.
    QCOMPARE(p.page->cb2->currentText(), QStringLiteral("Wedding (12/31/2025 22:00) Roof"));
    QCOMPARE(p.context.CurrentProgrammeId(), 3);
    // Among band 0's playlists only the new one, 3, is marked selected.
    QCOMPARE(p.db().FirstRowText(QStringLiteral("select group_concat(id) from programme where selected=1 and "
                                                "band_id=0")).value,
             QStringLiteral("3"));
    QCOMPARE(p.column("disp_number_"), (QStringList{"", "1.", "2.", "", "3."}));
    QCOMPARE(p.page->Label3->text(), QStringLiteral("3 songs. Duration (h:mm): 0:13 "));
}

void TstPlaylistsPage::create_sameMinute_refusedWithListExists()
{
    Page p;
    QVERIFY(p.start());
    const QString before = playlistTables(p.db());
    onNextModal<TfrmList>(this, [&](TfrmList *d) {
        // The same minute as Gala, playlist 0, on 2026-03-14.
        compose(d, QStringLiteral("Gala"), QDateTime(QDate(2026, 3, 14), QTime(20, 30)), QStringLiteral("Again"), {7});
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    p.page->btnLadd->click();
    const QList<Messages::Shown> shown = Messages::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).kind, Messages::Error);
    // A single error message with the "listExists" text is shown.
    QCOMPARE(shown.at(0).text, text("listExists"));
    QCOMPARE(playlistTables(p.db()), before);
    // The combo stays on the playlist shown before the refused create.
    QCOMPARE(p.page->cb2->currentIndex(), 0);
}

void TstPlaylistsPage::edit_keepingItsDate_savedInNewOrder_staysShown()
{
    Page p;
    QVERIFY(p.start());
    // Moves to grid row 2 before editing, so the page has a row to come back to.
    p.page->DBGrid2->setCurrentRecord(2);
    onNextModal<TfrmList>(this, [&](TfrmList *d) {
        QCOMPARE(d->windowTitle(), text("hntModPlaylist"));
        QCOMPARE(d->dtp1->date(), QDate(2026, 3, 14));
        QCOMPARE(d->dtp2->time(), QTime(20, 30));
        // Row 2 is Eight, which the up button moves before the break. Row 3 is then Hidden, which
        // sbOut removes.
        d->LBD->setCurrentRow(2);
        d->btnUp->click(); // Eight before the break
        d->LBD->setCurrentRow(3);
        d->sbOut->click(); // Hidden out
        d->edLocation->setText(QStringLiteral("Rock'n \"Roll\" Club"));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    p.page->btnLmod->click();
    QVERIFY(Messages::takeShown().isEmpty());
    // Entries are renumbered in the new order, and the break now comes last.
    QCOMPARE(entries(p.db(), 0), QStringLiteral("7|0|1.;8|1|2.;0|2|;"));
    QCOMPARE(rows(p.db(), QStringLiteral("select Locdate, location from programme where id=0")),
             QStringLiteral("2026-03-14 20:30:00|Rock'n \"Roll\" Club;"));
    QCOMPARE(p.context.CurrentProgrammeId(), 0);
    // After the save the grid returns to row 2, the row chosen before editing.
    QCOMPARE(p.page->DBGrid2->currentRecord(), 2); // back on the remembered row

    // A new date that makes it the older one: it is still the playlist shown.
    onNextModal<TfrmList>(this, [&](TfrmList *d) {
        d->dtp1->setDate(QDate(2025, 1, 1));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    p.page->btnLmod->click();
    // An older date moves it to index 1 in the newest-first list, yet it stays the current
    // playlist.
    QCOMPARE(p.page->cb2->currentIndex(), 1);
    QCOMPARE(p.context.CurrentProgrammeId(), 0);
    QCOMPARE(p.db().FirstRowText(QStringLiteral("select Locdate from programme where id=0")).value,
             QStringLiteral("2025-01-01 20:30:00"));
}

void TstPlaylistsPage::edit_failedSave_engineMessageLogged_playlistUnchanged()
{
    Page p;
    // The break added at the end is the one row the save writes.
    QVERIFY(p.start({"create trigger refuse_third before insert on lists when new.number >= 2 "
                     "begin select raise(abort, 'third entry refused'); end"}));
    const QString before = playlistTables(p.db());
    onNextModal<TfrmList>(this, [&](TfrmList *d) {
        d->edLocation->setText(QStringLiteral("Elsewhere"));
        d->LBD->setCurrentRow(0);
        d->sbBreak->click();
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    p.page->btnLmod->click();
    const QList<Messages::Shown> shown = Messages::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).kind, Messages::Error);
    // The engine's own message is shown to the user.
    QVERIFY2(shown.at(0).text.contains(QStringLiteral("third entry refused")), qPrintable(shown.at(0).text));
    QCOMPARE(playlistTables(p.db()), before);
    // The failure is also written to the log under the Lmod handler.
    QVERIFY(p.log().contains(QStringLiteral("Error: (Lmod.onclick) Exception: ")));
    // The grid still shows the unsaved playlist's original rows.
    QCOMPARE(p.column("title"), (QStringList{"Seven", "BREAK", "Eight"}));
}

void TstPlaylistsPage::delete_confirmed_removesPlaylistAndUnusedTitles()
{
    Page p;
    QVERIFY(p.start());
    p.page->cb2->setCurrentIndex(1); // Wedding
    // The next confirmation is answered No.
    Messages::setNextAnswer(false);
    p.page->btnLdel->click();
    QCOMPARE(Messages::takeShown().value(0).text, text("listDelConfirm"));
    // Declining removes nothing.
    QCOMPARE(p.page->cb2->count(), 2);
    Messages::setNextAnswer(true);
    p.page->btnLdel->click();
    QCOMPARE(entries(p.db(), 1), QString());
    QCOMPARE(p.db().RecordCount(QStringLiteral("select * from programme where id=1")).value, 0);
    // Wedding lost its playlist and Unused had none, so only Gala remains.
    QCOMPARE(rows(p.db(), QStringLiteral("select name from programname order by id")), QStringLiteral("Gala;"));
    QCOMPARE(p.playlists(), QStringList{"Gala (03/14/2026 20:30) Club"});
    // After the deletion the remaining playlist 0 becomes current.
    QCOMPARE(p.context.CurrentProgrammeId(), 0);
    QCOMPARE(p.column("title"), (QStringList{"Seven", "BREAK", "Eight"}));
}

void TstPlaylistsPage::mainWindow_captionsAndDatePattern_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("date");
    // The caption's date and the editor's date follow each language's pattern.
    QTest::newRow("English") << int(Texts::English) << "Gala (03/14/2026 20:30) Club" << "03/14/2026";
    QTest::newRow("Hungarian") << int(Texts::Hungarian) << "Gala (2026.03.14. 20:30) Club" << "2026.03.14.";
}

void TstPlaylistsPage::mainWindow_captionsAndDatePattern()
{
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, date);
    TestHome home;
    {
        // The database handle closes at the end of this block, before TForm1 opens the same home.
        auto db = home.openDb();
        QVERIFY(fill(*db));
    }
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.FormShow();
    // The language is switched after the window is shown, and captions are applied again.
    form.context().texts().SetLanguage(language);
    ApplyCaptions(&form, form.context().texts());
    const Texts texts{Texts::Language(language)};
    // cb1Change runs first, then sbListClick shows the playlists page that is checked below.
    form.cb1Change();
    form.sbListClick();
    ListsPage *page = form.listsPage();
    // The page is the form's child named "tsList".
    QCOMPARE(form.findChild<ListsPage *>(QStringLiteral("tsList")), page);
    QCOMPARE(page->cb2->itemText(0), caption);
    QCOMPARE(page->btnLadd->toolTip(), texts.Text("hntNewPlaylist"));
    // The group title is the translated text followed by a colon.
    QCOMPARE(page->GBx2->title(), texts.Text("cbSearchtitle") + QLatin1Char(':'));
    QCOMPARE(page->DBGrid2->model()->headerData(0, Qt::Horizontal).toString(), texts.Text("colNumber"));
    QCOMPARE(page->DBGrid2->model()->headerData(7, Qt::Horizontal).toString(), texts.Text("colStatus"));
    QCOMPARE(page->Label3->text(), QStringLiteral("3 songs. Duration (h:mm): 0:8 "));
    // The editor's own controls never take the main window's captions.
    QCOMPARE(form.settingsPage()->findChild<QGroupBox *>(QStringLiteral("GroupBox1"))->title(),
             texts.Text("hntGbCaption1"));
    bool checked = false;
    onNextModal<TfrmList>(this, [&](TfrmList *d) {
        QCOMPARE(d->GroupBox1->title(), texts.Text("captPerformance"));
        QCOMPARE(d->Label3->text(), texts.Text("captloc") + QLatin1Char(':'));
        QCOMPARE(d->cbSearch->itemText(0), texts.Text("cbSearchCode"));
        QCOMPARE(d->dtp1->text(), date);
        QCOMPARE(d->cbProg->currentText(), QStringLiteral("Gala"));
        // Rejecting closes the editor without saving.
        d->reject();
        checked = true;
    });
    page->btnLmod->click();
    QVERIFY(checked);
    // The current playlist is unchanged after the rejected edit.
    QCOMPARE(form.context().CurrentProgrammeId(), 0);
}

// Runs the tests under a full QApplication, because the page and its dialogs need widgets.
QTEST_MAIN(TstPlaylistsPage)
#include "tst_playlistspage.moc"
