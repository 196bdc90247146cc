// SPDX-License-Identifier: MIT
#pragma once

#include "app/ui/PageBase.h"

class DataGrid;
class QComboBox;
class QGroupBox;
class QToolButton;
class TDataset;

// The Profiles page: named subsets of the band's repertoire.
class ProfilesPage : public PageBase
{
    Q_OBJECT
public:
    explicit ProfilesPage(AppContext &context, QWidget *parent = nullptr);

    bool refresh() override;
    void entered() override;
    // Fills cbProfil with the band's profiles and selects the first.
    void loadProfileList();

    TDataset *Dset6 = nullptr;
    DataGrid *DBGrid6 = nullptr;
    QGroupBox *GroupBox12 = nullptr;
    QComboBox *cbProfil = nullptr;
    QToolButton *btnPadd = nullptr;
    QToolButton *btnPmod = nullptr;
    QToolButton *btnPdel = nullptr;
    QToolButton *btnPExcel = nullptr;
};
