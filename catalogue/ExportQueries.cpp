// SPDX-License-Identifier: MIT
#include "catalogue/ExportQueries.h"

#include "catalogue/ProfileOps.h"
#include "store/TDBMaint.h"
#include "store/TDataset.h"

namespace ExportQueries {

bool openProfile(TDataset &dataset, BandId bandId, const QString &profileId)
{
    // The rows of the Profiles page's grid.
    return dataset.openWith(ProfileOps::datasetSql(), {bandId, profileId});
}

bool openRepertoire(TDataset &dataset, BandId bandId, const QString &repcfgId)
{
    // All joins are inner, so a song missing any joined row is dropped. substr(duration,-5) keeps
    // the last five characters. Measure ids other than 0, 1 and 2 give NULL.
    return dataset.openWith(
        QStringLiteral(
            "SELECT Songs.id, Songs.title, Songs.Link, substr(Songs.duration,-5) as duration, SongGroups.name AS "
            "groupname,  Members.nname AS singer_name, Keys.key, Songcfg.tempo, iif (Measure.id=0, ' 4/4',iif("
            "Measure.id=1, ' 3/4' , iif (Measure.id=2,' 6/8', NULL)) )  AS measure, Songcfg.info,  Members.nname AS "
            "member_nname, iif (Repertoire.active=1,'Active','Inactive') as ACTIVE FROM (((((Repertoire INNER JOIN "
            "(Repcfg INNER JOIN Songcfg ON Repcfg.id = Songcfg.repcfg_id) ON (Repcfg.band_id = Repertoire.band_id) "
            "AND (Repertoire.song_id = Songcfg.song_id)) INNER JOIN SongGroups ON Repertoire.group_id = "
            "SongGroups.id) INNER JOIN Keys ON Songcfg.key_id = Keys.id) INNER JOIN Measure ON Songcfg.measure_id = "
            "Measure.id) INNER JOIN Members ON Songcfg.singer_id = Members.id) INNER JOIN Songs ON Songcfg.song_id = "
            "Songs.id WHERE (((Repertoire.band_id)=?))  and  (((Repcfg.id)=?)) GROUP BY Songs.id, Songs.title, "
            "Songs.link, duration, SongGroups.name, Members.nname, Keys.key, Songcfg.tempo, Measure.id, Songcfg.info, "
            "Members.id, Repertoire.active ORDER BY  SongGroups.name COLLATE LOCALE, Songs.title COLLATE LOCALE"),
        {bandId, repcfgId});
}

QString bandName(TDBMaint &db, BandId bandId)
{
    // The first row's text is returned without its outcome, so a failed look-up is not told apart
    // from a missing band.
    return db.FirstRowText(QStringLiteral("select name from bands where id=?"), {bandId}).value;
}

bool isConfigurationOf(TDBMaint &db, BandId bandId, const QString &repcfgId)
{
    // Exactly one matching row counts as belonging. A failed count does not.
    return db.RecordCount(QStringLiteral("select id from repcfg where id=? and band_id=?"), {repcfgId, bandId}).value
           == 1;
}

} // namespace ExportQueries
