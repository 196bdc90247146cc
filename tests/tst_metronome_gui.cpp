// SPDX-License-Identifier: MIT
// The metronome in the window: the setup dialog and its settings, the start-up
// loading of the templates, and the buttons of the Repertoire and Playlists pages.
#include "testsupport/ModalAnswer.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"
#include "catalogue/ui/RepertoirePage.h"
#include "catalogue/ui/SettingsPage.h"
#include "widgets/TRadioGroup.h"
#include "metronome/ClickTrack.h"
#include "metronome/Metronome.h"
#include "metronome/ui/TfrmMetro.h"
#include "playlists/ui/ListsPage.h"
#include "store/TDataset.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

Settings settingsOf(const TestHome &home)
{
    return Settings(home.file(QStringLiteral("quorvel.ini")));
}

// On failure this returns a marker instead of an empty array, so a missing work file never matches
// the empty click track expected for a row without a measure.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// What work.mid holds after the metronome started a row.
QByteArray clickTrack(const QString &templateName, int tempo)
{
    // Builds the expected bytes by patching the tempo into the named template from the embedded
    // ":/mid/" resources, the same bytes the work file should hold.
    return ClickTrack::PatchTempo(readFile(QStringLiteral(":/mid/%1.mid").arg(templateName)), tempo);
}

// Rows with a tempo and a measure, as the pages' statements give them; the two
// parameters stand for the band and configuration the Repertoire page binds.
const QString Rows = QStringLiteral(
    "select column1 as id, column2 as title, column3 as tempo, column4 as measure, '' as Link "
    "from (values (1, 'One', 120, '4/4'), (2, 'Two', 0, '4/4'), (3, 'Three', 90, '3/4'), (4, 'Four', 100, NULL)) "
    "where coalesce(?, ?, 1) is not null");
// With the "0", "0" that openRows binds, the where clause is false, so this statement opens with
// zero rows, unlike Rows, where coalesce('0', '0', 1) is not null and all four rows come back.
const QString NoRows = QStringLiteral("select 1 as id, 60 as tempo, '4/4' as measure where ? = 'none' and ? = 'none'");

// Groups a page index with that page's metronome button and grid, so one test body can run against
// the Repertoire or the Playlists page.
struct PageUnderTest
{
    int index;
    QToolButton *button;
    DataGrid *grid;
};

// Any index other than PageRep yields the Playlists page's button and grid.
PageUnderTest pageUnderTest(TForm1 &form, int index)
{
    if (index == TForm1::PageRep)
        return { index, form.repertoirePage()->sbM01, form.repertoirePage()->dbGrid1 };
    return { index, form.listsPage()->sbM02, form.listsPage()->DBGrid2 };
}

// Swaps the grid's statement for a test one and reopens it; both placeholders get "0", standing
// for band and configuration.
void openRows(const PageUnderTest &page, const QString &sql)
{
    TDataset *dataset = page.grid->dataset();
    dataset->setSql(sql);
    dataset->setParams({ QStringLiteral("0"), QStringLiteral("0") });
    QVERIFY2(dataset->reopen(), qPrintable(dataset->lastError()));
}

} // namespace

class TstMetronomeGui : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void setupDialog_showsStoredChoices_storesThemHoweverClosed_data();
    void setupDialog_showsStoredChoices_storesThemHoweverClosed();
    void storedChoices_areInForceFromTheStart();
    void startUp_allTemplates_noMessage_buttonsEnabled();
    void startUp_missingTemplates_midiMiss_bothButtonsOff();
    void pageButton_playsCurrentRow_followsTheGrid_releasedWhenPageLeft_data();
    void pageButton_playsCurrentRow_followsTheGrid_releasedWhenPageLeft();
    void pageButton_withoutRows_isReleased_closedDatasetDoesNothing_data();
    void pageButton_withoutRows_isReleased_closedDatasetDoesNothing();
    void closingTheWindow_stopsTheMetronome();
};

// Messages are scripted rather than shown, and takeShown empties whatever an earlier test left
// behind, so each test counts only the messages its own steps raise.
void TstMetronomeGui::init()
{
    Messages::setScripted(true);
    Messages::takeShown();
}

void TstMetronomeGui::setupDialog_showsStoredChoices_storesThemHoweverClosed_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Close") << false;
    QTest::newRow("Esc") << true;
}

