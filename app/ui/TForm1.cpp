// SPDX-License-Identifier: MIT
#include "app/ui/TForm1.h"

#include "app/ui/ComboList.h"
#include "app/ui/Messages.h"
#include "app/Settings.h"
#include "app/TNaplo.h"
#include "app/ui/TfrmAbout.h"
#include "app/ui/Captions.h"
#include "app/texts/Texts.h"
#include "catalogue/ui/ProfilesPage.h"
#include "catalogue/ui/RepertoirePage.h"
#include "catalogue/ui/SettingsPage.h"
#include "catalogue/ui/SongsPage.h"
#include "exchange/ui/ExchangeController.h"
#include "catalogue/ui/TfrmName.h"
#include "catalogue/ui/TfrmSong.h"
#include "playlists/ui/ListsPage.h"
#include "store/Database.h"
#include "store/ui/TCheckObj.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

TForm1::TForm1(const QString &dataFolder, QWidget *parent)
    : QMainWindow(parent)
    , m_dataFolder(dataFolder)
    , m_settings(std::make_unique<Settings>(dataFolder + QStringLiteral("/quorvel.ini")))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quorvel ver.:1.3"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_songs = new SongsPage(*this);
    m_rep = new RepertoirePage(*this);
    m_lists = new ListsPage(*this);
    m_profiles = new ProfilesPage(*this);
    m_settingsPage = new SettingsPage(*this);
    m_pages->addTab(m_songs, QStringLiteral("Songs"));
    m_pages->addTab(m_rep, QStringLiteral("Repertoire"));
    m_pages->addTab(m_lists, QStringLiteral("Playlists"));
    m_pages->addTab(m_profiles, QStringLiteral("Profiles"));
    m_pages->addTab(m_settingsPage, QStringLiteral("Settings"));
    m_pages->setCurrentIndex(PageSettings);
    setCentralWidget(m_pages);

    buildMenu();
    buildToolBar();

    // Every dialog lives for the whole run and is reused.
    m_about = new TfrmAbout(this);
    m_frmSong = new TfrmSong(*this);
    m_frmName = new TfrmName(*this);
    m_exchange = new ExchangeController(*this, this);
    connect(m_settingsPage->btnExp, &QToolButton::clicked, m_exchange, &ExchangeController::btnExpClick);
    connect(m_settingsPage->btnImp, &QToolButton::clicked, m_exchange, &ExchangeController::btnImpClick);
}

TForm1::~TForm1() = default;

QComboBox *TForm1::cb1() const
{
    return m_settingsPage->cb1;
}

QAction *TForm1::viewAction(const char *name, int page, const QKeySequence &key)
{
    auto *a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    connect(a, &QAction::triggered, this, [this, page] { pageButtonClick(page); });
    return a;
}

