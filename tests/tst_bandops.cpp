// SPDX-License-Identifier: MIT
// Bands, members and devices without a window: what each operation writes,
// what a band deletion keeps, and that a failure changes nothing.
#include "BandsFixture.h"
#include "catalogue/BandOps.h"
#include "catalogue/DeviceOps.h"
#include "catalogue/MemberOps.h"
#include "store/TDataset.h"
#include "testsupport/TestHome.h"

#include <QTest>

using BandsFixture::column;
using BandsFixture::dump;

namespace {
// The first text becomes the title of the shared break song 0, and the second becomes the title of
// a new band's base configuration.
const BandOps::NewBandTexts English{QStringLiteral("BREAK"), QStringLiteral("Base config")};
const BandOps::NewBandTexts Hungarian{QStringLiteral("SZÜNET"), QStringLiteral("Alap konfiguráció")};
// The name is made of a quote, a parenthesis, a semicolon and an SQL comment; the tests check that
// it is stored and compared as plain text and that no other row is touched.
const QString Hostile = QStringLiteral("x\"); delete from bands; --");
} // namespace

// Most tests start from BandsFixture::fill, with Alpha as band 0 and Beta as band 1; column joins
// a query's values with commas, and dump captures the whole database for before-and-after
// comparisons.
class TstBandOps : public QObject
{
    Q_OBJECT
private slots:
    void addBand_emptyDatabase_firstIdZeroWithEverythingABandHas();
    void addBand_nextIds_breakTitleOfTheActiveLanguage();
    void addAndRename_takenName_refused();
    void hostileBandName_isJustAName();
    void deleteBand_keepsWhatAnotherBandUses_data();
    void deleteBand_keepsWhatAnotherBandUses();
    void deleteBand_theOnlyBand_leavesSongsAndArtists();
    void deleteBand_failureMidway_changesNothing();
    void addMember_data();
    void addMember();
    void linkFromOtherBand_refusedWhenAlreadyInBand();
    void removeMember_data();
    void removeMember();
    void addDevice_data();
    void addDevice();
    void editDevice_keepsSwitchesAndTargetPath_refusesTakenValues();
    void deleteDevice_removesItsAddress();
    void addDevice_firstOfEmptyTables_getsId1();
    void grid_oneMemberOrWholeBand_data();
    void grid_oneMemberOrWholeBand();
    void pastedAddress_digits_data();
    void pastedAddress_digits();
};

// In an empty database the first band gets id 0, and every dependent row points to it: repertoire,
// configuration, configuration rows and profile.
void TstBandOps::addBand_emptyDatabase_firstIdZeroWithEverythingABandHas()
{
    TestHome home;
    auto db = home.openDb();
    int id = -1;
    QVERIFY(BandOps::add(*db, QStringLiteral("First"), English, &id).ok());
    QCOMPARE(id, 0);
    QCOMPARE(column(*db, "select id || ':' || name from bands"), QStringLiteral("0:First"));
    // The band's repertoire starts with the break song 0, with group and active both -1.
    QCOMPARE(column(*db, "select band_id || ',' || song_id || ',' || group_id || ',' || active from repertoire"),
             QStringLiteral("0,0,-1,-1"));
    QCOMPARE(column(*db, "select id || ',' || band_id || ',' || title || ',' || type from repcfg"),
             QStringLiteral("0,0,Base config,0"));
    // The base configuration's single row is for song 0, with no singer, measure or key (-1),
    // tempo 0 and empty info.
    QCOMPARE(column(*db, "select repcfg_id || ',' || song_id || ',' || singer_id || ',' || tempo || ',' || "
                         "measure_id || ',' || key_id || ',[' || info || ']' from songcfg"),
             QStringLiteral("0,0,-1,0,-1,-1,[]"));
    QCOMPARE(column(*db, "select id || ',' || band_id || ',' || title || ',' || type from profiles"),
             QStringLiteral("0,0,Base profile,0"));
    QCOMPARE(column(*db, "select title from songs where id=0"), QStringLiteral("BREAK"));
    // The base configuration id is returned as text, "0" here.
    QCOMPARE(BandOps::baseConfigurationId(*db, BandId(0)), QStringLiteral("0"));
}

