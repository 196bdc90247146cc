// SPDX-License-Identifier: MIT
#pragma once

#include "widgets/PageBase.h"

class DataGrid;
class QComboBox;
class QGroupBox;
class QToolButton;
class TDataset;
class TfrmProfil;

// The Profiles page: named subsets of the band's repertoire.
class ProfilesPage : public PageBase
{
    Q_OBJECT
public:
    explicit ProfilesPage(AppContext &context, QWidget *parent = nullptr);

    bool refresh() override;
    void entered() override;
    // Fills cbProfil with the band's profiles and shows the first.
    void loadProfileList();

    // Shows the profile selected in cbProfil.
    void cbProfilChange();
    void btnPaddClick();
    void btnPmodClick();
    void btnPdelClick();

    TfrmProfil *frmProfil = nullptr;
    TDataset *Dset6 = nullptr;
    DataGrid *DBGrid6 = nullptr;
    QGroupBox *GroupBox12 = nullptr;
    // The shown profile as a workbook.
    void btnPExcelClick();

    QComboBox *cbProfil = nullptr;
    QToolButton *btnPadd = nullptr;
    QToolButton *btnPmod = nullptr;
    QToolButton *btnPdel = nullptr;
    QToolButton *btnPExcel = nullptr;


protected:
    void loadBandLists() override { loadProfileList(); }

private:
    // Reopens Dset6 for the current band and the shown profile.
    bool openProfile();
    void focusGrid();

    QString m_profileId = QStringLiteral("-1");
};
