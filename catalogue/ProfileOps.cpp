// SPDX-License-Identifier: MIT
#include "catalogue/ProfileOps.h"

#include "store/Transaction.h"

#include "catalogue/OpsSupport.h"
#include "store/Statement.h"

namespace {

// Inserts the songs of a profile with one prepared statement.
Result insertSongs(TDBMaint &db, int profileId, const QList<int> &songIds)
{
    // The statement is prepared once and rebound for each song.
    Statement insert(db, QStringLiteral("insert into songprofile (song_id,profile_id) values(?,?)"));
    if (!insert.isValid())
        return Result::failed(insert.error());
    for (const int song : songIds) {
        insert.bindInt(0, song);
        insert.bindInt(1, profileId);
        // The first failing insert stops the loop. The caller's transaction then rolls back
        // everything before it. An empty list is simply done.
        if (!insert.exec())
            return Result::failed(insert.error());
    }
    return Result::done();
}

} // namespace

namespace ProfileOps {

const GridColumns &gridColumns()
{
    static const GridColumns columns{
        {"id", "Songs.id", "colCode", "Code"},
        {"title", "Songs.title", "colTitle", "Title"},
        {"name", "Artists.name", "colArtist", "Artist"},
    };
    return columns;
}

// ?1 is the band and ?2 the profile. Only profiles of type above 0 qualify. A song appears only
// while it is in the band's repertoire and has an artist row.
QString datasetSql(const GridColumns &columns)
{
    // Walks the songs in title order (index), so the first screen needs no sort;
    // the cross joins keep the engine from starting anywhere else.
    return QStringLiteral("SELECT ") + Grid::selectList(columns) + QStringLiteral(
        " FROM profiles CROSS JOIN Songs "
        "CROSS JOIN songprofile ON songprofile.song_id=Songs.id AND songprofile.profile_id=profiles.id "
        "CROSS JOIN Repertoire ON Repertoire.band_id=profiles.band_id AND Repertoire.song_id=Songs.id "
        "JOIN Artists ON Artists.id=Songs.artist_id "
        "WHERE profiles.id=?2 AND profiles.band_id=?1 AND profiles.type>0 "
        "ORDER BY Songs.title COLLATE LOCALE");
}

TDBList list(TDBMaint &db, BandId bandId)
{
    return db.SelectOwnerList(QString(),
                              QStringLiteral("SELECT  profiles.id , profiles.title as name FROM (PROFILES) where "
                                             "profiles.band_id=? and profiles.type>0 "),
                              QStringLiteral("ID"), QStringLiteral("NAME"), {bandId}).value;
}

TDBList songChoices(TDBMaint &db, BandId bandId)
{
    // Only songs of the band's repertoire with ids above 0 are offered, captioned "title -
    // artist".
    return db.SelectList(QString(),
                         QStringLiteral("SELECT Songs.id, Songs.title || ' - ' || artists.name as title FROM (ARTISTS "
                                        "INNER JOIN (Songs INNER JOIN Repertoire ON Songs.id = Repertoire.song_id) ON "
                                        "SONGS.ARTIST_ID=ARTISTS.ID ) WHERE Repertoire.band_id=? and Songs.id>0 "
                                        "ORDER BY Songs.title COLLATE LOCALE"),
                         QStringLiteral("ID"), QStringLiteral("TITLE"), {bandId}).value;
}

QSet<int> songsOf(TDBMaint &db, BandId bandId, const QString &profileId)
{
    QSet<int> ids;
    Statement q(db, QStringLiteral("select songprofile.song_id from songprofile join repertoire on "
                                   "repertoire.song_id=songprofile.song_id and repertoire.band_id=? where "
                                   "songprofile.profile_id=?"));
    // A profile id that is not a number converts to 0.
    q.bindAll({bandId.value(), profileId.toInt()});
    // Songs of the profile that have left the repertoire are not returned.
    while (q.step() == Statement::Row)
        ids.insert(int(q.columnInt(0)));
    return ids;
}

Result create(TDBMaint &db, BandId bandId, const QString &title, const QList<int> &songIds,
                       QString *newId)
{
    // The title check runs before the transaction and covers the profiles of every band.
    const Result check =
        OpsSupport::unused(db, QStringLiteral("select id from profiles where title=?"), {title});
    if (!check.ok())
        return check;
    int id = -1;
    const Result r = inTransaction(db, [&] {
        // "select max(id)+1 from profiles": 0 for an empty table.
        const ResultOf<int> next = OpsSupport::nextId(db, "profiles", 0);
        if (!next.ok())
            return Result(next);
        id = next.value;
        if (const Result inserted = db.ExecSql(
                QStringLiteral("insert into profiles (id,band_id,title,type) values(?,?,?,1)"), {id, bandId.value(), title});
            !inserted.ok())
            return inserted;
        return insertSongs(db, id, songIds);
    });
    if (r.ok() && newId)
        *newId = QString::number(id);
    return r;
}

Result edit(TDBMaint &db, const QString &profileId, const QString &title, const QList<int> &songIds)
{
    const int id = profileId.toInt();
    // The profile itself is excluded, so keeping its title is allowed.
    const Result check =
        OpsSupport::unused(db, QStringLiteral("select id from profiles where title=? and id<>?"), {title, id});
    if (!check.ok())
        return check;
    return inTransaction(db, [&] {
        // The song rows are replaced, not merged. Example: songs {3,5} edited to {5,8} deletes
        // both rows and inserts 5 and 8.
        const Result r = OpsSupport::execAll(db, {
            {QStringLiteral("update profiles set title=? where id=?"), {title, id}},
            {QStringLiteral("delete from songprofile where profile_id=?"), {id}},
        });
        return r.ok() ? insertSongs(db, id, songIds) : r;
    });
}

Result remove(TDBMaint &db, BandId bandId, const QString &profileId)
{
    const QVariantList ids{profileId.toInt(), bandId.value()};
    const ResultOf<int> own =
        db.RecordCount(QStringLiteral("select id from profiles where id=? and band_id=? and type>0"), ids);
    if (!own.ok())
        return own;
    // A profile of another band, of type 0 or missing, gives a count other than 1 and is refused.
    if (own.value != 1)
        return Result::refused();
    // Song rows go before the profile row, and both deletes share one transaction.
    return OpsSupport::runAll(db, {
        {QStringLiteral("delete from songprofile where profile_id=?"), {profileId.toInt()}},
        {QStringLiteral("delete from profiles where id=? and band_id=?"), ids},
    });
}

} // namespace ProfileOps
