// SPDX-License-Identifier: MIT
#include "catalogue/RepertoireOps.h"

namespace RepertoireOps {

TDBList groupList(TDBMaint &db, const QString &bandId)
{
    return db.SelectList(QStringLiteral("*"),
                         QStringLiteral("Select SongGroups.id, SongGroups.name from (SongGroups inner join SongGroupsOf "
                                        "on SongGroupsOf.group_id=SongGroups.id) where SongGroupsOf.band_id=? order by "
                                        "name"),
                         QStringLiteral("ID"), QStringLiteral("name"), {bandId});
}

} // namespace RepertoireOps
