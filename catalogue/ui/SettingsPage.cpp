// SPDX-License-Identifier: MIT
#include "catalogue/ui/SettingsPage.h"

#include "context/AppContext.h"
#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "store/FieldLimits.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "widgets/PageWidgets.h"
#include "catalogue/ArtistOps.h"
#include "catalogue/BandOps.h"
#include "catalogue/KeyNotation.h"
#include "catalogue/ui/TfrmBandName.h"
#include "catalogue/ui/TfrmDevice.h"
#include "catalogue/ui/TfrmMember.h"
#include "catalogue/ui/TfrmName.h"
#include "store/TDataset.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>


SettingsPage::SettingsPage(AppContext &context, TfrmName &frmName, TCheckObj &check, QWidget *parent)
    : PageBase(context, QStringLiteral("tsSetting"), parent), m_frmName(frmName)
{
    using namespace PageWidgets;
    Dset4_A = new TDataset(context.db(), this);
    Dset4_A->setObjectName(QStringLiteral("Dset4_A"));

    GroupBox5 = group(this, "GroupBox5", QStringLiteral("Selected band:"));
    cb1 = dropDown(GroupBox5, "cb1");
    const EditButtons band = editButtons(GroupBox5, "btnBandAdd", "btnBandMod", "btnBandDel");
    btnBandAdd = band.add;
    btnBandMod = band.mod;
    btnBandDel = band.del;
    row(GroupBox5, {cb1, btnBandAdd, btnBandMod, btnBandDel});

    GroupBox1 = group(this, "GroupBox1", QStringLiteral("Members and devices"));
    GroupBox11 = group(GroupBox1, "GroupBox11", QStringLiteral("Selected member:"));
    cbMembers = dropDown(GroupBox11, "cbMembers");
    const EditButtons member = editButtons(GroupBox11, "btnTagAdd", "btnTagMod", "btnTagDelete");
    btnTagAdd = member.add;
    btnTagMod = member.mod;
    btnTagDelete = member.del;
    row(GroupBox11, {cbMembers, btnTagAdd, btnTagMod, btnTagDelete});

    GroupBox8 = group(GroupBox1, "GroupBox8", QStringLiteral("Devices:"));
    const EditButtons device = editButtons(GroupBox8, "btnDeviceAdd", "btnDeviceMod", "btnDeviceDel");
    btnDeviceAdd = device.add;
    btnDeviceMod = device.mod;
    btnDeviceDel = device.del;
    cbDevices = dropDown(GroupBox8, "cbDevices");
    // Six characters set the least width of the devices box.
    cbDevices->setMinimumContentsLength(6);
    auto *deviceRow = row(GroupBox8, {cbDevices, btnDeviceAdd, btnDeviceMod, btnDeviceDel});
    // The box gets no stretch and a stretch follows the buttons, so box and buttons stay together
    // at the left.
    deviceRow->setStretch(0, 0);
    deviceRow->addStretch(1);

    DBGrid4_A = new DataGrid(texts(), QStringLiteral("DBGrid4_A"), GroupBox1);
    DBGrid4_A->setDataset(Dset4_A);
    DBGrid4_A->setColumns(DeviceOps::gridColumns());
    auto *membersBox = new QVBoxLayout(GroupBox1);
    membersBox->addWidget(GroupBox11);
    membersBox->addWidget(GroupBox8);
    membersBox->addWidget(DBGrid4_A, 1);

    GroupBox7 = group(this, "GroupBox7", QStringLiteral("Settings:"));
    btnSmetronome = button(GroupBox7, "btnSmetronome", QStringLiteral("\u266A"));
    btnImp = button(GroupBox7, "btnImp", QStringLiteral("\u2B07"));
    btnExp = button(GroupBox7, "btnExp", QStringLiteral("\u2B06"));
    GroupBox10 = group(GroupBox7, "GroupBox10", QStringLiteral("Key translations:"));
    // Both radio buttons share GroupBox10, so only one of them can be checked at a time.
    rbKeynoteEn = new QRadioButton(QStringLiteral("English key notation"), GroupBox10);
    rbKeynoteEn->setObjectName(QStringLiteral("rbKeynoteEn"));
    rbKeyNoteGer = new QRadioButton(QStringLiteral("German key notation"), GroupBox10);
    rbKeyNoteGer->setObjectName(QStringLiteral("rbKeyNoteGer"));
    auto *keyBox = new QVBoxLayout(GroupBox10);
    keyBox->addWidget(rbKeynoteEn);
    keyBox->addWidget(rbKeyNoteGer);
    auto *settingsBox = new QGridLayout(GroupBox7);
    settingsBox->addWidget(btnSmetronome, 0, 0);
    settingsBox->addWidget(btnImp, 0, 1);
    settingsBox->addWidget(btnExp, 0, 2);
    // The notation group spans all four columns of row 1; only column 3, which has no button,
    // stretches, so the three buttons keep their size.
    settingsBox->addWidget(GroupBox10, 1, 0, 1, 4);
    settingsBox->setColumnStretch(3, 1);

    auto *layout = new QGridLayout(this);
    layout->addWidget(GroupBox5, 0, 0);
    layout->addWidget(GroupBox7, 1, 0);
    // The members group takes three rows of column 1; row 2 stretches so the band and settings
    // groups stay at the top, and column 1 gets the spare width.
    layout->addWidget(GroupBox1, 0, 1, 3, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 2);

    // Created once, reused for every use.
    m_frmBandName = new TfrmBandName(texts(), context.db(), this);
    // The members and devices dialogs share the required-field checker given to the page.
    m_frmMember = new TfrmMember(texts(), context.db(), check, this);
    m_frmDevice = new TfrmDevice(texts(), context.db(), check, this);

    // currentIndexChanged fires on changes made by code as well as by the user, so loadBandList
    // blocks it while it sets the index.
    connect(cb1, &QComboBox::currentIndexChanged, this, &SettingsPage::bandSelected);
    connect(btnBandAdd, &QToolButton::clicked, this, &SettingsPage::btnBandAddClick);
    connect(btnBandMod, &QToolButton::clicked, this, &SettingsPage::btnBandModClick);
    connect(btnBandDel, &QToolButton::clicked, this, &SettingsPage::btnBandDelClick);
    // The member box reacts to every index change too, not only to a user's choice.
    connect(cbMembers, &QComboBox::currentIndexChanged, this, &SettingsPage::cbMembersChange);
    connect(btnTagAdd, &QToolButton::clicked, this, &SettingsPage::btnTagAddClick);
    connect(btnTagMod, &QToolButton::clicked, this, &SettingsPage::btnTagModClick);
    connect(btnTagDelete, &QToolButton::clicked, this, &SettingsPage::btnTagDeleteClick);
    connect(btnDeviceAdd, &QToolButton::clicked, this, &SettingsPage::btnDeviceAddClick);
    connect(btnDeviceMod, &QToolButton::clicked, this, &SettingsPage::btnDeviceModClick);
    connect(btnDeviceDel, &QToolButton::clicked, this, &SettingsPage::btnDeviceDelClick);
    // The three settings buttons only emit the page's signals; the work is left to whatever is
    // connected to them.
    connect(btnExp, &QToolButton::clicked, this, &SettingsPage::exportRequested);
    connect(btnImp, &QToolButton::clicked, this, &SettingsPage::importRequested);
    connect(btnSmetronome, &QToolButton::clicked, this, &SettingsPage::metronomeSetupRequested);
    emptiedWithoutBand({Dset4_A, cbMembers, cbDevices});
    // Adding on this page adds a band; Enter and Delete leave the members grid alone.
    setEditControls({btnBandAdd, nullptr, nullptr, nullptr, nullptr});
    // A button that becomes selected runs its handler, by a click or at start;
    // clicking the selected one again changes nothing.
    connect(rbKeynoteEn, &QRadioButton::toggled, this, [this](bool on) {
        // Checking one button unchecks the other, whose toggled(false) is ignored here.
        if (on)
            rbKeynoteEnClick();
    });
    connect(rbKeyNoteGer, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbKeyNoteGerClick();
    });
}

