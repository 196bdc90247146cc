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
    explicit SettingsPage(AppContext &context, QWidget *parent = nullptr);

    bool refresh() override;

    // Fills cb1 with every band and selects the band at `position`; when that is
    // no band, the first one. False when the position had to be replaced.
    bool loadBandList(int position);
    // Id of the band selected in cb1; empty when none.
    QString selectedBandId() const;

    // Selects the stored key notation (ixRbKeynote), which refills the key table.
    void applyStoredKeyNotation();
    // The export and import buttons are off while an exchange runs.
    void setExchangeEnabled(bool enabled);
    void rbKeynoteEnClick();
    void rbKeyNoteGerClick();

private:
    // Stores the notation (0 English, 1 German) and refills the key table.
    void applyKeyNotation(int notation);

signals:
    // The user chose another band in cb1.
    void bandSelected();
    // The export and import buttons.
    void exportRequested();
    void importRequested();

public:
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
