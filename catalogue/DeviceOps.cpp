// SPDX-License-Identifier: MIT
#include "catalogue/DeviceOps.h"

#include "store/Statement.h"
#include "store/Transaction.h"

#include "catalogue/OpsSupport.h"

namespace DeviceOps {

namespace {

// The GROUP BY and ORDER BY tail shared by both grid statements. Grouping on every selected column
// gives one row per device and distinct address. Rows are sorted by family name, then given name,
// then device name, with locale collation.
const char *const GridGroupAndOrder =
    "GROUP BY devices.name, dev_settings.net_id, Members.id, Members.fname, Members.sname, Members.nname, "
    "devices.member_id, devices.descr, devices.id "
    "ORDER BY Members.sname COLLATE LOCALE, Members.fname COLLATE LOCALE, devices.name COLLATE LOCALE";

// A null string becomes an empty one before it is bound. Any other text, empty included, is passed
// on unchanged.
QString text(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

// Marks an engine failure as NotRefused, so callers can tell a failed look-up from a duplicate
// refusal.
DeviceResult failed(const QString &error)
{
    return {Result::failed(error), DeviceResult::NotRefused};
}

// The address first, then the name, as the user is told.
bool duplicates(TDBMaint &db, const DeviceInput &device, int excludeId, DeviceResult &out)
{
    // On add `excludeId` is -1, so every device counts. On edit it is the device itself, so
    // keeping its own address finds 0.
    const ResultOf<int> macs = macCount(db, device.mac, excludeId);
    if (!macs.ok() || macs.value != 0) {
        // A failed look-up also returns true, so the caller stops; `out` then carries Failed
        // instead of a refusal.
        out = !macs.ok() ? failed(macs.error) : DeviceResult{Result::refused(), DeviceResult::DuplicateMac};
        return true;
    }
    // The name is only checked once the address is free, so input that duplicates both is reported
    // as DuplicateMac.
    const ResultOf<int> names = nameCount(db, device.name, excludeId);
    if (!names.ok() || names.value != 0) {
        out = !names.ok() ? failed(names.error) : DeviceResult{Result::refused(), DeviceResult::DuplicateName};
        return true;
    }
    return false;
}

} // namespace

const GridColumns &gridColumns()
{
    // Each entry gives a result name and the SQL expression behind it. The first four also carry a
    // column name and heading. The last six carry none (nullptr) and only bring ids and name parts
    // into the select list.
    static const GridColumns columns{
        {"MemberName", "(Members.sname || ' ' || Members.fname)", "name", "Name"},
        {"DeviceName", "devices.name", "colDevice", "Device"},
        {"descr", "devices.descr", "description", "Description"},
        {"net_id", "dev_settings.net_id", "colMAC", "Mac address"},
        {"id", "Members.id", nullptr, nullptr},
        {"fname", "Members.fname", nullptr, nullptr},
        {"sname", "Members.sname", nullptr, nullptr},
        {"nname", "Members.nname", nullptr, nullptr},
        {"member_id", "devices.member_id", nullptr, nullptr},
        {"device_id", "devices.id", nullptr, nullptr},
    };
    return columns;
}

GridStatement gridStatement(BandId bandId, int memberId)
{
    // The select list is built from gridColumns, so result columns come in the same order as the
    // entries.
    const QString select = QStringLiteral("SELECT ") + Grid::selectList(gridColumns()) + QLatin1Char(' ');
    // Any memberId of 0 or more shows that member's devices only. A negative one falls through to
    // the whole band.
    if (memberId >= 0) {
        return {select
                    + QStringLiteral("FROM Members INNER JOIN (devices INNER JOIN dev_settings ON devices.id = "
                                     "dev_settings.device_id) ON Members.id = devices.member_id WHERE Members.id=? ")
                    + QLatin1String(GridGroupAndOrder),
                {memberId}};
    }
    // The band case reaches members through MemberOf, so only members linked to the band appear.
    // Its single parameter is the band id.
    return {select
                + QStringLiteral("FROM MemberOf INNER JOIN (Members INNER JOIN (devices INNER JOIN dev_settings ON "
                                 "devices.id = dev_settings.device_id) ON Members.id = devices.member_id) ON "
                                 "MemberOf.member_id = Members.id WHERE MemberOf.band_id=? ")
                + QLatin1String(GridGroupAndOrder),
            {bandId}};
}

TDBList list(TDBMaint &db, int memberId)
{
    // The list's value is returned as it is; a failed query is not reported to the caller.
    return db.SelectJoinedIdList(QString(),
                                 QStringLiteral("SELECT devices.* FROM devices where devices.member_id=? order by "
                                                "devices.name collate LOCALE"),
                                 QStringLiteral("id"), {QStringLiteral("name")}, {memberId}).value;
}

DeviceInput read(TDBMaint &db, int deviceId, bool *found)
{
    DeviceInput d;
    Statement q(db, QStringLiteral("select name, descr from devices where id=?"));
    q.bindAll({deviceId});
    // `found` is written before the early return, so it is false for a missing id. The default
    // DeviceInput with empty texts comes back in that case.
    const bool row = q.step() == Statement::Row;
    if (found)
        *found = row;
    if (!row)
        return d;
    d.name = q.columnValue(0).toString();
    d.descr = q.columnValue(1).toString();
    // The address comes from the connectivity-0 settings row with the lowest settings_id, when a
    // device has more than one.
    d.mac = db.FirstRowText(
        QStringLiteral("select net_id from dev_settings where device_id=? and connectivity=0 order by settings_id"),
        {deviceId}).value;
    return d;
}

ResultOf<int> nameCount(TDBMaint &db, const QString &name, int excludeId)
{
    // A negative excludeId picks the statement without exclusion. Example: editing device 7, still
    // named "ABC", counts only other devices named "ABC", giving 0.
    if (excludeId < 0)
        return db.RecordCount(QStringLiteral("select id from devices where name=?"), {text(name)});
    return db.RecordCount(QStringLiteral("select id from devices where name=? and id<>?"), {text(name), excludeId});
}

ResultOf<int> macCount(TDBMaint &db, const QString &mac, int excludeDeviceId)
{
    // This counts settings rows of every connectivity, not only the connectivity-0 address rows
    // that add and edit write.
    if (excludeDeviceId < 0)
        return db.RecordCount(QStringLiteral("select settings_id from dev_settings where net_id=?"), {text(mac)});
    return db.RecordCount(QStringLiteral("select settings_id from dev_settings where net_id=? and device_id<>?"),
                          {text(mac), excludeDeviceId});
}

DeviceResult add(TDBMaint &db, int memberId, const DeviceInput &device, int *newId)
{
    // Carries the refusal kind out of the transaction lambda, whose return type is a plain Result.
    DeviceResult refused;
    int id = -1;
    const Result r = inTransaction(db, [&] {
        // The duplicate checks run inside the same transaction as the inserts they guard.
        if (duplicates(db, device, -1, refused))
            return Result(refused);
        // "select max(id) from devices" and "select max(settings_id) from dev_settings"
        // plus one: 1 for an empty table. A failed look-up fails the operation.
        const ResultOf<int> deviceId = OpsSupport::nextId(db, "devices", 1);
        if (!deviceId.ok())
            return Result(deviceId);
        const ResultOf<int> settingsId = OpsSupport::nextId(db, "dev_settings", 1, "settings_id");
        if (!settingsId.ok())
            return Result(settingsId);
        // `id` is set only after both ids are known. `newId` is written only when the whole
        // transaction succeeded.
        id = deviceId.value;
        // The device row sets its seven switch columns (song_id to info) to 1. Then one address
        // row with connectivity 0 and an empty target path is inserted under the new settings id.
        return OpsSupport::execAll(db, {
            {QStringLiteral("insert into devices (id,member_id,name,song_id,song_title,singer_name,tempo,measure,keyof,"
                            "info,descr) values(?,?,?,1,1,1,1,1,1,1,?)"),
             {id, memberId, text(device.name), text(device.descr)}},
            {QStringLiteral("insert into dev_settings (device_id,net_id,targetpath,connectivity,settings_id) "
                            "values(?,?,'',0,?)"),
             {id, text(device.mac), settingsId.value}},
        });
    });
    if (r.ok() && newId)
        *newId = id;
    // The refusal kind is only reported for a Refused outcome. Done and Failed results always
    // carry NotRefused.
    return {r, r.outcome == Result::Refused ? refused.refusal : DeviceResult::NotRefused};
}

DeviceResult edit(TDBMaint &db, int deviceId, const DeviceInput &device)
{
    DeviceResult refused;
    const Result r = inTransaction(db, [&] {
        // The device being edited is excluded, so it may keep its own name and address.
        if (duplicates(db, device, deviceId, refused))
            return Result(refused);
        OpsSupport::Statements statements{
            {QStringLiteral("update devices set name=?, descr=? where id=?"),
             {text(device.name), text(device.descr), deviceId}},
        };
        // The count of connectivity-0 rows decides whether the address is updated in place or a
        // row is inserted.
        const ResultOf<int> rows = db.RecordCount(
            QStringLiteral("select settings_id from dev_settings where device_id=? and connectivity=0"), {deviceId});
        if (!rows.ok())
            return Result(rows);
        if (rows.value > 0) {
            // Every connectivity-0 row of the device receives the new address. Rows of other
            // connectivity stay as they are.
            statements.append({QStringLiteral("update dev_settings set net_id=? where device_id=? and connectivity=0"),
                               {text(device.mac), deviceId}});
        } else {
            // A device that came without its address row gets one, so the address typed is kept.
            const ResultOf<int> settingsId = OpsSupport::nextId(db, "dev_settings", 1, "settings_id");
            if (!settingsId.ok())
                return Result(settingsId);
            statements.append({QStringLiteral("insert into dev_settings (device_id,net_id,targetpath,connectivity,"
                                              "settings_id) values(?,?,'',0,?)"),
                               {deviceId, text(device.mac), settingsId.value}});
        }
        return OpsSupport::execAll(db, statements);
    });
    return {r, r.outcome == Result::Refused ? refused.refusal : DeviceResult::NotRefused};
}

Result remove(TDBMaint &db, int deviceId)
{
    // The settings rows go before the device row; runAll rolls both back if either delete fails.
    return OpsSupport::runAll(db, {
        {QStringLiteral("delete from dev_settings where device_id=?"), {deviceId}},
        {QStringLiteral("delete from devices where id=?"), {deviceId}},
    });
}

QStringList macGroups(const QString &mac)
{
    // Example: "0a:1b" gives "0A", "1B" and four empty groups. More than six groups are cut to the
    // first six.
    QStringList groups = mac.toUpper().split(QLatin1Char(':'));
    // An empty address yields six empty groups.
    if (mac.isEmpty())
        groups.clear();
    while (groups.size() < 6)
        groups << QString();
    return groups.mid(0, 6);
}

QString hexDigits(const QString &text)
{
    QString out;
    // Example: "0a-1b 2c" gives "0A1B2C". The separators are dropped, and the result's length is
    // not checked.
    for (const QChar c : text) {
        const QChar u = c.toUpper();
        if ((u >= QLatin1Char('0') && u <= QLatin1Char('9')) || (u >= QLatin1Char('A') && u <= QLatin1Char('F')))
            out += u;
        else if (c != QLatin1Char(':') && c != QLatin1Char('-') && c != QLatin1Char('.') && !c.isSpace())
            return QString();
    }
    return out;
}

} // namespace DeviceOps
