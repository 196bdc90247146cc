// SPDX-License-Identifier: MIT
#include "catalogue/ArtistOps.h"

namespace ArtistOps {

// Trims only the stored name, not the argument. Collate binary makes letter case count, and limit
// 1 suffices because only whether a row exists matters.
bool exists(TDBMaint &db, const QString &name)
{
    return db.RecordCount(QStringLiteral("select id from artists where trim(name) = ? collate binary limit 1"), {name})
               .value
           > 0;
}

// Sorted with the LOCALE collation; `first` goes to SelectList unchanged.
TDBList list(TDBMaint &db, const QString &first)
{
    return db.SelectList(first, QStringLiteral("select id, name from artists order by name collate LOCALE"), QStringLiteral("ID"),
                         QStringLiteral("NAME")).value;
}

// The id is read back with last_insert_rowid right after the insert on the same connection. If the
// insert fails, the function returns early and newId is not written.
Result add(TDBMaint &db, const QString &name, int *newId)
{
    if (const Result r = db.ExecSql(QStringLiteral("insert into artists (name) values(?)"), {name}); !r.ok())
        return r;
    if (newId)
        *newId = db.FirstRowText(QStringLiteral("select last_insert_rowid()")).value.toInt();
    return Result::done();
}

Result rename(TDBMaint &db, int id, const QString &name)
{
    return db.ExecSql(QStringLiteral("update artists set name=? where id=?"), {name, id});
}

// ucase on both sides makes "abc" match "ABC". When several names differ only in case, order by id
// returns the lowest id. No row gives empty text, which becomes -1.
int idByName(TDBMaint &db, const QString &name)
{
    const QString id =
        db.FirstRowText(QStringLiteral("select id from artists where ucase(name)=ucase(?) order by id"), {name}).value;
    return id.isEmpty() ? -1 : id.toInt();
}

Result remove(TDBMaint &db, int id)
{
    // A failed look-up counts as "in use": nothing is deleted then.
    if (db.RecordCount(QStringLiteral("select artist_id from songs where artist_id=?"), {id}).value != 0)
        return Result::refused();
    // Only the artists row is deleted; no song rows are touched.
    return db.ExecSql(QStringLiteral("delete from artists where id=?"), {id});
}

} // namespace ArtistOps

namespace NameLookup {

// Picks the table by tag. BandName leaves out bandId, so a band keeping its own name counts 0.
// ConfigTitle (-1) and unknown tags fall to default and return 0.
int count(TDBMaint &db, int tag, const QString &name, BandId bandId)
{
    switch (tag) {
    case Artist:
        return db.RecordCount(QStringLiteral("select name from artists where name=?"), {name}).value;
    case SongGroup:
        return db.RecordCount(QStringLiteral("select name from songgroups where name=?"), {name}).value;
    case PlaylistTitle:
        return db.RecordCount(QStringLiteral("select name from programname where name=?"), {name}).value;
    case BandName:
        return db.RecordCount(QStringLiteral("select name from bands where name=? and id<>?"), {name, bandId}).value;
    default:
        return 0;
    }
}

// Uses the same cases as count, so an empty key goes exactly with the tags that are never checked.
QString messageKey(int tag)
{
    switch (tag) {
    case Artist: return QStringLiteral("mwArtistExist");
    case SongGroup: return QStringLiteral("mwSongGroupExist");
    case PlaylistTitle: return QStringLiteral("mwProgNameExist");
    case BandName: return QStringLiteral("mwBandNameExist");
    default: return {};
    }
}

} // namespace NameLookup