void TForm1::buildMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnFile"));
    auto *exit = new QAction(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("Kilps1"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    file->addAction(exit);

    QMenu *view = menuBar()->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("mnView"));
    view->addAction(viewAction("mnSongs", PageSongs, Qt::Key_F1));
    view->addAction(viewAction("mnRep", PageRep, Qt::Key_F2));
    view->addAction(viewAction("mnLists", PageLists, Qt::Key_F3));
    view->addAction(viewAction("mProfiles", PageProfiles, Qt::Key_F4));
    view->addAction(viewAction("mSettings", PageSettings, Qt::Key_F5));
    for (QAction *a : view->actions())
        a->setText(m_pages->tabText(view->actions().indexOf(a)));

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

bool TForm1::FormCreate()
{
    if (!Database::openOrCreate(m_db, m_dataFolder + QLatin1Char('/') + QLatin1String(Database::FileName)))
        return false;
    QDir(m_dataFolder).mkdir(QStringLiteral("Savings"));
    // Fetched before the language is chosen, so from the Hungarian table.
    m_checkObj = std::make_unique<TCheckObj>(Texts::TextByIndex(168));
    LoadBandList();
    setWindowState(windowState() | Qt::WindowMaximized);
    // The metronome's twelve click-track templates are loaded here once the metronome exists.
    m_log = std::make_unique<TNaplo>();
    m_log->FileName = m_dataFolder + QStringLiteral("/quorvel_log.txt");
    m_log->Enabled = true;
    m_log->AddLine(QStringLiteral("Program start"));
    // The web-service client takes its description address (wsdl) here once it exists.
    ServerCounter = m_settings->readInt(QStringLiteral("counter"), 0);
    m_lists->Label3->clear();
    m_db.ExecSql(QStringLiteral("delete from programName where id not in (select progName_id from programme)"));
    CurrentRepcfgId = QStringLiteral("0");
    // Both notation buttons start unselected, so the chosen one always runs its handler once.
    if (m_settings->readInt(QStringLiteral("ixRbKeynote"), 1) != 0) {
        m_settingsPage->rbKeyNoteGer->setChecked(true);
        m_settingsPage->rbKeyNoteGerClick();
    } else {
        m_settingsPage->rbKeynoteEn->setChecked(true);
        m_settingsPage->rbKeynoteEnClick();
    }
    return true;
}

void TForm1::LoadBandList()
{
    QComboBox *bands = cb1();
    const QSignalBlocker block(bands);
    ComboList::fill(bands, m_db.SelectList(QString(), QStringLiteral("select id, name from Bands"),
                                           QStringLiteral("ID"), QStringLiteral("NAME")));
    const int ix = m_settings->readInt(QStringLiteral("ixBand"), 0);
    if (ix >= 0 && ix < bands->count())
        bands->setCurrentIndex(ix);
    else
        bands->setCurrentIndex(-1);
    if (bands->currentIndex() < 0 && bands->count() > 0) {
        bands->setCurrentIndex(0);
        m_settings->writeInt(QStringLiteral("ixBand"), 0);
    }
    CurrentBandId = ComboList::selectedId(bands);
}

void TForm1::FormShow()
{
    const int last = m_settings->readInt(QStringLiteral("lastPageIndex"), 0);
    if (last >= PageSongs && last <= PageSettings)
        pageButtonClick(last);
    if (cb1()->currentIndex() >= 0)
        cb1Change();
    RefreshPage(PageLists);
    const bool hungarian = Texts::SystemLanguageAbbrev() == QLatin1String("HUN");
    LanguageCode = hungarian ? QStringLiteral("hu") : QStringLiteral("en");
    Texts::SetLanguage(hungarian ? Texts::Hungarian : Texts::English);
    ApplyCaptions(this);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The metronome's MIDI device is closed here once the metronome exists.
    if (m_log)
        m_log->AddLine(QStringLiteral("Program close"));
    QMainWindow::closeEvent(event);
}

bool TForm1::isPageVisible(int index) const
{
    return m_pages->tabBar()->isTabVisible(index);
}

int TForm1::currentPage() const
{
    return m_pages->currentIndex();
}

void TForm1::ShowPage(int index)
{
    if (index < PageSongs || index > PageSettings)
        return;
    if (m_shownPage >= 0 && m_shownPage != index)
        leavePage(m_shownPage);
    m_pages->tabBar()->setTabVisible(index, true);
    m_pages->setCurrentIndex(index);
    for (int i = 0; i < m_pages->count(); ++i) {
        if (i != index)
            m_pages->tabBar()->setTabVisible(i, false);
    }
    m_shownPage = index;
    m_settings->writeInt(QStringLiteral("lastPageIndex"), index);
}

void TForm1::leavePage(int page)
{
    if (auto *p = qobject_cast<PageBase *>(m_pages->widget(page)))
        p->left();
}

void TForm1::pageButtonClick(int page)
{
    ShowPage(page);
    if (!RefreshPage(page))
        return;
    if (auto *p = qobject_cast<PageBase *>(m_pages->widget(page)))
        p->entered();
}

void TForm1::sbSongClick() { pageButtonClick(PageSongs); }
void TForm1::sbRepClick() { pageButtonClick(PageRep); }
void TForm1::sbListClick() { pageButtonClick(PageLists); }
void TForm1::sbProfileClick() { pageButtonClick(PageProfiles); }
void TForm1::sbSettingClick() { pageButtonClick(PageSettings); }

void TForm1::mnAboutClick()
{
    m_about->exec();
}

bool TForm1::RefreshPage(int index)
{
    if (index == PageSongs && !m_songs->refresh())
        return false;
    if (cb1()->currentIndex() < 0)
        return true;
    CurrentBandId = ComboList::selectedId(cb1());
    switch (index) {
    case PageRep: return m_rep->refresh();
    case PageLists: return m_lists->refresh();
    case PageProfiles: return m_profiles->refresh();
    case PageSettings: return m_settingsPage->refresh();
    default: return true;
    }
}

void TForm1::cb1Change()
{
    QComboBox *bands = cb1();
    // The band list may change on any page (a restore), so take the band first.
    CurrentBandId = ComboList::selectedId(bands);
    for (int page : {PageRep, PageLists, PageProfiles, PageSettings}) {
        if (m_pageButtons[page]->isEnabled() && isPageVisible(page))
            RefreshPage(page);
    }
    setWindowTitle(QStringLiteral("Quorvel ver.: %1 ").arg(QLatin1String(Version)) + bands->currentText());

    if (!CurrentBandId.isEmpty())
        m_lists->loadPlaylistList();
    QComboBox *lists = m_lists->cb2;
    {
        const QSignalBlocker block(lists);
        const int ix = m_settings->readInt(QStringLiteral("ixList"), 0);
        lists->setCurrentIndex(ix >= 0 && ix < lists->count() ? ix : (lists->count() > 0 ? 0 : -1));
    }
    CurrentProgrammeId = lists->count() > 0 ? ComboList::selectedId(lists).toInt() : -1;
    if (isPageVisible(PageLists))
        m_lists->cb2Change();

    m_profiles->loadProfileList();

    m_settings->writeInt(QStringLiteral("ixBand"), bands->currentIndex());

    const QString baseCfg = m_db.FirstRowText(
        QStringLiteral("select id from repcfg where band_id=? and type=0"), {CurrentBandId});
    CurrentRepcfgId = m_settings->readString(QStringLiteral("Repcfg_") + CurrentBandId, baseCfg);
}

bool TForm1::hasSelectedBand()
{
    return cb1()->currentIndex() >= 0;
}

void TForm1::reloadBandsSelectFirst()
{
    QComboBox *bands = cb1();
    {
        const QSignalBlocker block(bands);
        ComboList::fill(bands, m_db.SelectList(QString(), QStringLiteral("select id, name from Bands"),
                                               QStringLiteral("ID"), QStringLiteral("NAME")));
        bands->setCurrentIndex(bands->count() > 0 ? 0 : -1);
    }
    // The imported bands replace the old ones: show the new first band everywhere,
    // not only in the list.
    cb1Change();
    QComboBox *lists = m_lists->cb2;
    {
        const QSignalBlocker block(lists);
        lists->setCurrentIndex(lists->count() > 0 ? 0 : -1);
    }
    CurrentProgrammeId = lists->count() > 0 ? ComboList::selectedId(lists).toInt() : -1;
    if (isPageVisible(PageSongs))
        RefreshPage(PageSongs);
}

void TForm1::showEngineError(const QString &message)
{
    Messages::error(this, message);
}
