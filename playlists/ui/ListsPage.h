// SPDX-License-Identifier: MIT
#pragma once

#include "widgets/PageBase.h"

#include <memory>

class DataGrid;
class LiveMode;
class Metronome;
class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;
class TDataset;
class TfrmList;
class TfrmName;

// The Playlists page: one dated playlist of the selected band, in the selected
// repertoire configuration, with its song count and running time.
class ListsPage : public PageBase
{
    Q_OBJECT
public:
    // Performance titles are managed through `names` in the playlist editor.
    ListsPage(AppContext &context, TfrmName &names, QWidget *parent = nullptr);
    ~ListsPage() override;

    bool refresh() override;
    void entered() override;
    void left() override;

    // Fills cb2 with the band's playlists (newest first), selects the stored
    // position (ixList, else the first) and makes it the current playlist.
    void loadPlaylistList();
    // After an import: the first playlist becomes the current one.
    void selectFirstPlaylist();
    // Makes cb2's playlist the current one and reloads the grid and the summary.
    void cb2Change();
    void sbtnWeb2Click();
    // The playlist as the grid shows it: printed (with a PDF beside), or as a workbook.
    void btnPrintClick();
    // The playlist's songs with lyrics and chords, as a PDF file the user names;
    // each song in the columns its lyrics ask for. The button's menu
    // (actSongbookTwoColumns) sets every song in two.
    void btnSongbookClick();
    void actSongbookTwoColumnsClick();
    void btnExcelClick();
    void btnLaddClick();
    void btnLmodClick();
    void btnLdelClick();

    // The playlist editor (one for the whole run).
    TfrmList *frmList() const { return m_frmList.get(); }
    // The metronome sbM02 plays; until it is handed over the button stays up.
    void setMetronome(Metronome *metronome) { m_metronome = metronome; }
    void sbM02Click();
    void Dset2AfterScroll();

    // Live mode: btnLive, the grid's row that plays, the status line lblLive.
    LiveMode &liveMode() { return *m_live; }

    TDataset *Dset2 = nullptr;
    DataGrid *DBGrid2 = nullptr;
    QGroupBox *GBx2 = nullptr;
    QComboBox *cb2 = nullptr;
    QLabel *Label3 = nullptr;
    QToolButton *btnLadd = nullptr;
    QToolButton *btnLmod = nullptr;
    QToolButton *btnLdel = nullptr;
    QToolButton *btnPrint = nullptr;
    QToolButton *btnSongbook = nullptr;
    QAction *actSongbookTwoColumns = nullptr;
    QToolButton *btnExcel = nullptr;
    QToolButton *sbtnWeb2 = nullptr;
    QToolButton *sbM02 = nullptr;
    QToolButton *btnLive = nullptr;
    QLabel *lblLive = nullptr;

protected:
    void loadBandLists() override { loadPlaylistList(); }

private:
    // Reloads cb2 and selects the playlist `programmeId` (else the first) without running cb2Change.
    void reloadPlaylistList(int programmeId);
    void setSummary();
    void writeSongbook(int columns);
    bool hasRows() const;

    // Not a child of the page: the main window finds its own controls by name,
    // and the editor's names (GroupBox1, cbSearch, …) would shadow them.
    std::unique_ptr<TfrmList> m_frmList;
    Metronome *m_metronome = nullptr;
    LiveMode *m_live = nullptr;
};
