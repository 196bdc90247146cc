// SPDX-License-Identifier: MIT
// The Settings page's members and their devices.
#include "catalogue/ui/SettingsPage.h"

#include "context/AppContext.h"
#include "base/texts/Texts.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "catalogue/DeviceOps.h"
#include "catalogue/MemberOps.h"
#include "catalogue/ui/TfrmDevice.h"
#include "catalogue/ui/TfrmMember.h"
#include "store/TDataset.h"

#include <QComboBox>
#include <QSignalBlocker>

// --- members ---------------------------------------------------------------

int SettingsPage::selectedMemberId() const
{
    // Index 0 is taken as the "*" entry for the whole band, so only index 1 and up give a member
    // id; index 0 and no selection (-1) both give -1.
    return cbMembers->currentIndex() > 0 ? ComboList::selectedId(cbMembers).toInt() : -1;
}

bool SettingsPage::loadMembers(int memberId)
{
    // The list is rebuilt from the database for the current band, so the earlier selection is lost
    // and is restored below by id rather than by index.
    ComboList::fill(cbMembers, MemberOps::list(context().db(), context().CurrentBandId()));
    {
        // Blocks cbMembers' signals while the selection is set, so that the devices are loaded
        // once, by the explicit call below.
        const QSignalBlocker block(cbMembers);
        const int index = memberId >= 0 ? ComboList::indexOfId(cbMembers, QString::number(memberId)) : -1;
        // Any index other than a real member falls back to "*". For example, memberId 7 after that
        // member was removed gives -1, so index 0 is selected, and memberId -1 skips the look-up.
        cbMembers->setCurrentIndex(index > 0 ? index : 0);
    }
    return loadDevices();
}

void SettingsPage::cbMembersChange()
{
    loadDevices();
}

bool SettingsPage::loadDevices()
{
    // The dataset is closed before its SQL and parameters change; reopen() below runs the new
    // statement.
    Dset4_A->close();
    const int member = selectedMemberId();
    const DeviceOps::GridStatement grid = DeviceOps::gridStatement(context().CurrentBandId(), member);
    Dset4_A->setSql(grid.sql);
    Dset4_A->setParams(grid.params);
    // With "*" (member -1), the device box gets an empty list, so the device buttons find no
    // current device.
    ComboList::fill(cbDevices, member >= 0 ? DeviceOps::list(context().db(), member) : TDBList());
    if (cbDevices->count() > 0) {
        const QSignalBlocker block(cbDevices);
        // The first device is selected without signals, so this refill raises no change
        // notification.
        cbDevices->setCurrentIndex(0);
    }
    // The result of reopening the grid is what the caller gets; focus moves to the grid even when
    // it fails.
    const bool ok = reopen(Dset4_A);
    DBGrid4_A->setFocus();
    return ok;
}

void SettingsPage::btnTagAddClick()
{
    if (!context().hasBand())
        return;
    const BandId band = context().CurrentBandId();
    // The dialog is offered the members of other bands, so an existing member can be linked to
    // this band instead of being created.
    if (m_frmMember->execAdd(texts().Text("hntNewMember"), band, MemberOps::otherBandsList(context().db(), band))
        != QDialog::Accepted)
        return;
    int id = m_frmMember->otherMemberId();
    // A non-negative otherMemberId means an existing member was picked and is linked. Otherwise a
    // new member is added and its id is written into `id`.
    const Result r = id >= 0 ? MemberOps::link(context().db(), band, id)
                                      : MemberOps::add(context().db(), band, m_frmMember->names(), &id);
    // Only a Failed outcome shows an engine error. Any other outcome that is not ok falls through
    // and reloads the list with "*" selected.
    if (r.outcome == Result::Failed) {
        showEngineError(r.error);
        return;
    }
    // The new member is chosen, with his devices in view.
    loadMembers(r.ok() ? id : -1);
}

void SettingsPage::btnTagModClick()
{
    if (!context().hasBand())
        return;
    const int id = selectedMemberId();
    // Covers both "*" and an empty box.
    if (id < 0) {
        DBGrid4_A->setFocus();
        Messages::warning(this, texts(), texts().Text("noMemberSel"));
        return;
    }
    // The grid row is saved before the dialog so that it can be restored after the reload at the
    // end.
    const int row = DBGrid4_A->currentRecord();
    if (m_frmMember->execEdit(texts().Text("hntModMember"), MemberOps::names(context().db(), id).value)
        != QDialog::Accepted)
        return;
    const Result r = MemberOps::edit(context().db(), id, m_frmMember->names());
    // The list is reloaded even after an error, so it shows what the database holds.
    if (!r.ok())
        showEngineError(r.error);
    loadMembers(id);
    DBGrid4_A->setCurrentRecord(row);
    DBGrid4_A->setFocus();
}

