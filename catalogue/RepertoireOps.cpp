// SPDX-License-Identifier: MIT
#include "catalogue/RepertoireOps.h"

#include "store/Transaction.h"

#include "catalogue/OpsSupport.h"

namespace {

int toInt(const QString &id)
{
    bool ok = false;
    const int n = id.toInt(&ok);
    return ok ? n : -1;
}

} // namespace

namespace RepertoireOps {

const GridColumns &gridColumns()
{
    static const GridColumns columns{
        {"id", "o.id", "colCode", "Code"},
        {"title", "o.title", "colTitle", "Title"},
        {"duration", "substr(Songs.duration,-5)", "coldur", "Duration (mm:ss)"},
        {"groupname", "o.groupname", "colGroup", "Group"},
        {"singer_name", "Members.nname", "colSinger", "Singer"},
        {"key", "Keys.\"key\"", "colKey", "Key"},
        {"tempo", "Songcfg.tempo", "colTempo", "Tempo"},
        {"measure", "Measure.value", "colMeasure", "Measure"},
        {"info", "Songcfg.info", "colInfo", "Info"},
        {"active", "o.active", "colStatus", "Active"},
        // For the link button and the singer choice.
        {"Link", "Songs.Link", nullptr, nullptr},
        {"member_id", "Songcfg.singer_id", nullptr, nullptr},
    };
    return columns;
}

QString datasetSql(const GridColumns &columns)
{
    // Every row has a group: as in the inner joins of the page's statement, a
    // row whose group is missing is not listed, and so neither is the break
    // (group -1). A missing key, measure or singer leaves its cell empty.
    // The order is found first, from as little as it needs: the groups in name
    // order (index), and per group its songs of the band (one index) sorted by
    // title, so only one group is sorted before the first rows show. Only then
    // are the rows completed, one by one as they are read. The cross joins keep
    // the ordered part the outer loop, so the rows come out in its order. A
    // group id in ?3 keeps that group's songs only (the filter), so only they
    // are read and sorted.
    return QStringLiteral("SELECT ") + Grid::selectList(columns) + QStringLiteral(
        " FROM ("
        "SELECT Repertoire.song_id AS id, Songs.title AS title, SongGroups.name AS groupname, "
        "Repertoire.active AS active "
        "FROM SongGroups CROSS JOIN Repertoire ON Repertoire.band_id=?1 AND Repertoire.group_id=SongGroups.id "
        "JOIN Songs ON Songs.id=Repertoire.song_id "
        "WHERE ?3 IS NULL OR SongGroups.id=?3 "
        "ORDER BY groupname COLLATE LOCALE, title COLLATE LOCALE LIMIT -1) AS o "
        "CROSS JOIN Repcfg ON Repcfg.id=?2 AND Repcfg.band_id=?1 "
        "CROSS JOIN Songcfg ON Songcfg.repcfg_id=Repcfg.id AND Songcfg.song_id=o.id "
        "JOIN Songs ON Songs.id=o.id "
        "LEFT JOIN Members ON Members.id=Songcfg.singer_id "
        "LEFT JOIN Keys ON Keys.id=Songcfg.key_id "
        "LEFT JOIN Measure ON Measure.id=Songcfg.measure_id");
}

namespace {

// The band's groups by name, after `first` when it is given (the filter's "*").
TDBList groups(TDBMaint &db, BandId bandId, const QString &first)
{
    return db.SelectList(first,
                         QStringLiteral("Select SongGroups.id, SongGroups.name from (SongGroups inner join SongGroupsOf "
                                        "on SongGroupsOf.group_id=SongGroups.id) where SongGroupsOf.band_id=? order by "
                                        "name collate LOCALE"),
                         QStringLiteral("ID"), QStringLiteral("name"), {bandId}).value;
}

} // namespace

TDBList groupList(TDBMaint &db, BandId bandId)
{
    return groups(db, bandId, QStringLiteral("*"));
}

TDBList groupChoices(TDBMaint &db, BandId bandId)
{
    return groups(db, bandId, QString());
}

TDBList songsToJoin(TDBMaint &db, BandId bandId)
{
    return db.SelectList(QString(),
                         QStringLiteral("select id, title from songs where id not in (select song_id from repertoire "
                                        "where band_id=?) and id>0 order by title collate LOCALE"),
                         QStringLiteral("ID"), QStringLiteral("Title"), {bandId}).value;
}

TDBList repertoireSongs(TDBMaint &db, BandId bandId)
{
    return db.SelectList(QString(),
                         QStringLiteral("select id, title from songs where id in (select song_id from repertoire r "
                                        "where r.band_id=?) order by title collate LOCALE"),
                         QStringLiteral("ID"), QStringLiteral("Title"), {bandId}).value;
}

TDBList singerChoices(TDBMaint &db, BandId bandId)
{
    return db.SelectList(QString(),
                         QStringLiteral("SELECT Members.id as id, Members.sname as NAME FROM Members where Members.id<0 "
                                        "union SELECT Members.id as id, Members.sname || ' ' || Members.fname as NAME "
                                        "FROM Members INNER JOIN Memberof ON Members.id = Memberof.member_id WHERE "
                                        "Memberof.band_id=? GROUP BY Members.id, Members.fname, Members.sname "
                                        "order by id desc"),
                         QStringLiteral("ID"), QStringLiteral("NAME"), {bandId}).value;
}

TDBList keyList(TDBMaint &db)
{
    return db.SelectList(QString(), QStringLiteral("Select id, \"key\" from keys order by id"), QStringLiteral("ID"),
                         QStringLiteral("key")).value;
}

TDBList measureList(TDBMaint &db)
{
    return db.SelectList(QString(), QStringLiteral("Select id, value from Measure order by id"), QStringLiteral("ID"),
                         QStringLiteral("value")).value;
}

bool tempoAccepted(int tempo)
{
    return tempo == 0 || (tempo >= 20 && tempo <= 280);
}

Result join(TDBMaint &db, BandId bandId, const RepertoireInput &in)
{
    const int band = bandId.value();
    return OpsSupport::runAll(db, {
        {QStringLiteral("insert into repertoire (band_id,song_id,group_id,active) values(?,?,?,?)"),
         {band, in.songId, in.groupId, in.active ? 1 : 0}},
        // The same settings in every configuration of the band.
        {QStringLiteral("insert into songcfg (repcfg_id,song_id,singer_id,tempo,measure_id,key_id,info) "
                        "select id,?,?,?,?,?,? from repcfg where band_id=? order by id"),
         {in.songId, in.singerId, in.tempo, in.measureId, in.keyId, in.info.isNull() ? QStringLiteral("") : in.info,
          band}},
        {QStringLiteral("insert into songprofile (song_id,profile_id) select ?,id from profiles where band_id=? "
                        "and type=0"),
         {in.songId, band}},
    });
}

Result edit(TDBMaint &db, BandId bandId, const QString &repcfgId, const RepertoireInput &in)
{
    // The break keeps its group -1 and active -1: playlists rely on them.
    if (in.songId == 0)
        return Result::refused();
    return OpsSupport::runAll(db, {
        {QStringLiteral("update repertoire set group_id=?, active=? where band_id=? and song_id=?"),
         {in.groupId, in.active ? 1 : 0, bandId.value(), in.songId}},
        {QStringLiteral("update songcfg set singer_id=?, tempo=?, measure_id=?, key_id=?, info=? "
                        "where repcfg_id=? and song_id=?"),
         {in.singerId, in.tempo, in.measureId, in.keyId, in.info.isNull() ? QStringLiteral("") : in.info,
          toInt(repcfgId), in.songId}},
    });
}

Result remove(TDBMaint &db, BandId bandId, int songId)
{
    // Taking the break out would take every break out of the band's playlists.
    if (songId == 0)
        return Result::refused();
    const int band = bandId.value();
    return OpsSupport::runAll(db, {
        {QStringLiteral("delete from lists where lists.prog_id in (select Programme.id from Programme where "
                        "Programme.band_id=?) and lists.song_id=?"),
         {band, songId}},
        {QStringLiteral("delete from songcfg where repcfg_id in (select id from repcfg where band_id=?) and song_id=?"),
         {band, songId}},
        {QStringLiteral("delete from repertoire where band_id=? and song_id=?"), {band, songId}},
        {QStringLiteral("delete from songprofile where song_id=? and profile_id in (select id from profiles where "
                        "band_id=?)"),
         {songId, band}},
    });
}

QString findTitle(TDBMaint &db, BandId bandId, const QString &text)
{
    QString pattern = text;
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    pattern.replace(QLatin1Char('%'), QLatin1String("\\%"));
    pattern.replace(QLatin1Char('_'), QLatin1String("\\_"));
    pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
    // Only the band's songs: a catalogue song outside the repertoire must not
    // hide a matching one the grid shows. The catalogue is read in code order
    // and only a matching title is looked up in the repertoire.
    return db.FirstRowText(QStringLiteral("select id from songs where id<>0 and ucase(title) like ucase(?) escape '\\' "
                                          "and exists (select 1 from repertoire where repertoire.band_id=? and "
                                          "repertoire.song_id=songs.id) order by id"),
                           {pattern, bandId.value()}).value;
}

Result addGroup(TDBMaint &db, BandId bandId, const QString &name, int *newId)
{
    int id = -1;
    const Result r = inTransaction(db, [&] {
        // "select max(id) from songgroups" plus one: 1 for an empty table.
        const ResultOf<int> next = OpsSupport::nextId(db, "songgroups", 1);
        if (!next.ok())
            return Result(next);
        id = next.value;
        return OpsSupport::execAll(db, {
            {QStringLiteral("insert into songgroups (id,name) values(?,?)"), {id, name}},
            {QStringLiteral("insert into songgroupsOf (group_id,band_id) values(?,?)"), {id, bandId.value()}},
        });
    });
    if (r.ok() && newId)
        *newId = id;
    return r;
}

Result renameGroup(TDBMaint &db, int groupId, const QString &name)
{
    return db.ExecSql(QStringLiteral("update songgroups set name=? where id=?"), {name, groupId});
}

Result deleteGroup(TDBMaint &db, int groupId)
{
    // A failed look-up counts as "in use": nothing is deleted then.
    if (db.RecordCount(QStringLiteral("select group_id from repertoire where group_id=?"), {groupId}).value != 0)
        return Result::refused();
    return OpsSupport::runAll(db, {
        {QStringLiteral("delete from songgroups where id=?"), {groupId}},
        {QStringLiteral("delete from songgroupsOf where group_id=?"), {groupId}},
    });
}

} // namespace RepertoireOps
