// SPDX-License-Identifier: MIT
#include "catalogue/BandOps.h"

namespace BandOps {

TDBList list(TDBMaint &db)
{
    return db.SelectList(QString(), QStringLiteral("select id, name from Bands"), QStringLiteral("ID"),
                         QStringLiteral("NAME"));
}

QString baseConfigurationId(TDBMaint &db, const QString &bandId)
{
    return db.FirstRowText(QStringLiteral("select id from repcfg where band_id=? and type=0"), {bandId});
}

} // namespace BandOps
