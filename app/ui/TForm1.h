// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "context/AppContext.h"
#include "base/Version.h"

class QAction;
class QComboBox;
class QTabWidget;
class QToolButton;
class TCheckObj;
class TfrmAbout;
class ExchangeController;
class CloudExchange;
class TfrmSong;
class TfrmName;
class PageBase;
class SongsPage;
class RepertoirePage;
class ListsPage;
class Metronome;
class TfrmMetro;
class ProfilesPage;
class SettingsPage;
class StageMenu;

// The main window: five pages of which one is shown, a tool bar with a button
// per page, a menu, and the band selection that scopes every page. It owns the
// context of the run (database, settings, log, current band) and every dialog
// (created once, reused), and hands the context to its pages.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    enum Page { PageSongs = 0, PageRep = 1, PageLists = 2, PageProfiles = 3, PageSettings = 4 };
    static constexpr const char *Version = Quorvel::Version;

    // The data folder holds the settings, the database, the log and Savings/.
    explicit TForm1(const QString &dataFolder, QWidget *parent = nullptr);
    ~TForm1() override;

    // Start-up: fails with the engine's message when the database cannot be opened.
    Result FormCreate();
    // First show: last page, band change, language, captions.
    void FormShow();

    AppContext &context() { return m_context; }
    TDBMaint &db() { return m_context.db(); }
    TCheckObj &checkObj() { return *m_checkObj; }

    // --- frame ------------------------------------------------------------
    void ShowPage(int index);
    // False when the page's query failed (the engine's message has been shown).
    bool RefreshPage(int index);
    // The band change: the context takes the band of cb1, the pages follow.
    void cb1Change();
    // Fills cb1 from the Bands table and selects the stored position (ixBand).
    void LoadBandList();
    bool isPageVisible(int index) const;
    int currentPage() const;

    void sbSongClick();
    void sbRepClick();
    void sbListClick();
    void sbProfileClick();
    void sbSettingClick();
    void mnAboutClick();

    QTabWidget *pages() const { return m_pages; }
    SongsPage *songsPage() const { return m_songs; }
    RepertoirePage *repertoirePage() const { return m_rep; }
    ListsPage *listsPage() const { return m_lists; }
    ProfilesPage *profilesPage() const { return m_profiles; }
    SettingsPage *settingsPage() const { return m_settingsPage; }
    QComboBox *cb1() const;
    TfrmAbout *frmAbout() const { return m_about; }
    TfrmSong *frmSong() const { return m_frmSong; }
    TfrmName *frmName() const { return m_frmName; }
    ExchangeController *exchange() const { return m_exchange; }
    Metronome &metronome() { return *m_metronome; }
    TfrmMetro *frmMetro() const { return m_frmMetro; }
    // The Stage menu: the members' view served from here, how members join.
    StageMenu *stageMenu() const { return m_stage; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void buildToolBar();
    QToolButton *pageButton(const char *name, int page, const QString &glyph);
    QAction *viewAction(const char *name, int page);
    void pageButtonClick(int page);
    PageBase *page(int index) const;
    // The band of cb1 with the configuration it starts with; the pages follow.
    void selectBand();
    // An import replaced the database: the first band, everything reloaded.
    void databaseReplaced();
    // The window's place and the grids' column widths, for the next run.
    void saveLayout();

    AppContext m_context;
    std::unique_ptr<TCheckObj> m_checkObj;
    std::unique_ptr<Metronome> m_metronome;

    QTabWidget *m_pages = nullptr;
    QToolButton *m_pageButtons[5] = {};
    SongsPage *m_songs = nullptr;
    RepertoirePage *m_rep = nullptr;
    ListsPage *m_lists = nullptr;
    ProfilesPage *m_profiles = nullptr;
    SettingsPage *m_settingsPage = nullptr;
    TfrmAbout *m_about = nullptr;
    ExchangeController *m_exchange = nullptr;
    CloudExchange *m_cloud = nullptr;
    TfrmSong *m_frmSong = nullptr;
    TfrmName *m_frmName = nullptr;
    TfrmMetro *m_frmMetro = nullptr;
    StageMenu *m_stage = nullptr;
    int m_shownPage = -1;
};
