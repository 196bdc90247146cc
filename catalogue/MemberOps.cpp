// SPDX-License-Identifier: MIT
#include "catalogue/MemberOps.h"

namespace MemberOps {

TDBList list(TDBMaint &db, const QString &bandId)
{
    return db.SelectList(QStringLiteral("*"),
                         QStringLiteral("SELECT Members.id as ID ,  Members.sname || ' ' || Members.fname  as NAME  "
                                        "FROM Members INNER JOIN Memberof ON Members.id = Memberof.member_id where "
                                        "memberof.band_id=? order by Members.sname || ' ' || Members.fname"),
                         QStringLiteral("ID"), QStringLiteral("NAME"), {bandId});
}

} // namespace MemberOps
