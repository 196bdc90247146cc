// SPDX-License-Identifier: MIT
#include "playlists/PlaylistExport.h"

#include "store/TDataset.h"

namespace PlaylistExport {

bool openPlaylist(TDataset &dataset, BandId bandId, int programmeId, const QString &repcfgId)
{
    return dataset.openWith(
        QStringLiteral(
            "SELECT Lists.disp_number AS Sorszám, Songs.title as Cím, iif(Songs.id >0,  Songs.id, ' ')  as Azonosító,   "
            "iif(Songs.id >0 , Keys.key, ' ') as Hangnem, iif(Songs.id >0 ,Members.nname, ' ')  as Énekes "
            "FROM ((Lists INNER JOIN Programme ON Lists.prog_id = Programme.id) INNER JOIN ((Members RIGHT JOIN "
            "((Songcfg LEFT JOIN Measure ON Songcfg.measure_id = Measure.id) LEFT JOIN Keys ON Songcfg.key_id = "
            "Keys.id) ON Members.id = Songcfg.singer_id) INNER JOIN Repcfg ON Songcfg.repcfg_id = Repcfg.id) ON "
            "(Repcfg.band_id = Programme.band_id) AND (Lists.song_id = Songcfg.song_id)) INNER JOIN (Songs INNER JOIN "
            "(Repertoire LEFT JOIN SongGroups ON Repertoire.group_id = SongGroups.id) ON Songs.id = "
            "Repertoire.song_id) ON (Repertoire.band_id = Repcfg.band_id) AND (Songcfg.song_id = Songs.id) "
            "WHERE Repertoire.band_id=? AND Lists.prog_id=? AND Repcfg.id=? ORDER BY Lists.number"),
        {bandId, programmeId, repcfgId});
}

} // namespace PlaylistExport
