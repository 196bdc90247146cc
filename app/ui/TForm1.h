// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "app/Version.h"
#include "exchange/ui/ExchangeHost.h"
#include "store/TDBMaint.h"

class QAction;
class QComboBox;
class QTabWidget;
class QToolButton;
class Settings;
class TNaplo;
class TCheckObj;
class TfrmAbout;
class ExchangeController;
class TfrmSong;
class TfrmName;
class SongsPage;
class RepertoirePage;
class ListsPage;
class ProfilesPage;
class SettingsPage;

// The main window: five pages of which one is shown, a tool bar with a button
// per page, a menu, and the band selection that scopes every page. It owns the
// long-lived objects of a run and every dialog (created once, reused).
class TForm1 : public QMainWindow, public ExchangeHost
{
    Q_OBJECT
public:
    enum Page { PageSongs = 0, PageRep = 1, PageLists = 2, PageProfiles = 3, PageSettings = 4 };
    static constexpr const char *Version = Quorvel::Version;

    // The data folder holds the settings, the database, the log and Savings/.
    explicit TForm1(const QString &dataFolder, QWidget *parent = nullptr);
    ~TForm1() override;

    // Start-up: false when the database cannot be opened (LastError of db()).
    bool FormCreate();
    // First show: last page, band change, language, captions.
    void FormShow();

    // --- shared state of a run --------------------------------------------
    TDBMaint &db() override { return m_db; }
    Settings &settings() override { return *m_settings; }
    TNaplo &log() override { return *m_log; }
    TCheckObj &checkObj() { return *m_checkObj; }
    QString dataFolder() const { return m_dataFolder; }

    QString CurrentBandId;
    QString CurrentRepcfgId = QStringLiteral("0");
    QString LanguageCode;
    int CurrentProgrammeId = -1;
    int ServerCounter = 0;

    // --- frame ------------------------------------------------------------
    void ShowPage(int index);
    // False when the page's query failed (the engine's message has been shown).
    bool RefreshPage(int index);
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

    // ExchangeHost
    QWidget *exchangeWindow() override { return this; }
    bool hasSelectedBand() override;
    void bandChange() override { cb1Change(); }
    void reloadBandsSelectFirst() override;

    // Shows a failure of a page query the way unexpected engine errors are shown.
    void showEngineError(const QString &message);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void buildToolBar();
    QToolButton *pageButton(const char *name, int page, const QString &glyph);
    QAction *viewAction(const char *name, int page, const QKeySequence &key);
    void pageButtonClick(int page);
    void leavePage(int page);

    QString m_dataFolder;
    TDBMaint m_db;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<TNaplo> m_log;
    std::unique_ptr<TCheckObj> m_checkObj;

    QTabWidget *m_pages = nullptr;
    QToolButton *m_pageButtons[5] = {};
    SongsPage *m_songs = nullptr;
    RepertoirePage *m_rep = nullptr;
    ListsPage *m_lists = nullptr;
    ProfilesPage *m_profiles = nullptr;
    SettingsPage *m_settingsPage = nullptr;
    TfrmAbout *m_about = nullptr;
    ExchangeController *m_exchange = nullptr;
    TfrmSong *m_frmSong = nullptr;
    TfrmName *m_frmName = nullptr;
    int m_shownPage = -1;
};
