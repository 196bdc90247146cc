// SPDX-License-Identifier: MIT
#include "catalogue/BandOps.h"

#include "store/Transaction.h"

#include "catalogue/OpsSupport.h"

namespace BandOps {

// There is no order by, so bands come in whatever order the engine returns them.
TDBList list(TDBMaint &db)
{
    return db.SelectList(QString(), QStringLiteral("select id, name from Bands"), QStringLiteral("ID"),
                         QStringLiteral("NAME")).value;
}

// Type 0 marks the base configuration. When the band has none, the text is empty.
QString baseConfigurationId(TDBMaint &db, BandId bandId)
{
    return db.FirstRowText(QStringLiteral("select id from repcfg where band_id=? and type=0"), {bandId}).value;
}

ResultOf<int> nameCount(TDBMaint &db, const QString &name)
{
    return db.RecordCount(QStringLiteral("select name from bands where name=?"), {name});
}

// Everything runs inside inTransaction, including the name check, so the check and the inserts are
// applied together or not at all.
Result add(TDBMaint &db, const QString &name, const NewBandTexts &texts, int *newId)
{
    int band = -1;
    const Result r = inTransaction(db, [&] {
        const ResultOf<int> taken = nameCount(db, name);
        if (!taken.ok())
            return Result(taken);
        // A taken name gives refused; a failed count is passed on as its own error, so callers can
        // tell the two apart.
        if (taken.value != 0)
            return Result::refused();
        // "select max(id)+1 from ..." of each: 0 for an empty table. A failed
        // look-up fails the whole operation rather than guessing an id.
        const ResultOf<int> bandId = OpsSupport::nextId(db, "bands", 0);
        if (!bandId.ok())
            return Result(bandId);
        const ResultOf<int> profile = OpsSupport::nextId(db, "profiles", 0);
        if (!profile.ok())
            return Result(profile);
        const ResultOf<int> config = OpsSupport::nextId(db, "repcfg", 0);
        if (!config.ok())
            return Result(config);
        // The id is kept for newId, which is written only when the whole transaction succeeds.
        band = bandId.value;
        // Song 0 is the break song, and each new band renames it to the active language's break
        // title. The bands row goes in before the rows carrying its id. The repertoire and base
        // configuration each get a song 0 row, and -1 fills the group, singer, measure and key
        // columns.
        return OpsSupport::execAll(db, {
            {QStringLiteral("update songs set title=? where id=0"), {texts.breakTitle}},
            {QStringLiteral("insert into bands (id,name) values(?,?)"), {band, name}},
            {QStringLiteral("insert into repertoire (band_id,song_id,group_id,active) values(?,0,-1,-1)"), {band}},
            {QStringLiteral("insert into repcfg (id,band_id,title,type) values(?,?,?,0)"),
             {config.value, band, texts.baseConfigTitle}},
            {QStringLiteral("insert into songcfg (repcfg_id,song_id,singer_id,tempo,measure_id,key_id,info) "
                            "values(?,0,-1,0,-1,-1,'')"),
             {config.value}},
            {QStringLiteral("insert into profiles (id,band_id,title,type) values(?,?,'Base profile',0)"),
             {profile.value, band}},
        });
    });
    if (r.ok() && newId)
        *newId = band;
    return r;
}

// Leaving out bandId lets a band be saved under its own name. A failed count is returned as an
// error before anything is updated.
Result rename(TDBMaint &db, BandId bandId, const QString &name)
{
    const ResultOf<int> taken =
        db.RecordCount(QStringLiteral("select name from bands where name=? and id<>?"), {name, bandId});
    if (!taken.ok())
        return taken;
    if (taken.value != 0)
        return Result::refused();
    return db.ExecSql(QStringLiteral("update bands set name=? where id=?"), {name, bandId});
}

// Each statement takes the band id as its single parameter, shared through b.
Result remove(TDBMaint &db, BandId bandId)
{
    // The band's own link rows go first, so "used by no other band" below also
    // catches rows that no band uses at all.
    const QVariantList b{bandId};
    // Order matters beyond the first step. Dev_Settings goes before Devices and Devices before
    // Members, because their subqueries reach members through Devices joined with Members;
    // deleting Members first would leave those rows behind. Programme goes before ProgramName and
    // Lists, Songcfg before Repcfg, SongGroupsOf before SongGroups, and Profiles before
    // SongProfile, so each later query sees only the other bands' rows. Bands goes last.
    return OpsSupport::runAll(db, {
        {QStringLiteral("delete from MemberOf where band_id=?"), b},
        {QStringLiteral("delete from Dev_Settings where device_id in (select Devices.id from Devices inner join "
                        "Members on Devices.member_id = Members.id where Members.id not in (select mo2.member_id "
                        "from MemberOf mo2 where mo2.band_id<>?))"),
         b},
        {QStringLiteral("delete from Devices where Devices.id in (select Devices.id from Devices inner join Members "
                        "on Devices.member_id = Members.id where Members.id not in (select mo2.member_id from "
                        "MemberOf mo2 where mo2.band_id<>?))"),
         b},
        // Reserved singer rows (negative ids) always stay.
        {QStringLiteral("delete from Members where id not in (select mo2.member_id from MemberOf mo2 where "
                        "mo2.band_id<>?) and id>-1"),
         b},
        {QStringLiteral("delete from Programme where band_id=?"), b},
        {QStringLiteral("delete from ProgramName where id not in (select p.progname_id from Programme p where "
                        "p.band_id<>?)"),
         b},
        {QStringLiteral("delete from Lists where prog_id not in (select p.id from Programme p where p.band_id<>?)"),
         b},
        {QStringLiteral("delete from Repertoire where band_id=?"), b},
        {QStringLiteral("delete from Songcfg where repcfg_id in (select id from Repcfg where band_id=?)"), b},
        {QStringLiteral("delete from Repcfg where band_id=?"), b},
        {QStringLiteral("delete from SongGroupsOf where band_id=?"), b},
        {QStringLiteral("delete from SongGroups where id not in (select s.group_id from SongGroupsOf s where "
                        "s.band_id<>?)"),
         b},
        {QStringLiteral("delete from Profiles where band_id=?"), b},
        {QStringLiteral("delete from SongProfile where profile_id not in (select s.id from Profiles s where "
                        "s.band_id<>?)"),
         b},
        {QStringLiteral("delete from Bands where id=?"), b},
    });
}

} // namespace BandOps
