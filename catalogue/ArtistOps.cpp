// SPDX-License-Identifier: MIT
#include "catalogue/ArtistOps.h"

namespace ArtistOps {

bool exists(TDBMaint &db, const QString &name)
{
    return db.RecordCount(QStringLiteral("select id from artists where trim(name) = ? collate binary limit 1"), {name}) > 0;
}

TDBList list(TDBMaint &db, const QString &first)
{
    return db.SelectList(first, QStringLiteral("select id, name from artists order by name collate LOCALE"), QStringLiteral("ID"),
                         QStringLiteral("NAME"));
}

Result add(TDBMaint &db, const QString &name, int *newId)
{
    if (!db.ExecSql(QStringLiteral("insert into artists (name) values(?)"), {name}))
        return Result::failed(db.LastError);
    if (newId)
        *newId = db.FirstRowText(QStringLiteral("select last_insert_rowid()")).toInt();
    return Result::done();
}

Result rename(TDBMaint &db, int id, const QString &name)
{
    if (!db.ExecSql(QStringLiteral("update artists set name=? where id=?"), {name, id}))
        return Result::failed(db.LastError);
    return Result::done();
}

int idByName(TDBMaint &db, const QString &name)
{
    const QString id = db.FirstRowText(QStringLiteral("select id from artists where ucase(name)=ucase(?) order by id"), {name});
    return id.isEmpty() ? -1 : id.toInt();
}

Result remove(TDBMaint &db, int id)
{
    // A failed look-up counts as "in use": nothing is deleted then.
    if (db.RecordCount(QStringLiteral("select artist_id from songs where artist_id=?"), {id}) != 0)
        return Result::refused();
    if (!db.ExecSql(QStringLiteral("delete from artists where id=?"), {id}))
        return Result::failed(db.LastError);
    return Result::done();
}

} // namespace ArtistOps

namespace NameLookup {

int count(TDBMaint &db, int tag, const QString &name, BandId bandId)
{
    switch (tag) {
    case Artist:
        return db.RecordCount(QStringLiteral("select name from artists where name=?"), {name});
    case SongGroup:
        return db.RecordCount(QStringLiteral("select name from songgroups where name=?"), {name});
    case PlaylistTitle:
        return db.RecordCount(QStringLiteral("select name from programname where name=?"), {name});
    case BandName:
        return db.RecordCount(QStringLiteral("select name from bands where name=? and id<>?"), {name, bandId});
    default:
        return 0;
    }
}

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