bool SettingsPage::loadBandList(int position)
{
    ComboList::fill(cb1, BandOps::list(context().db()));
    // The blocker covers the index set below, until the function returns.
    const QSignalBlocker block(cb1);
    // A position out of range falls back to the first band, or -1 for an empty list, and false is
    // returned: position 5 with three bands selects index 0.
    const bool valid = position >= 0 && position < cb1->count();
    cb1->setCurrentIndex(valid ? position : (cb1->count() > 0 ? 0 : -1));
    return valid;
}

BandId SettingsPage::selectedBandId() const
{
    return BandId::fromVariant(ComboList::selectedId(cb1));
}

bool SettingsPage::refresh()
{
    return loadMembers(-1);
}

void SettingsPage::applyStoredKeyNotation()
{
    // Both buttons start unselected, so the stored one always runs its handler once.
    if (KeyNotation::stored(context().settings()) == KeyNotation::German)
        rbKeyNoteGer->setChecked(true);
    else
        rbKeynoteEn->setChecked(true);
}

void SettingsPage::setExchangeEnabled(bool enabled)
{
    // Export and import are enabled or disabled together.
    btnExp->setEnabled(enabled);
    btnImp->setEnabled(enabled);
}

void SettingsPage::applyKeyNotation(int notation)
{
    // The choice is stored before it is applied, so it stays stored even if applying fails.
    context().settings().writeInt(QStringLiteral("ixRbKeynote"), notation);
    // The key table is refilled in one transaction: a failure leaves it as it was.
    if (const Result applied = KeyNotation::apply(context().db(), KeyNotation::Notation(notation)); !applied.ok())
        showEngineError(applied.error);
}

