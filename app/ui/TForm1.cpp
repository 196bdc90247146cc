// SPDX-License-Identifier: MIT
#include "app/ui/TForm1.h"

#include "base/DataFolder.h"
#include "base/Settings.h"
#include "base/TNaplo.h"
#include "base/texts/Texts.h"
#include "base/texts/Texts.h"
#include "widgets/Captions.h"
#include "widgets/DataGrid.h"
#include "widgets/EmptyHint.h"
#include "widgets/Icons.h"
#include "widgets/Messages.h"
#include "widgets/Shortcuts.h"
#include "app/ui/EditMenu.h"
#include "app/ui/StageMenu.h"
#include "app/ui/TfrmAbout.h"
#include "catalogue/ConfigurationOps.h"
#include "catalogue/ui/ProfilesPage.h"
#include "catalogue/ui/RepertoirePage.h"
#include "catalogue/ui/SettingsPage.h"
#include "catalogue/ui/SongsPage.h"
#include "catalogue/ui/TfrmName.h"
#include "catalogue/ui/TfrmSong.h"
#include "exchange/ui/CloudExchange.h"
#include "exchange/ui/ExchangeController.h"
#include "exchange/ui/ServerExchange.h"
#include "metronome/Metronome.h"
#include "metronome/ui/TfrmMetro.h"
#include "playlists/PlaylistOps.h"
#include "playlists/ui/ListsPage.h"
#include "store/Database.h"
#include "widgets/TCheckObj.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

// Members are built in declaration order, so m_context exists before m_checkObj reads its texts.
TForm1::TForm1(const QString &dataFolder, QWidget *parent)
    : QMainWindow(parent)
    , m_context(dataFolder)
    // Fetched before the language is chosen, so from the Hungarian table.
    , m_checkObj(std::make_unique<TCheckObj>(m_context.texts(), m_context.texts().TextByIndex(168)))
    , m_metronome(std::make_unique<Metronome>(dataFolder))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quorvel ver.:1.3"));

    // Every dialog lives for the whole run and is reused.
    const Texts &texts = m_context.texts();
    // Each dialog has the window as parent, so Qt deletes it with the window. TfrmSong keeps
    // references to m_frmName and m_checkObj, which therefore come first.
    m_about = new TfrmAbout(texts, m_context.dataFolder(), this);
    m_frmName = new TfrmName(texts, m_context.db(), this);
    m_frmSong = new TfrmSong(texts, m_context.db(), *m_frmName, *m_checkObj, this);
    m_exchange = new ExchangeController(m_context, this, this);
    // The server exchange is not stored; having the window as parent keeps it alive as long as the
    // window.
    new ServerExchange(m_context, *m_exchange, this, this);
    m_cloud = new CloudExchange(m_context, *m_exchange, this, this);
    m_frmMetro = new TfrmMetro(texts, m_context.settings(), *m_metronome, this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Pages start without a parent. addTab reparents each one to the tab widget, which then owns
    // it.
    m_songs = new SongsPage(m_context, *m_frmSong);
    m_rep = new RepertoirePage(m_context, *m_frmName, *m_checkObj);
    m_lists = new ListsPage(m_context, *m_frmName);
    m_profiles = new ProfilesPage(m_context);
    m_settingsPage = new SettingsPage(m_context, *m_frmName, *m_checkObj);
    m_rep->setMetronome(m_metronome.get());
    m_lists->setMetronome(m_metronome.get());
    // Tabs are added in Page order, so a tab index equals its enum value; page(), m_pageButtons,
    // the View captions and lastPageIndex rely on this.
    m_pages->addTab(m_songs, QStringLiteral("Songs"));
    m_pages->addTab(m_rep, QStringLiteral("Repertoire"));
    m_pages->addTab(m_lists, QStringLiteral("Playlists"));
    m_pages->addTab(m_profiles, QStringLiteral("Profiles"));
    m_pages->addTab(m_settingsPage, QStringLiteral("Settings"));
    m_pages->setCurrentIndex(PageSettings);
    setCentralWidget(m_pages);

    // The menu is built after the pages because it hands them to the Edit menu and reads their tab
    // texts.
    buildMenu();
    buildToolBar();

    connect(m_settingsPage, &SettingsPage::bandSelected, this, &TForm1::cb1Change);
    connect(m_settingsPage, &SettingsPage::bandsChanged, this, &TForm1::cb1Change);
    connect(m_settingsPage, &SettingsPage::exportRequested, m_exchange, &ExchangeController::btnExpClick);
    connect(m_settingsPage, &SettingsPage::importRequested, m_exchange, &ExchangeController::btnImpClick);
    connect(m_settingsPage, &SettingsPage::metronomeSetupRequested, m_frmMetro, &TfrmMetro::runSetup);
    // The exchange controls are disabled while the controller reports busy, and enabled again when
    // it reports idle.
    connect(m_exchange, &ExchangeController::busyChanged, m_settingsPage,
            [this](bool busy) { m_settingsPage->setExchangeEnabled(!busy); });
    connect(&m_context, &AppContext::databaseReplaced, this, &TForm1::databaseReplaced);
    // An empty page's "Add a band" opens what the Settings page's own button opens.
    for (int i = PageSongs; i <= PageSettings; ++i)
        connect(page(i), &PageBase::bandWanted, m_settingsPage->btnBandAdd, &QAbstractButton::click);
}

