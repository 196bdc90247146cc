// SPDX-License-Identifier: MIT
#include "catalogue/ProfileOps.h"

#include "catalogue/OpsSupport.h"
#include "store/Statement.h"

namespace {

// Inserts the songs of a profile with one prepared statement.
CatalogueResult insertSongs(TDBMaint &db, int profileId, const QList<int> &songIds)
{
    Statement insert(db, QStringLiteral("insert into songprofile (song_id,profile_id) values(?,?)"));
    if (!insert.isValid())
        return CatalogueResult::failed(insert.error());
    for (const int song : songIds) {
        insert.bindInt(0, song);
        insert.bindInt(1, profileId);
        if (!insert.exec())
            return CatalogueResult::failed(insert.error());
    }
    return CatalogueResult::done();
}

} // namespace

namespace ProfileOps {

QString datasetSql()
{
    // Walks the songs in title order (index), so the first screen needs no sort;
    // the cross joins keep the engine from starting anywhere else.
    return QStringLiteral(
        "SELECT Songs.id AS id, Songs.title AS title, Artists.name AS name "
        "FROM profiles CROSS JOIN Songs "
        "CROSS JOIN songprofile ON songprofile.song_id=Songs.id AND songprofile.profile_id=profiles.id "
        "CROSS JOIN Repertoire ON Repertoire.band_id=profiles.band_id AND Repertoire.song_id=Songs.id "
        "JOIN Artists ON Artists.id=Songs.artist_id "
        "WHERE profiles.id=?2 AND profiles.band_id=?1 AND profiles.type>0 "
        "ORDER BY Songs.title COLLATE LOCALE");
}

TDBList list(TDBMaint &db, const QString &bandId)
{
    return db.SelectOwnerList(QString(),
                              QStringLiteral("SELECT  profiles.id , profiles.title as name FROM (PROFILES) where "
                                             "profiles.band_id=? and profiles.type>0 "),
                              QStringLiteral("ID"), QStringLiteral("NAME"), {bandId});
}

TDBList songChoices(TDBMaint &db, const QString &bandId)
{
    return db.SelectList(QString(),
                         QStringLiteral("SELECT Songs.id, Songs.title || ' - ' || artists.name as title FROM (ARTISTS "
                                        "INNER JOIN (Songs INNER JOIN Repertoire ON Songs.id = Repertoire.song_id) ON "
                                        "SONGS.ARTIST_ID=ARTISTS.ID ) WHERE Repertoire.band_id=? and Songs.id>0 "
                                        "ORDER BY Songs.title COLLATE LOCALE"),
                         QStringLiteral("ID"), QStringLiteral("TITLE"), {bandId});
}

QSet<int> songsOf(TDBMaint &db, const QString &bandId, const QString &profileId)
{
    QSet<int> ids;
    Statement q(db, QStringLiteral("select songprofile.song_id from songprofile join repertoire on "
                                   "repertoire.song_id=songprofile.song_id and repertoire.band_id=? where "
                                   "songprofile.profile_id=?"));
    q.bindAll({bandId.toInt(), profileId.toInt()});
    while (q.step() == Statement::Row)
        ids.insert(int(q.columnInt(0)));
    return ids;
}

CatalogueResult create(TDBMaint &db, const QString &bandId, const QString &title, const QList<int> &songIds,
                       QString *newId)
{
    const CatalogueResult check =
        OpsSupport::unused(db, QStringLiteral("select id from profiles where title=?"), {title});
    if (!check.ok())
        return check;
    TDBTransaction tx(db);
    if (!tx.isOpen())
        return CatalogueResult::failed(db.LastError);
    const int id = OpsSupport::nextId(db, "profiles");
    if (id < 0)
        return CatalogueResult::failed(db.LastError);
    if (!db.ExecSql(QStringLiteral("insert into profiles (id,band_id,title,type) values(?,?,?,1)"),
                    {id, bandId.toInt(), title}))
        return CatalogueResult::failed(db.LastError);
    const CatalogueResult r = insertSongs(db, id, songIds);
    if (!r.ok())
        return r;
    if (!tx.commit())
        return CatalogueResult::failed(db.LastError);
    if (newId)
        *newId = QString::number(id);
    return CatalogueResult::done();
}

CatalogueResult edit(TDBMaint &db, const QString &profileId, const QString &title, const QList<int> &songIds)
{
    const int id = profileId.toInt();
    const CatalogueResult check =
        OpsSupport::unused(db, QStringLiteral("select id from profiles where title=? and id<>?"), {title, id});
    if (!check.ok())
        return check;
    TDBTransaction tx(db);
    if (!tx.isOpen())
        return CatalogueResult::failed(db.LastError);
    const CatalogueResult r = OpsSupport::execAll(db, {
        {QStringLiteral("update profiles set title=? where id=?"), {title, id}},
        {QStringLiteral("delete from songprofile where profile_id=?"), {id}},
    });
    if (!r.ok())
        return r;
    const CatalogueResult songs = insertSongs(db, id, songIds);
    if (!songs.ok())
        return songs;
    if (!tx.commit())
        return CatalogueResult::failed(db.LastError);
    return CatalogueResult::done();
}

CatalogueResult remove(TDBMaint &db, const QString &bandId, const QString &profileId)
{
    const QVariantList ids{profileId.toInt(), bandId.toInt()};
    const int own = db.RecordCount(QStringLiteral("select id from profiles where id=? and band_id=? and type>0"), ids);
    if (own != 1)
        return own < 0 ? CatalogueResult::failed(db.LastError) : CatalogueResult::refused();
    return OpsSupport::runAll(db, {
        {QStringLiteral("delete from songprofile where profile_id=?"), {profileId.toInt()}},
        {QStringLiteral("delete from profiles where id=? and band_id=?"), ids},
    });
}

} // namespace ProfileOps
