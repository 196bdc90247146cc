// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "catalogue/SongOps.h"
#include "store/TDBMaint.h"

#include <QStringList>

// Members' stage devices: a three-character name, a description and the
// Wi-Fi MAC address (the settings row of connectivity 0).
namespace DeviceOps {

// What the device dialog collects.
struct DeviceInput
{
    QString name;  // three characters A-Z, 0-9
    QString descr;
    QString mac;   // XX:XX:XX:XX:XX:XX, upper-case hexadecimal
};

// The members-and-devices grid: name of the member, device name, description
// and MAC address shown, then the member's and the device's ids.
const GridColumns &gridColumns();
// Its statement: the devices of one member, or ("*", memberId -1) of every
// member of the band.
struct GridStatement
{
    QString sql;
    QVariantList params;
};
GridStatement gridStatement(BandId bandId, int memberId);

// The member's devices by name, captioned "name " (none for -1).
TDBList list(TDBMaint &db, int memberId);

// The device and its connectivity-0 address; `found` is false when there is no device.
DeviceInput read(TDBMaint &db, int deviceId, bool *found = nullptr);

// Devices named `name` other than `excludeId` (-1: none excluded); -1 on an engine error.
ResultOf<int> nameCount(TDBMaint &db, const QString &name, int excludeId = -1);
// Settings rows holding `mac` of devices other than `excludeDeviceId`; -1 on an engine error.
ResultOf<int> macCount(TDBMaint &db, const QString &mac, int excludeDeviceId = -1);

// Outcome of an add or edit; a refusal says which value is taken.
struct DeviceResult : Result
{
    enum Refusal { NotRefused, DuplicateMac, DuplicateName };
    Refusal refusal = NotRefused;
};

// Adds a device of the member with its seven switches on and one address row
// (connectivity 0, empty target path). The address is checked first, then the name.
DeviceResult add(TDBMaint &db, int memberId, const DeviceInput &device, int *newId = nullptr);
// Rewrites name, description and the connectivity-0 address; the switches and
// the target path stay as they are.
DeviceResult edit(TDBMaint &db, int deviceId, const DeviceInput &device);
Result remove(TDBMaint &db, int deviceId);

// The six groups of an address as stored: upper-cased and split at ":";
// missing groups are empty.
QStringList macGroups(const QString &mac);
// Hexadecimal digits of a text such as "0a:1b:2c:3d:4e:5f" or "0A-1B-...",
// upper-cased; empty when it holds anything but digits and separators (: - . blank).
QString hexDigits(const QString &text);

} // namespace DeviceOps