// The body runs before members are destroyed. The pages, which Qt deletes later as children, are
// therefore left with no pointer to the freed metronome.
TForm1::~TForm1()
{
    // The pages outlive the metronome by a moment: their grids may still move.
    m_rep->setMetronome(nullptr);
    m_lists->setMetronome(nullptr);
}

QComboBox *TForm1::cb1() const
{
    return m_settingsPage->cb1;
}

PageBase *TForm1::page(int index) const
{
    // The result is null for an index with no tab, so callers keep to PageSongs..PageSettings.
    return qobject_cast<PageBase *>(m_pages->widget(index));
}

// The action gets shortcuts but no text; buildMenu later copies the tab caption onto it.
QAction *TForm1::viewAction(const char *name, int page)
{
    auto *a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcuts(Shortcuts::page(page));
    connect(a, &QAction::triggered, this, [this, page] { pageButtonClick(page); });
    return a;
}

void TForm1::buildMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnFile"));
    auto *exit = new QAction(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("Kilps1"));
    // Exit goes through close(), so closeEvent still runs its shutdown steps.
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    // FormShow finds these two actions by object name to set their texts, so the names must stay.
    auto *importSongs = new QAction(this);
    importSongs->setObjectName(QStringLiteral("mnImportSongs"));
    // Import first brings up and refreshes the Songs page. Export runs without switching pages.
    connect(importSongs, &QAction::triggered, this, [this] {
        pageButtonClick(PageSongs);
        m_songs->importSongs();
    });
    auto *exportSongs = new QAction(this);
    exportSongs->setObjectName(QStringLiteral("mnExportSongs"));
    connect(exportSongs, &QAction::triggered, m_songs, &SongsPage::exportSongs);
    file->addAction(importSongs);
    file->addAction(exportSongs);
    file->addSeparator();
    file->addAction(exit);

    QList<PageBase *> pages;
    for (int i = PageSongs; i <= PageSettings; ++i)
        pages << page(i);
    // The Edit menu switches pages through pageButtonClick, so its switch also refreshes the page
    // and calls entered().
    new EditMenu(menuBar(), pages, [this] { return currentPage(); }, [this](int i) { pageButtonClick(i); }, this);

    QMenu *view = menuBar()->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("mnView"));
    view->addAction(viewAction("mnSongs", PageSongs));
    view->addAction(viewAction("mnRep", PageRep));
    view->addAction(viewAction("mnLists", PageLists));
    view->addAction(viewAction("mProfiles", PageProfiles));
    view->addAction(viewAction("mSettings", PageSettings));
    // Each caption is the tab text at the action's own position: the fourth action, mProfiles,
    // takes tab 3, Profiles.
    for (QAction *a : view->actions())
        a->setText(m_pages->tabText(view->actions().indexOf(a)));

    // The Stage menu needs the Playlists page's live mode, so it is built after m_lists.
    m_stage = new StageMenu(menuBar(), m_context, m_lists->liveMode(), this, this);

    auto *about = new QAction(QStringLiteral("About"), this);
    about->setObjectName(QStringLiteral("mnAbout"));
    connect(about, &QAction::triggered, this, &TForm1::mnAboutClick);
    menuBar()->addAction(about);
}

QToolButton *TForm1::pageButton(const char *name, int page, const QString &glyph)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(40, 36);
    connect(b, &QToolButton::clicked, this, [this, page] { pageButtonClick(page); });
    // The button is stored at its Page value; the array's five slots match the five pages.
    m_pageButtons[page] = b;
    return b;
}

