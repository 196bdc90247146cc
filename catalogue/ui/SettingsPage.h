// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "widgets/PageBase.h"

class DataGrid;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QToolButton;
class TCheckObj;
class TDataset;
class TfrmBandName;
class TfrmDevice;
class TfrmMember;
class TfrmName;

// The Settings page: bands, members and their devices, key notation, data exchange.
class SettingsPage : public PageBase
{
    Q_OBJECT
public:
    // `frmName` renames bands; `check` is the window's required-field checker.
    SettingsPage(AppContext &context, TfrmName &frmName, TCheckObj &check, QWidget *parent = nullptr);

    bool refresh() override;

    // Fills cb1 with every band and selects the band at `position`; when that is
    // no band, the first one. False when the position had to be replaced.
    bool loadBandList(int position);
    // Id of the band selected in cb1; empty when none.
    BandId selectedBandId() const;

    // Selects the stored key notation (ixRbKeynote), which refills the key table.
    void applyStoredKeyNotation();
    // The export and import buttons are off while an exchange runs.
    void setExchangeEnabled(bool enabled);
    void rbKeynoteEnClick();
    void rbKeyNoteGerClick();

    // Bands.
    void btnBandAddClick();
    void btnBandModClick();
    void btnBandDelClick();
    // Members.
    void btnTagAddClick();
    void btnTagModClick();
    void btnTagDeleteClick();
    // Loads the members-and-devices grid and the device list for the chosen
    // member, or for the whole band with "*".
    void cbMembersChange();
    // Devices of the chosen member.
    void btnDeviceAddClick();
    void btnDeviceModClick();
    void btnDeviceDelClick();

    TfrmBandName *frmBandName() const { return m_frmBandName; }
    TfrmMember *frmMember() const { return m_frmMember; }
    TfrmDevice *frmDevice() const { return m_frmDevice; }
private:
    // Stores the notation (0 English, 1 German) and refills the key table.
    void applyKeyNotation(int notation);

signals:
    // The user chose another band in cb1.
    void bandSelected();
    // A band was added, renamed or deleted: cb1 has been reloaded and stands on
    // `position` (-1 when no band is left); the window runs its band change.
    void bandsChanged(int position);
    // The export and import buttons.
    void exportRequested();
    void importRequested();
    // The metronome setup button.
    void metronomeSetupRequested();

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
    QComboBox *cbDevices = nullptr;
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

private:
    // Reloads cb1, selects `position` and has the window follow.
    void bandsReloaded(int position);
    // Fills cbMembers, selects the member `memberId` ("*" when -1 or gone) and loads the grid.
    bool loadMembers(int memberId);
    bool loadDevices();
    // Id of the member chosen in cbMembers; -1 for "*" or none.
    int selectedMemberId() const;

    TfrmName &m_frmName;
    TfrmBandName *m_frmBandName = nullptr;
    TfrmMember *m_frmMember = nullptr;
    TfrmDevice *m_frmDevice = nullptr;
};
