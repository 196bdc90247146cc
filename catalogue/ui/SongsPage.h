// SPDX-License-Identifier: MIT
#pragma once

#include "widgets/PageBase.h"

class DataGrid;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class TDataset;
class TfrmSong;
class TfrmSongImport;

// The Songs page: the catalogue of every song with its artist, link and length.
class SongsPage : public PageBase
{
    Q_OBJECT
public:
    SongsPage(AppContext &context, TfrmSong &songDialog, QWidget *parent = nullptr);

    bool refresh() override;

protected:
    // The catalogue is every band's.
    bool showsBand() const override { return false; }

public:
    void entered() override;
    void left() override;

    void sbtnWebClick();
    void cbSfilterChange();
    // Search on Enter: by code, or by a part of the title.
    void edSSKeyUp(int key);
    void cbSearchChange();
    // Fills the artist filter box with every artist. The box gets them when
    // the user first reaches for it, so that a refresh (and the start-up)
    // does not grow with the catalogue.
    void loadArtists();
    void btnDAddClick();
    void btnDmodClick();
    void btnDDelClick();
    void btnAllDelClick();
    // File menu: songs in from a CSV or .xlsx file (with a preview), out as CSV.
    void importSongs();
    void exportSongs();

    TDataset *Dset0 = nullptr;
    DataGrid *DBGrid0 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QGroupBox *GroupBox6 = nullptr;
    QComboBox *cbSearch = nullptr;
    QLineEdit *edSS = nullptr;
    QComboBox *cbSfilter = nullptr;
    QToolButton *btnDAdd = nullptr;
    QToolButton *btnDmod = nullptr;
    QToolButton *btnDDel = nullptr;
    QToolButton *btnAllDel = nullptr;
    QToolButton *sbtnWeb = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    TfrmSongImport *frmSongImport = nullptr;

private:
    TfrmSong &m_songDialog;
    bool m_artistsLoaded = false;
};