void TForm1::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Pages"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->addWidget(pageButton("sbSong", PageSongs, QStringLiteral("\u266B")));
    bar->addWidget(pageButton("sbRep", PageRep, QStringLiteral("\u2630")));
    bar->addWidget(pageButton("sbList", PageLists, QStringLiteral("\u2261")));
    bar->addWidget(pageButton("sbProfile", PageProfiles, QStringLiteral("\u2605")));
    bar->addWidget(pageButton("sbSetting", PageSettings, QStringLiteral("\u2699")));
}

Result TForm1::FormCreate()
{
    if (const Result opened = m_context.openDatabase(); !opened.ok())
        return opened;
    QDir().mkpath(m_context.folder().savingsFolder());
    LoadBandList();
    // The window comes back where the user left it; the first time it fills the screen.
    const QByteArray geometry =
        QByteArray::fromBase64(m_context.settings().readString(QStringLiteral("windowGeometry"), QString()).toLatin1());
    // An empty setting, or data Qt cannot restore, ends in a maximized window.
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        setWindowState(windowState() | Qt::WindowMaximized);
    // Widths are restored only when every comma-separated entry is a non-negative integer.
    // "120,80,200" restores three widths, while "120,x,200" or an empty setting (one empty entry)
    // leaves the defaults.
    for (DataGrid *grid : findChildren<DataGrid *>()) {
        QList<int> widths;
        const QStringList stored =
            m_context.settings().readString(QStringLiteral("columns_") + grid->objectName(), QString()).split(QLatin1Char(','));
        for (const QString &w : stored) {
            bool ok = false;
            if (const int n = w.toInt(&ok); ok && n >= 0)
                widths << n;
        }
        if (!widths.isEmpty() && widths.size() == stored.size())
            grid->restoreColumnWidths(widths);
    }
    // The metronome's click-track templates; without them both metronome buttons
    // are off for the run. The language is chosen later: the message is Hungarian.
    if (!m_metronome->loadTemplates().isEmpty()) {
        Messages::error(this, m_context.texts(), m_context.texts().Text("midiMiss"));
        m_rep->sbM01->setEnabled(false);
        m_lists->sbM02->setEnabled(false);
    } else {
        m_metronome->warmUp();
    }
    // Logging starts only after the database opened, so a run's first line is Program start.
    m_context.log().Enabled = true;
    m_context.log().AddLine(QStringLiteral("Program start"));
    m_cloud->readWsdlSetting();
    PlaylistOps::removeUnusedTitles(m_context.db());
    m_settingsPage->applyStoredKeyNotation();
    return Result::done();
}

void TForm1::LoadBandList()
{
    Settings &settings = m_context.settings();
    // When loadBandList reports false and cb1 still holds bands, ixBand is reset to 0 for the next
    // run. With no bands, the stored value is kept.
    if (!m_settingsPage->loadBandList(settings.readInt(QStringLiteral("ixBand"), 0)) && cb1()->count() > 0)
        settings.writeInt(QStringLiteral("ixBand"), 0);
    selectBand();
}

void TForm1::selectBand()
{
    const BandId id = m_settingsPage->selectedBandId();
    // An invalid id goes to the context with an empty configuration name.
    m_context.selectBand(id, !id.isValid() ? QString()
                                          : ConfigurationOps::chosenFor(m_context.db(), m_context.settings(), id));
}

void TForm1::FormShow()
{
    const Texts::Language language = Texts::languageFor(Texts::SystemLanguageAbbrev());
    // Before any list is read: from the first one on, names sort the language's way.
    if (const Result sorted = Database::setSortLanguage(m_context.db(), Texts(language).LanguageCode()); !sorted.ok())
        m_context.log().AddLine(QStringLiteral("Sort order not changed: ") + sorted.error);
    // A missing setting reads 0, the Songs page. An out-of-range value leaves the constructor's
    // Settings page current, with no ShowPage call.
    const int last = m_context.settings().readInt(QStringLiteral("lastPageIndex"), 0);
    if (last >= PageSongs && last <= PageSettings)
        pageButtonClick(last);
    // An empty band list leaves index -1, and cb1Change is skipped.
    if (cb1()->currentIndex() >= 0)
        cb1Change();
    // Playlists reloads even when not shown; with no band, RefreshPage returns at once.
    RefreshPage(PageLists);
    // The language is set only after the lists above were loaded, just before the captions.
    m_context.texts().SetLanguage(language);
    ApplyCaptions(this, m_context.texts());
    findChild<QAction *>(QStringLiteral("mnImportSongs"))->setText(m_context.texts().Text("importSongs"));
    findChild<QAction *>(QStringLiteral("mnExportSongs"))->setText(m_context.texts().Text("exportSongs"));
    Shortcuts::showInTooltips(menuBar());
    // The hints speak the language chosen just now.
    for (int i = PageSongs; i <= PageSettings; ++i) {
        // emptyHint() may be null, and such pages are skipped.
        if (EmptyHint *hint = page(i)->emptyHint())
            hint->reconsider();
    }
    Icons::apply(this);
}