void SettingsPage::btnTagDeleteClick()
{
    if (!context().hasBand())
        return;
    const int id = selectedMemberId();
    if (id < 0) {
        DBGrid4_A->setFocus();
        return;
    }
    if (!Messages::confirmFor(this, texts(), "delMembConfirm", cbMembers->currentText()))
        return;
    // The removal is scoped to the current band along with the member id.
    const Result r = MemberOps::remove(context().db(), context().CurrentBandId(), id);
    if (r.outcome == Result::Failed)
        showEngineError(r.error);
    // The deleted member cannot be selected again, so the list returns to "*".
    loadMembers(-1);
    DBGrid4_A->setFocus();
}

// --- devices ---------------------------------------------------------------

void SettingsPage::btnDeviceAddClick()
{
    const int member = selectedMemberId();
    if (member < 0) {
        Messages::warning(this, texts(), texts().Text("noMemberSel"));
        DBGrid4_A->setFocus();
        return;
    }
    // A current device at index 0, or none, gives -1. A device further down gives its id. This
    // value is passed to the dialog as is.
    const int nameCheck = cbDevices->currentIndex() > 0 ? ComboList::selectedId(cbDevices).toInt() : -1;
    const QString caption = texts().Text("hntDeviceAdd") + QStringLiteral(" (") + cbMembers->currentText() + QLatin1Char(')');
    // An empty DeviceInput is passed, so the dialog starts blank for a new device.
    if (m_frmDevice->execFor(caption, {}, nameCheck) == QDialog::Accepted) {
        const DeviceOps::DeviceResult r = DeviceOps::add(context().db(), member, m_frmDevice->input());
        // A duplicate MAC or name gets its own message and leaves the device list as it was. Only
        // a successful add reloads it.
        if (r.refusal == DeviceOps::DeviceResult::DuplicateMac)
            Messages::error(this, texts(), texts().Text("duplicateMAC"));
        else if (r.refusal == DeviceOps::DeviceResult::DuplicateName)
            Messages::error(this, texts(), texts().Text("duplicateName"));
        else if (!r.ok())
            showEngineError(r.error);
        else
            loadDevices();
    }
    DBGrid4_A->setFocus();
}

void SettingsPage::btnDeviceModClick()
{
    if (selectedMemberId() < 0) {
        Messages::warning(this, texts(), texts().Text("noMemberSel"));
        DBGrid4_A->setFocus();
        return;
    }
    const int position = cbDevices->currentIndex();
    // With no device in the box there is nothing to edit, and the method returns without a
    // message.
    if (position < 0)
        return;
    const int id = ComboList::selectedId(cbDevices).toInt();
    // The stored values fill the dialog, and the caption names the device as stored, not as
    // edited.
    const DeviceOps::DeviceInput stored = DeviceOps::read(context().db(), id);
    const QString caption = texts().Text("hntDeviceMod") + QStringLiteral(" (") + stored.name + QLatin1Char(')');
    // The same index rule as for adding applies: position 0 sends -1 and a later position sends
    // the device id.
    if (m_frmDevice->execFor(caption, stored, position > 0 ? id : -1) == QDialog::Accepted) {
        const DeviceOps::DeviceResult r = DeviceOps::edit(context().db(), id, m_frmDevice->input());
        if (r.refusal == DeviceOps::DeviceResult::DuplicateMac) {
            Messages::error(this, texts(), texts().Text("duplicateMAC"));
        } else if (r.refusal == DeviceOps::DeviceResult::DuplicateName) {
            Messages::error(this, texts(), texts().Text("duplicateName"));
        } else {
            if (!r.ok())
                showEngineError(r.error);
            // The list is reloaded after an engine error too, and the reload resets the selection
            // to the first device.
            loadDevices();
            // The old position is restored only if it still exists. For example, position 3 in a
            // list that now has 3 entries stays on index 0.
            if (position < cbDevices->count()) {
                const QSignalBlocker block(cbDevices);
                cbDevices->setCurrentIndex(position);
            }
        }
    }
    DBGrid4_A->setFocus();
}

void SettingsPage::btnDeviceDelClick()
{
    // Without a device to delete (always so with "*") there is nothing to say.
    if (cbDevices->currentIndex() < 0) {
        DBGrid4_A->setFocus();
        return;
    }
    if (selectedMemberId() < 0) {
        Messages::warning(this, texts(), texts().Text("noMemberSel"));
        DBGrid4_A->setFocus();
        return;
    }
    if (Messages::confirm(this, texts(), texts().Text("delDevConfirm"))) {
        // The device id is read from the device box.
        const Result r = DeviceOps::remove(context().db(), ComboList::selectedId(cbDevices).toInt());
        if (!r.ok())
            showEngineError(r.error);
        // The list is reloaded whether or not the removal succeeded.
        loadDevices();
    }
    DBGrid4_A->setFocus();
}