void TstBandOps::addBand_nextIds_breakTitleOfTheActiveLanguage()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(BandsFixture::fill(*db));
    int id = -1;
    QVERIFY(BandOps::add(*db, QStringLiteral("Gamma"), Hungarian, &id).ok());
    // Each id is one more than the highest in its table: band 2, configuration 3 and profile 4 in
    // the filled fixture.
    QCOMPARE(id, 2);
    QCOMPARE(column(*db, "select id || ':' || title from repcfg where band_id=2"),
             QStringLiteral("3:Alap konfiguráció"));
    QCOMPARE(column(*db, "select id || ':' || type from profiles where band_id=2"), QStringLiteral("4:0"));
    // The break song is shared: every band's break now reads in this language.
    QCOMPARE(column(*db, "select title from songs where id=0"), QStringLiteral("SZÜNET"));
}

void TstBandOps::addAndRename_takenName_refused()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(BandsFixture::fill(*db));
    const QStringList before = dump(*db);
    // Name comparison ignores letter case, so "alpha" clashes with Alpha.
    QCOMPARE(BandOps::add(*db, QStringLiteral("alpha"), English).outcome, Result::Refused);
    QCOMPARE(BandOps::rename(*db, BandId(1), QStringLiteral("Alpha")).outcome, Result::Refused);
    // Neither refusal changed anything.
    QCOMPARE(dump(*db), before);
    // A band may be renamed to its current name, because its own row does not count as taken.
    QVERIFY(BandOps::rename(*db, BandId(1), QStringLiteral("Beta")).ok()); // its own name
    QVERIFY(BandOps::rename(*db, BandId(1), QStringLiteral("Delta")).ok());
    QCOMPARE(column(*db, "select name from bands order by id"), QStringLiteral("Alpha,Delta"));
}

void TstBandOps::hostileBandName_isJustAName()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(BandsFixture::fill(*db));
    int id = -1;
    QVERIFY(BandOps::add(*db, Hostile, English, &id).ok());
    // The name did not act on the database: all three bands are still there.
    QCOMPARE(column(*db, "select count(*) from bands"), QStringLiteral("3"));
    QCOMPARE(BandOps::nameCount(*db, Hostile).value, 1);
    // The apostrophe added here tests the other kind of quote in an update.
    QVERIFY(BandOps::rename(*db, BandId(0), Hostile + QLatin1Char('\'')).ok());
    QCOMPARE(column(*db, "select name from bands order by id"),
             QStringList({Hostile + QLatin1Char('\''), QStringLiteral("Beta"), Hostile}).join(QLatin1Char(',')));
}

void TstBandOps::deleteBand_keepsWhatAnotherBandUses_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("left"); // after deleting Alpha
    // Rows name a table and the ids left after Alpha is removed; rows shared with Beta, such as
    // member 0, stay, while those only Alpha used go.
    QTest::newRow("bands") << "select id from bands" << "1";
    QTest::newRow("memberships") << "select band_id || '/' || member_id from memberof order by 1" << "1/0,1/2";
    QTest::newRow("members: shared and Beta's stay, reserved rows stay")
        << "select id from members order by id" << "-3,-1,0,2";
    QTest::newRow("devices of members who stay") << "select id from devices order by id" << "1,3";
    QTest::newRow("their addresses") << "select settings_id from dev_settings order by 1" << "1,3";
    QTest::newRow("playlists") << "select id from programme order by id" << "2,4";
    QTest::newRow("playlist titles another band uses") << "select id from programname order by id" << "2,3";
    QTest::newRow("playlist lines") << "select prog_id from lists order by 1" << "2,4";
    QTest::newRow("repertoire") << "select distinct band_id from repertoire" << "1";
    QTest::newRow("configurations") << "select id from repcfg order by id" << "1";
    QTest::newRow("configuration rows") << "select distinct repcfg_id from songcfg" << "1";
    QTest::newRow("group links") << "select band_id || '/' || group_id from songgroupsof order by 1" << "1/1,1/2";
    QTest::newRow("groups another band uses") << "select id from songgroups order by id" << "1,2";
    QTest::newRow("profiles") << "select id from profiles order by id" << "1,3";
    QTest::newRow("profile lines") << "select profile_id from songprofile" << "3";
    QTest::newRow("songs stay") << "select id from songs order by id" << "0,7";
    QTest::newRow("artists stay") << "select id from artists" << "1";
}

