// SPDX-License-Identifier: MIT
#pragma once

#include "app/ui/PageBase.h"

class DataGrid;
class Metronome;
class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;
class TDataset;

// The Playlists page: one dated playlist of the selected band.
class ListsPage : public PageBase
{
    Q_OBJECT
public:
    explicit ListsPage(AppContext &context, QWidget *parent = nullptr);

    bool refresh() override;
    void entered() override;
    void left() override;

    // Fills cb2 with the band's playlists (newest first), selects the stored
    // position (ixList, else the first) and makes it the current playlist.
    void loadPlaylistList();
    // After an import: the first playlist becomes the current one.
    void selectFirstPlaylist();
    void cb2Change();
    void sbtnWeb2Click();
    // The metronome sbM02 plays; until it is handed over the button stays up.
    void setMetronome(Metronome *metronome) { m_metronome = metronome; }
    void sbM02Click();
    void Dset2AfterScroll();

    TDataset *Dset2 = nullptr;
    DataGrid *DBGrid2 = nullptr;
    QGroupBox *GBx2 = nullptr;
    QComboBox *cb2 = nullptr;
    QLabel *Label3 = nullptr;
    QToolButton *btnLadd = nullptr;
    QToolButton *btnLmod = nullptr;
    QToolButton *btnLdel = nullptr;
    QToolButton *btnPrint = nullptr;
    QToolButton *btnExcel = nullptr;
    QToolButton *sbtnWeb2 = nullptr;
    QToolButton *sbM02 = nullptr;

private:
    Metronome *m_metronome = nullptr;
};
