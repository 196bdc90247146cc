// SPDX-License-Identifier: MIT
#include "playlists/PlaylistOps.h"

namespace PlaylistOps {

TDBList list(TDBMaint &db, const QString &bandId, const QString &dateFormat)
{
    return db.SelectList(
        QString(),
        // The band's playlists that have entries, read through the indexes on
        // band and playlist: the cost does not grow with other bands' playlists.
        QStringLiteral("SELECT Programme.id as id , ProgramName.name || ' (' ||  formatdate(Programme.Locdate, ?) || "
                       "') ' || ifnull(Programme.Location, '') as name FROM ProgramName INNER JOIN Programme ON "
                       "ProgramName.id = Programme.progname_id where Programme.band_id=? and exists (select 1 from "
                       "Lists where Lists.prog_id = Programme.id) order by Programme.Locdate desc"),
        QStringLiteral("ID"), QStringLiteral("NAME"), {dateFormat, bandId});
}

bool removeUnusedTitles(TDBMaint &db)
{
    return db.ExecSql(QStringLiteral("delete from programName where id not in (select progName_id from programme)"));
}

} // namespace PlaylistOps