void TstBandOps::deleteBand_keepsWhatAnotherBandUses()
{
    QFETCH(QString, sql);
    QFETCH(QString, left);
    TestHome home;
    auto db = home.openDb();
    QVERIFY(BandsFixture::fill(*db));
    // Band 0 is Alpha.
    QVERIFY(BandOps::remove(*db, BandId(0)).ok());
    QCOMPARE(column(*db, sql), left);
}

void TstBandOps::deleteBand_theOnlyBand_leavesSongsAndArtists()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(BandsFixture::fill(*db));
    // Beta is removed first, then Alpha, leaving no bands.
    QVERIFY(BandOps::remove(*db, BandId(1)).ok());
    QVERIFY(BandOps::remove(*db, BandId(0)).ok());
    QCOMPARE(column(*db, "select count(*) from bands"), QStringLiteral("0"));
    for (const char *table : {"memberof", "devices", "dev_settings", "programme", "programname", "lists", "repertoire",
                              "repcfg", "songcfg", "songgroups", "songgroupsof", "profiles", "songprofile"})
        QCOMPARE(column(*db, QStringLiteral("select count(*) from ") + QLatin1String(table)), QStringLiteral("0"));
    // The reserved members -3 and -1 are not removed along with bands.
    QCOMPARE(column(*db, "select id from members order by id"), QStringLiteral("-3,-1"));
    QCOMPARE(column(*db, "select id from songs order by id"), QStringLiteral("0,7"));
    QCOMPARE(column(*db, "select name from artists"), QStringLiteral("Artist"));
    // And the next band of the emptied database starts again at 0.
    int id = -1;
    QVERIFY(BandOps::add(*db, QStringLiteral("Again"), English, &id).ok());
    QCOMPARE(id, 0);
}

void TstBandOps::deleteBand_failureMidway_changesNothing()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(BandsFixture::fill(*db));
    // Song groups are deleted late in the sequence: everything before it must come back.
    QVERIFY(db->ExecSql(QStringLiteral(
        "create trigger refuse before delete on songgroups begin select raise(abort, 'groups are locked'); end")).ok());
    const QStringList before = dump(*db);
    const Result r = BandOps::remove(*db, BandId(0));
    QCOMPARE(r.outcome, Result::Failed);
    // The error text from SQLite's raise reaches the returned Result.
    QVERIFY2(r.error.contains(QLatin1String("groups are locked")), qPrintable(r.error));
    // Everything deleted before the failure was rolled back.
    QCOMPARE(dump(*db), before);
    // The failed removal leaves no transaction open.
    QVERIFY(!db->InTransaction());
}

void TstBandOps::addMember_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("sname");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<int>("outcome");
    // Expected values are the new or linked member id and the count of non-reserved people
    // afterwards.
    QTest::addColumn<int>("memberId"); // -1 when refused
    QTest::addColumn<int>("people");   // rows of members (id>=0) afterwards
    QTest::newRow("new person: one more than the highest id")
        << "0" << "Új" << "Ember" << int(Result::Done) << 7 << 6;
    QTest::newRow("person of another band in other letter case is linked")
        << "1" << "NAGY" << "béla" << int(Result::Done) << 1 << 5;
    QTest::newRow("ÉDER ÁDÁM matches éder ádám (no band)")
        << "0" << "ÉDER" << "ÁDÁM" << int(Result::Done) << 6 << 5;
    QTest::newRow("same names already in this band are refused")
        << "0" << "KOVÁCS" << "ádám" << int(Result::Refused) << -1 << 5;
}

void TstBandOps::addMember()
{
    QFETCH(QString, band);
    QFETCH(QString, sname);
    QFETCH(QString, fname);
    QFETCH(int, outcome);
    QFETCH(int, memberId);
    QFETCH(int, people);
    TestHome home;
    auto db = home.openDb();
    // Person 6 belongs to no band; fill runs the extra statement after the fixture.
    QVERIFY(BandsFixture::fill(*db, {QStringLiteral("insert into members values (6, 'ádám', 'éder', 'Ed')")}));
    int id = -1;
    const Result r = MemberOps::add(*db, BandId::fromVariant(band), {sname, fname, QStringLiteral("Nick")}, &id);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(id, memberId);
    QCOMPARE(column(*db, "select count(*) from members where id>=0").toInt(), people);
    if (r.ok()) {
        // After success, the band has exactly one member with these names, so no duplicate was
        // made.
        QCOMPARE(MemberOps::countInBand(*db, BandId::fromVariant(band), sname, fname).value, 1);
        QVERIFY(MemberOps::otherBandsList(*db, BandId::fromVariant(band)).size() < 5);
    }
}

