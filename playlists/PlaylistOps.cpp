// SPDX-License-Identifier: MIT
#include "playlists/PlaylistOps.h"

namespace PlaylistOps {

TDBList list(TDBMaint &db, const QString &bandId, const QString &dateFormat)
{
    return db.SelectList(
        QString(),
        QStringLiteral("SELECT  Lists.prog_id as id , ProgramName.name || ' (' ||  formatdate(Programme.Locdate, ?) || "
                       "') ' || ifnull(Programme.Location, '') as name FROM (ProgramName INNER JOIN Programme ON "
                       "ProgramName.id = Programme.progname_id) INNER JOIN Lists ON Programme.id = Lists.prog_id where "
                       "Programme.band_id=? group by  Lists.prog_id,  ProgramName.name, Programme.Locdate , "
                       "Programme.Location order by Programme.Locdate desc"),
        QStringLiteral("ID"), QStringLiteral("NAME"), {dateFormat, bandId});
}

bool removeUnusedTitles(TDBMaint &db)
{
    return db.ExecSql(QStringLiteral("delete from programName where id not in (select progName_id from programme)"));
}

} // namespace PlaylistOps