void TForm1::saveLayout()
{
    Settings &settings = m_context.settings();
    // The geometry is stored as Base64 text, the form FormCreate decodes. A grid with no columns
    // writes nothing, so its old widths stay.
    settings.writeString(QStringLiteral("windowGeometry"), QString::fromLatin1(saveGeometry().toBase64()));
    for (DataGrid *grid : findChildren<DataGrid *>()) {
        QStringList widths;
        for (int w : grid->columnWidths())
            widths << QString::number(w);
        if (!widths.isEmpty())
            settings.writeString(QStringLiteral("columns_") + grid->objectName(), widths.join(QLatin1Char(',')));
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    m_metronome->stop(); // releases the audio output
    // What plays ends on the server before the view served from here goes.
    m_stage->closing();
    m_context.log().AddLine(QStringLiteral("Program close"));
    // The layout is not written unless the database reports connected.
    if (m_context.db().Connected())
        saveLayout();
    // The base handler accepts the event, so the window closes.
    QMainWindow::closeEvent(event);
}

bool TForm1::isPageVisible(int index) const
{
    // After the first ShowPage only the shown tab is visible, so this tells whether a page is the
    // one shown.
    return m_pages->tabBar()->isTabVisible(index);
}

int TForm1::currentPage() const
{
    return m_pages->currentIndex();
}

void TForm1::ShowPage(int index)
{
    // Out-of-range indexes do nothing. left() runs only on a real switch, and the new tab is made
    // visible before it becomes current, with the others hidden afterwards.
    if (index < PageSongs || index > PageSettings)
        return;
    if (m_shownPage >= 0 && m_shownPage != index)
        page(m_shownPage)->left();
    m_pages->tabBar()->setTabVisible(index, true);
    m_pages->setCurrentIndex(index);
    for (int i = 0; i < m_pages->count(); ++i) {
        if (i != index)
            m_pages->tabBar()->setTabVisible(i, false);
    }
    m_shownPage = index;
    for (int i = PageSongs; i <= PageSettings; ++i)
        page(i)->setShown(i == index);
    // The index is stored on every switch, for the next run's FormShow.
    m_context.settings().writeInt(QStringLiteral("lastPageIndex"), index);
}

void TForm1::pageButtonClick(int index)
{
    ShowPage(index);
    // entered() runs only when RefreshPage returns true, which includes the no-band case where
    // nothing reloaded. A failed query leaves the page shown without it.
    if (RefreshPage(index))
        page(index)->entered();
}

void TForm1::sbSongClick() { pageButtonClick(PageSongs); }
void TForm1::sbRepClick() { pageButtonClick(PageRep); }
void TForm1::sbListClick() { pageButtonClick(PageLists); }
void TForm1::sbProfileClick() { pageButtonClick(PageProfiles); }
void TForm1::sbSettingClick() { pageButtonClick(PageSettings); }

void TForm1::mnAboutClick()
{
    // exec() blocks until the dialog closes, and the same dialog is reused each time.
    m_about->exec();
}

bool TForm1::RefreshPage(int index)
{
    if (index < PageSongs || index > PageSettings)
        return false;
    // Every page but the catalogue's is scoped by a band.
    if (index != PageSongs && !m_context.hasBand())
        return true;
    return page(index)->refresh();
}

void TForm1::cb1Change()
{
    // The pages follow the context: each reloads its band lists, and the one
    // shown reloads its rows.
    selectBand();
    // The title is rebuilt at each change. ixBand stores cb1's position, which is -1 when the list
    // is empty.
    setWindowTitle(QStringLiteral("Quorvel ver.: %1 ").arg(QLatin1String(Version)) + cb1()->currentText());
    m_context.settings().writeInt(QStringLiteral("ixBand"), cb1()->currentIndex());
}

void TForm1::databaseReplaced()
{
    // The imported bands replace the old ones: the first one is shown everywhere.
    m_settingsPage->loadBandList(0);
    cb1Change();
    m_lists->selectFirstPlaylist();
    // Songs reloads only when it is the page shown; the other pages reload when brought up.
    if (isPageVisible(PageSongs))
        RefreshPage(PageSongs);
}