void TstBandOps::linkFromOtherBand_refusedWhenAlreadyInBand()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(BandsFixture::fill(*db));
    // Beta's member and the person of no band are offered to Alpha; reserved rows never.
    QStringList offered;
    // The captions show the family name before the given name.
    for (const TDBObjlist &e : MemberOps::otherBandsList(*db, BandId(0)))
        offered << e.caption;
    QCOMPARE(offered, (QStringList{QStringLiteral("Szabó Cecil"), QStringLiteral("Tóth Dóra")}));
    QVERIFY(MemberOps::link(*db, BandId(0), 2).ok());
    // Linking member 2 a second time is refused, since he is already in the band.
    QCOMPARE(MemberOps::link(*db, BandId(0), 2).outcome, Result::Refused);
    // Reserved rows such as -3 cannot be linked.
    QCOMPARE(MemberOps::link(*db, BandId(0), -3).outcome, Result::Refused);
    QCOMPARE(column(*db, "select member_id from memberof where band_id=0 order by 1"), QStringLiteral("0,1,2"));
}

void TstBandOps::removeMember_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("memberships");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("devices");
    // Before removal, the singers of configurations 0, 1 and 2 are 0, 0 and 1.
    QTest::addColumn<QString>("singers"); // of configurations 0 (Alpha), 1 (Beta), 2 (Alpha)
    QTest::newRow("member of two bands stays in the other with his devices")
        << 0 << "1" << "Kovács" << "1:00:00:00:00:00:01" << "-3,0,1";
    // Member 1 had Alpha as his only band, so his person row and devices are deleted, and
    // configuration 2 has its singer replaced with -3.
    QTest::newRow("member leaving his last band goes with his devices") << 1 << "" << "" << "" << "0,0,-3";
}

void TstBandOps::removeMember()
{
    QFETCH(int, member);
    QFETCH(QString, memberships);
    QFETCH(QString, person);
    QFETCH(QString, devices);
    QFETCH(QString, singers);
    TestHome home;
    auto db = home.openDb();
    QVERIFY(BandsFixture::fill(*db));
    QVERIFY(MemberOps::remove(*db, BandId(0), member).ok());
    // An empty string means no rows: the column helper joins nothing.
    QCOMPARE(column(*db, QStringLiteral("select band_id from memberof where member_id=%1").arg(member)), memberships);
    QCOMPARE(column(*db, QStringLiteral("select sname from members where id=%1").arg(member)), person);
    QCOMPARE(column(*db, QStringLiteral("select d.id || ':' || s.net_id from devices d join dev_settings s on "
                                        "s.device_id=d.id where d.member_id=%1")
                             .arg(member)),
             devices);
    QCOMPARE(column(*db, "select singer_id from songcfg order by repcfg_id"), singers);
    // Not a member of Alpha any more: a second removal is refused and changes nothing.
    const QStringList after = dump(*db);
    QCOMPARE(MemberOps::remove(*db, BandId(0), member).outcome, Result::Refused);
    QCOMPARE(dump(*db), after);
}

void TstBandOps::addDevice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<int>("refusal");
    // A free name and address add a device; duplicates are checked against every device, not only
    // this member's.
    QTest::newRow("free name and address") << "EEE" << "0A:1B:2C:3D:4E:5F" << int(DeviceOps::DeviceResult::NotRefused);
    QTest::newRow("address of another member's device")
        << "EEE" << "00:00:00:00:00:03" << int(DeviceOps::DeviceResult::DuplicateMac);
    QTest::newRow("name of another member's device")
        << "CCC" << "0A:1B:2C:3D:4E:5F" << int(DeviceOps::DeviceResult::DuplicateName);
    // When both the name and the address are taken, the address is the refusal reported.
    QTest::newRow("both taken: the address is told") << "CCC" << "00:00:00:00:00:03"
                                                     << int(DeviceOps::DeviceResult::DuplicateMac);
}