// The stored 0/1 must show in the dialog, the user's change to 1/0 must reach both the file and
// the running metronome, and closing by the button or by Esc must give the same result.
void TstMetronomeGui::setupDialog_showsStoredChoices_storesThemHoweverClosed()
{
    QFETCH(bool, escape);
    TestHome home;
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    // The captions below are compared with English texts, so the language is fixed before the
    // dialog is built.
    form.context().texts().SetLanguage(Texts::English);
    // Written behind the dialog's back: every show reads the file again.
    Settings settings = settingsOf(home);
    settings.writeInt(QStringLiteral("accBeat"), 0);
    settings.writeInt(QStringLiteral("subDiv"), 1);
    // The values went straight to the ini file, so the form's own settings are reloaded before the
    // dialog reads them.
    form.context().settings().reload();

    bool shown = false;
    // The handler runs while the modal dialog is open; the click on the settings page's button
    // opens it, and the handler's click or Esc ends it.
    onNextModal<TfrmMetro>(this, [&](TfrmMetro *dialog) {
        shown = true;
        QCOMPARE(dialog->windowTitle(), Texts(Texts::English).Text(QStringLiteral("captMetro")));
        QCOMPARE(dialog->rgAccBeat->title(), Texts(Texts::English).Text(QStringLiteral("captMeasure")));
        QCOMPARE(dialog->rgSubDiv->title(), Texts(Texts::English).Text(QStringLiteral("captSubdivision")));
        QCOMPARE(dialog->rgAccBeat->items(),
            (QStringList { Texts(Texts::English).Text(QStringLiteral("yes")), Texts(Texts::English).Text(QStringLiteral("no")) }));
        QCOMPARE(dialog->btnOk->text(), Texts(Texts::English).Text(QStringLiteral("close")));
        QCOMPARE(dialog->rgAccBeat->itemIndex(), 0);
        QCOMPARE(dialog->rgSubDiv->itemIndex(), 1);
        dialog->rgAccBeat->setItemIndex(1);
        dialog->rgSubDiv->setItemIndex(0);
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    });
    QTest::mouseClick(form.settingsPage()->btnSmetronome, Qt::LeftButton);
    QVERIFY(shown);
    QVERIFY(!form.frmMetro()->isVisible());
    // The default of -9 makes a missing key fail the comparison instead of passing by chance.
    QCOMPARE(settingsOf(home).readInt(QStringLiteral("accBeat"), -9), 1);
    QCOMPARE(settingsOf(home).readInt(QStringLiteral("subDiv"), -9), 0);
    // Index 0 is "yes" in the item order checked above, so accBeat 1 means no accent and subDiv 0
    // means subdivision on.
    QCOMPARE(form.metronome().choices().accent, false);
    QCOMPARE(form.metronome().choices().subdivision, true);
}

// Choices written before FormCreate are in force right after it: 0 means yes for both; in an empty
// home both are off.
void TstMetronomeGui::storedChoices_areInForceFromTheStart()
{
    TestHome home;
    Settings settings = settingsOf(home);
    settings.writeInt(QStringLiteral("accBeat"), 0);
    settings.writeInt(QStringLiteral("subDiv"), 0);
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    QCOMPARE(form.metronome().choices().accent, true);
    QCOMPARE(form.metronome().choices().subdivision, true);

    TestHome fresh; // nothing stored: both No
    TForm1 other(fresh.path());
    QVERIFY(other.FormCreate().ok());
    QCOMPARE(other.metronome().choices().accent, false);
    QCOMPARE(other.metronome().choices().subdivision, false);
}

void TstMetronomeGui::startUp_allTemplates_noMessage_buttonsEnabled()
{
    TestHome home;
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    QVERIFY(Messages::takeShown().isEmpty());
    QVERIFY(form.metronome().templates().isLoaded());
    QVERIFY(form.repertoirePage()->sbM01->isEnabled());
    QVERIFY(form.listsPage()->sbM02->isEnabled());
}

void TstMetronomeGui::startUp_missingTemplates_midiMiss_bothButtonsOff()
{
    TestHome home;
    // The language before the first show is Hungarian.
    Q_CLEANUP_RESOURCE(mid);
    TForm1 form(home.path());
    const bool created = form.FormCreate().ok();
    Q_INIT_RESOURCE(mid);
    QVERIFY(created); // start-up goes on
    const QList<Messages::Shown> shown = Messages::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).kind, Messages::Error);
    // The single error appears in Hungarian because no language has been set before the first
    // show.
    QCOMPARE(shown.at(0).text, QStringLiteral("Hiányzó MIDI fájl/mappa!"));
    QVERIFY(!form.repertoirePage()->sbM01->isEnabled());
    QVERIFY(!form.listsPage()->sbM02->isEnabled());
    // Showing the form does not enable the buttons again while the templates are missing.
    form.FormShow();
    QVERIFY(!form.repertoirePage()->sbM01->isEnabled());
    QVERIFY(!form.listsPage()->sbM02->isEnabled());
}

void TstMetronomeGui::pageButton_playsCurrentRow_followsTheGrid_releasedWhenPageLeft_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("Repertoire, sbM01") << int(TForm1::PageRep);
    QTest::newRow("Playlists, sbM02") << int(TForm1::PageLists);
}