void SettingsPage::rbKeynoteEnClick()
{
    applyKeyNotation(KeyNotation::English);
}

void SettingsPage::rbKeyNoteGerClick()
{
    applyKeyNotation(KeyNotation::German);
}

void SettingsPage::bandsReloaded(int position)
{
    loadBandList(position);
    // Since the index was set under the blocker, bandSelected does not run for it; bandsChanged
    // carries the new index to the listeners.
    emit bandsChanged(cb1->currentIndex());
}

// --- bands -----------------------------------------------------------------

void SettingsPage::btnBandAddClick()
{
    // Cancelling leaves the bands as they were.
    if (m_frmBandName->execFor(texts().Text("hntAddBand"), FieldLimits::BandName) != QDialog::Accepted)
        return;
    int id = -1;
    // The name goes with the "titleBreak" and "basecfg" texts; the new band's id is written into
    // id.
    const Result r = BandOps::add(context().db(), m_frmBandName->name(),
                                           {texts().Text("titleBreak"), texts().Text("basecfg")}, &id);
    // Refused means the name exists; nothing is reloaded.
    if (r.outcome == Result::Refused) {
        Messages::warning(this, texts(), texts().Text("mwBandNameExist"));
        return;
    }
    if (!r.ok()) {
        showEngineError(r.error);
        return;
    }
    const TDBList bands = BandOps::list(context().db());
    int position = 0;
    // The new band's place is found by comparing ids as text: if it is third in the list, position
    // is 2; if it is missing, position equals the list size and loadBandList falls back to the
    // first band.
    while (position < bands.size() && bands.at(position).id.toString() != QString::number(id))
        ++position;
    bandsReloaded(position);
}

void SettingsPage::btnBandModClick()
{
    // The same position is selected again after the reload.
    const int position = cb1->currentIndex();
    if (position < 0)
        return;
    const BandId id = selectedBandId();
    // The shared name dialog starts from the current name and gets the band's id.
    if (m_frmName.execFor(texts().Text("hntModBand"), cb1->currentText(), FieldLimits::BandRename, NameLookup::BandName, id)
        != QDialog::Accepted)
        return;
    // The new name is read from the dialog's edit box after it closes.
    const Result r = BandOps::rename(context().db(), id, m_frmName.edName->text());
    if (r.outcome == Result::Refused) {
        Messages::warning(this, texts(), texts().Text("mwBandNameExist"));
        return;
    }
    if (!r.ok()) {
        showEngineError(r.error);
        return;
    }
    bandsReloaded(position);
}

void SettingsPage::btnBandDelClick()
{
    // With no band selected there is nothing to delete.
    if (cb1->currentIndex() < 0)
        return;
    // The confirmation names the band shown in cb1.
    if (!Messages::confirmFor(this, texts(), "delBandConfirm", cb1->currentText()))
        return;
    const Result r = BandOps::remove(context().db(), selectedBandId());
    // After a failed removal the list is not reloaded.
    if (!r.ok()) {
        showEngineError(r.error);
        return;
    }
    // The first band, or none: the window empties every band's view then.
    bandsReloaded(0);
}
