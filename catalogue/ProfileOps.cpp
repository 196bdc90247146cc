// SPDX-License-Identifier: MIT
#include "catalogue/ProfileOps.h"

namespace ProfileOps {

TDBList list(TDBMaint &db, const QString &bandId)
{
    return db.SelectOwnerList(QString(),
                              QStringLiteral("SELECT  profiles.id , profiles.title as name FROM (PROFILES) where "
                                             "profiles.band_id=? and profiles.type>0 "),
                              QStringLiteral("ID"), QStringLiteral("NAME"), {bandId});
}

} // namespace ProfileOps