void TstMetronomeGui::pageButton_playsCurrentRow_followsTheGrid_releasedWhenPageLeft()
{
    QFETCH(int, page);
    TestHome home;
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    const PageUnderTest p = pageUnderTest(form, page);
    Metronome &metronome = form.metronome();
    // Accent on and subdivision off; the template names expected below follow from these choices
    // together with each row's measure.
    metronome.setChoices({ true, false });
    form.ShowPage(page);
    openRows(p, Rows);
    // Row 0 is One at tempo 120 in 4/4.
    QCOMPARE(p.grid->currentRecord(), 0);
    QVERIFY(!metronome.isPlaying()); // a new row with the button up plays nothing

    QTest::mouseClick(p.button, Qt::LeftButton);
    QVERIFY(p.button->isChecked());
    QVERIFY(metronome.isPlaying());
    QCOMPARE(readFile(metronome.workFile()), clickTrack(QStringLiteral("M01101512"), 120));

    // Moving to row index 2, Three at 90 in 3/4, rewrites the work file from another template
    // while the button is down.
    p.grid->setCurrentRecord(2); // restarts with the new row
    QVERIFY(metronome.isPlaying());
    QCOMPARE(readFile(metronome.workFile()), clickTrack(QStringLiteral("M01001512"), 90));

    p.grid->setCurrentRecord(1); // tempo 0 stops; the button stays down
    QVERIFY(!metronome.isPlaying());
    QVERIFY(p.button->isChecked());

    // Row index 3 has a NULL measure, so the work file is emptied and nothing plays.
    p.grid->setCurrentRecord(3); // no measure: an empty click track, silence
    QVERIFY(!metronome.isPlaying());
    QCOMPARE(readFile(metronome.workFile()), QByteArray());

    p.grid->setCurrentRecord(0);
    QVERIFY(metronome.isPlaying());

    QTest::mouseClick(p.button, Qt::LeftButton); // released: stops
    QVERIFY(!p.button->isChecked());
    QVERIFY(!metronome.isPlaying());
    p.grid->setCurrentRecord(2); // button up: the grid is not followed
    QVERIFY(!metronome.isPlaying());

    QTest::mouseClick(p.button, Qt::LeftButton);
    QVERIFY(metronome.isPlaying());
    QCOMPARE(readFile(metronome.workFile()), clickTrack(QStringLiteral("M01001512"), 90));
    // Leaving the page must both raise the button and stop playing, and the hidden grid must no
    // longer drive the metronome.
    form.ShowPage(TForm1::PageSongs); // leaving the page releases the button
    QVERIFY(!p.button->isChecked());
    QVERIFY(!metronome.isPlaying());
    p.grid->setCurrentRecord(0); // a hidden page's grid moves nothing
    QVERIFY(!metronome.isPlaying());
}

void TstMetronomeGui::pageButton_withoutRows_isReleased_closedDatasetDoesNothing_data()
{
    // Both pages are tested again, with the same rows as the playing test.
    pageButton_playsCurrentRow_followsTheGrid_releasedWhenPageLeft_data();
}

void TstMetronomeGui::pageButton_withoutRows_isReleased_closedDatasetDoesNothing()
{
    QFETCH(int, page);
    TestHome home;
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    const PageUnderTest p = pageUnderTest(form, page);
    form.ShowPage(page);

    // With the dataset closed, the button only toggles; nothing plays and the metronome is
    // untouched.
    p.grid->dataset()->close();
    QTest::mouseClick(p.button, Qt::LeftButton);
    QVERIFY(p.button->isChecked()); // a closed dataset: nothing happens
    QVERIFY(!form.metronome().isPlaying());
    QTest::mouseClick(p.button, Qt::LeftButton);
    QVERIFY(!p.button->isChecked());

    openRows(p, NoRows);
    // With an open but empty dataset, the button springs back up at once and the work file is
    // never created.
    QTest::mouseClick(p.button, Qt::LeftButton);
    QVERIFY(!p.button->isChecked());
    QVERIFY(!form.metronome().isPlaying());
    QVERIFY(!QFile::exists(form.metronome().workFile()));
}

void TstMetronomeGui::closingTheWindow_stopsTheMetronome()
{
    TestHome home;
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    const PageUnderTest p = pageUnderTest(form, TForm1::PageRep);
    form.ShowPage(TForm1::PageRep);
    openRows(p, Rows);
    QTest::mouseClick(p.button, Qt::LeftButton);
    QVERIFY(form.metronome().isPlaying());
    // The metronome is started on the Repertoire page, and accepting the window's close must stop
    // it.
    form.show();
    QVERIFY(form.close());
    QVERIFY(!form.metronome().isPlaying());
}

// QTEST_MAIN gives the test a full application object, which the form and its dialogs need.
QTEST_MAIN(TstMetronomeGui)
#include "tst_metronome_gui.moc"