void TstBandOps::addDevice()
{
    QFETCH(QString, name);
    QFETCH(QString, mac);
    QFETCH(int, refusal);
    TestHome home;
    auto db = home.openDb();
    QVERIFY(BandsFixture::fill(*db));
    const QStringList before = dump(*db);
    int id = -1;
    // The device belongs to member 1, and the quotes in the description must be stored as they
    // are.
    const DeviceOps::DeviceResult r = DeviceOps::add(*db, 1, {name, QStringLiteral("Tablet \"big\""), mac}, &id);
    QCOMPARE(int(r.refusal), refusal);
    if (refusal != DeviceOps::DeviceResult::NotRefused) {
        QCOMPARE(r.outcome, Result::Refused);
        QCOMPARE(dump(*db), before);
        return;
    }
    QVERIFY(r.ok());
    // The fixture's devices go up to 4, so the next id is 5.
    QCOMPARE(id, 5);
    // All seven display switches of a new device start at 1, which concatenates to "1111111".
    QCOMPARE(column(*db, "select member_id || ',' || name || ',' || song_id || song_title || singer_name || tempo || "
                         "measure || keyof || info || ',' || descr from devices where id=5"),
             QStringLiteral("1,EEE,1111111,Tablet \"big\""));
    // The settings row takes the same id 5, with an empty target path and connectivity 0.
    QCOMPARE(column(*db, "select settings_id || ',' || net_id || ',[' || targetpath || '],' || connectivity from "
                         "dev_settings where device_id=5"),
             QStringLiteral("5,0A:1B:2C:3D:4E:5F,[],0"));
    QCOMPARE(DeviceOps::read(*db, 5).mac, mac);
}

// "select max(id) from devices" plus one, the same for the settings rows: an
// empty table's null maximum reads 0.
void TstBandOps::addDevice_firstOfEmptyTables_getsId1()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(BandsFixture::fill(*db));
    QVERIFY(db->ExecSql(QStringLiteral("delete from devices")).ok());
    QVERIFY(db->ExecSql(QStringLiteral("delete from dev_settings")).ok());
    int id = -1;
    QVERIFY(DeviceOps::add(*db, 1, {QStringLiteral("EEE"), QStringLiteral("Tablet"), QStringLiteral("0A:1B:2C:3D:4E:5F")}, &id)
                .ok());
    // With both tables empty, the null maximum counts as 0 and both ids become 1.
    QCOMPARE(id, 1);
    QCOMPARE(column(*db, "select settings_id || ',' || device_id from dev_settings"), QStringLiteral("1,1"));
}

void TstBandOps::editDevice_keepsSwitchesAndTargetPath_refusesTakenValues()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(BandsFixture::fill(*db));
    // Its own address and name are no duplicates.
    QVERIFY(DeviceOps::edit(*db, 1, {QStringLiteral("AAA"), QStringLiteral("renamed"),
                                     QStringLiteral("00:00:00:00:00:01")})
                .ok());
    // The name, description and address change, but the switches (1010101), the target path /a and
    // connectivity 0 stay as the fixture set them.
    QVERIFY(DeviceOps::edit(*db, 1, {QStringLiteral("ZZ9"), QStringLiteral("moved"), QStringLiteral("AA:BB:CC:DD:EE:FF")})
                .ok());
    QCOMPARE(column(*db, "select name || ',' || descr || ',' || song_id || song_title || singer_name || tempo || "
                         "measure || keyof || info from devices where id=1"),
             QStringLiteral("ZZ9,moved,1010101"));
    QCOMPARE(column(*db, "select net_id || ',' || targetpath || ',' || connectivity from dev_settings where "
                         "device_id=1"),
             QStringLiteral("AA:BB:CC:DD:EE:FF,/a,0"));
    const QStringList before = dump(*db);
    // 00:00:00:00:00:02 belongs to device 2, so the change is refused.
    QCOMPARE(DeviceOps::edit(*db, 1, {QStringLiteral("ZZ9"), QStringLiteral("x"), QStringLiteral("00:00:00:00:00:02")})
                 .refusal,
             DeviceOps::DeviceResult::DuplicateMac);
    // "bbb" clashes with device BBB, because device names are compared without letter case.
    QCOMPARE(DeviceOps::edit(*db, 1, {QStringLiteral("bbb"), QStringLiteral("x"), QStringLiteral("AA:BB:CC:DD:EE:FF")})
                 .refusal,
             DeviceOps::DeviceResult::DuplicateName);
    // Neither refused edit changed anything.
    QCOMPARE(dump(*db), before);
}

