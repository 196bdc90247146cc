// SPDX-License-Identifier: MIT
#pragma once

#include "app/ui/PageBase.h"

class DataGrid;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QToolButton;
class TDataset;

// The Settings page: bands, members and their devices, key notation, data exchange.
class SettingsPage : public PageBase
{
    Q_OBJECT
public:
    explicit SettingsPage(TForm1 &form, QWidget *parent = nullptr);

    bool refresh() override;

    void rbKeynoteEnClick();
    void rbKeyNoteGerClick();

    TDataset *Dset4_A = nullptr;
    DataGrid *DBGrid4_A = nullptr;
    QGroupBox *GroupBox5 = nullptr;
    QGroupBox *GroupBox11 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QGroupBox *GroupBox7 = nullptr;
    QGroupBox *GroupBox8 = nullptr;
    QGroupBox *GroupBox10 = nullptr;
    QComboBox *cb1 = nullptr;
    QComboBox *cbMembers = nullptr;
    QToolButton *btnBandAdd = nullptr;
    QToolButton *btnBandMod = nullptr;
    QToolButton *btnBandDel = nullptr;
    QToolButton *btnTagAdd = nullptr;
    QToolButton *btnTagMod = nullptr;
    QToolButton *btnTagDelete = nullptr;
    QToolButton *btnDeviceAdd = nullptr;
    QToolButton *btnDeviceMod = nullptr;
    QToolButton *btnDeviceDel = nullptr;
    QToolButton *btnSmetronome = nullptr;
    QToolButton *btnImp = nullptr;
    QToolButton *btnExp = nullptr;
    QRadioButton *rbKeynoteEn = nullptr;
    QRadioButton *rbKeyNoteGer = nullptr;
};