void TstBandOps::deleteDevice_removesItsAddress()
{
    TestHome home;
    auto db = home.openDb();
    QVERIFY(BandsFixture::fill(*db));
    // Removing device 2 also deletes its row in dev_settings.
    QVERIFY(DeviceOps::remove(*db, 2).ok());
    QCOMPARE(column(*db, "select id from devices order by id"), QStringLiteral("1,3,4"));
    QCOMPARE(column(*db, "select device_id from dev_settings order by 1"), QStringLiteral("1,3,4"));
}

void TstBandOps::grid_oneMemberOrWholeBand_data()
{
    QTest::addColumn<QString>("band");
    // A member of -1 asks for the whole band.
    QTest::addColumn<int>("member"); // -1 for "*"
    QTest::addColumn<QString>("rows");
    // Each row shows member name, device name, description and address, with rows ordered by
    // family name.
    QTest::newRow("* of Alpha: every member with a device, by family name")
        << "0" << -1 << "Kovács Ádám|AAA|shared|00:00:00:00:00:01;Nagy Béla|BBB|alpha|00:00:00:00:00:02";
    QTest::newRow("* of Beta") << "1" << -1
                               << "Kovács Ádám|AAA|shared|00:00:00:00:00:01;Szabó Cecil|CCC|beta|00:00:00:00:00:03";
    QTest::newRow("one member") << "0" << 1 << "Nagy Béla|BBB|alpha|00:00:00:00:00:02";
    // Member 9 belongs to Alpha but has no devices, so the grid is empty.
    QTest::newRow("a member without devices shows nothing") << "0" << 9 << "";
}

void TstBandOps::grid_oneMemberOrWholeBand()
{
    QFETCH(QString, band);
    QFETCH(int, member);
    QFETCH(QString, rows);
    TestHome home;
    auto db = home.openDb();
    // Member 9 is added to Alpha without devices.
    QVERIFY(BandsFixture::fill(*db, {QStringLiteral("insert into members values (9, 'Nobody', 'Aaron', 'N')"),
                                     QStringLiteral("insert into memberof values (0, 9)")}));
    // The grid's statement comes as SQL with separate parameters, which TDataset binds when it
    // opens.
    const DeviceOps::GridStatement grid = DeviceOps::gridStatement(BandId::fromVariant(band), member);
    TDataset dataset(*db);
    dataset.setSql(grid.sql);
    dataset.setParams(grid.params);
    QVERIFY2(dataset.open(), qPrintable(dataset.lastError()));
    const QStringList fields{QStringLiteral("MemberName"), QStringLiteral("DeviceName"), QStringLiteral("descr"),
                             QStringLiteral("net_id")};
    // The column names and their order are part of the result that is checked.
    for (int c = 0; c < fields.size(); ++c)
        QCOMPARE(dataset.fieldName(c), fields.at(c));
    QStringList shown;
    for (int r = 0; r < dataset.recordCount(); ++r) {
        QStringList cells;
        for (const QString &f : fields)
            cells << dataset.value(r, f).toString();
        shown << cells.join(QLatin1Char('|'));
    }
    QCOMPARE(shown.join(QLatin1Char(';')), rows);
}

void TstBandOps::pastedAddress_digits_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("digits");
    // Letters are upper-cased, and colons, dashes, blanks and line ends are dropped.
    QTest::newRow("colons, lower case") << "0a:1b:2c:3d:4e:5f" << "0A1B2C3D4E5F";
    QTest::newRow("dashes and blanks") << " 0A-1B-2C-3D-4E-5F\n" << "0A1B2C3D4E5F";
    // Fewer than twelve digits are accepted as part of an address.
    QTest::newRow("part of an address") << "e5" << "E5";
    // "hello" gives an empty result even though 'e' is a hex digit, because characters other than
    // hex digits and separators reject the whole text.
    QTest::newRow("not an address") << "hello" << "";
}

void TstBandOps::pastedAddress_digits()
{
    QFETCH(QString, pasted);
    QFETCH(QString, digits);
    QCOMPARE(DeviceOps::hexDigits(pasted), digits);
}

// QTEST_GUILESS_MAIN runs the tests on a QCoreApplication, without any window system.
QTEST_GUILESS_MAIN(TstBandOps)
#include "tst_bandops.moc"
