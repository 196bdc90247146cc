// SPDX-License-Identifier: MIT
#include "catalogue/KeyNotation.h"

#include "store/TDBMaint.h"

namespace KeyNotation {

bool apply(TDBMaint &db, Notation notation)
{
    TDBTransaction tx(db);
    const bool ok = db.ExecSql(QStringLiteral("delete from keys"))
                    && db.ExecSql(notation == English
                                      ? QStringLiteral("insert into keys select * from keysEn order by id")
                                      : QStringLiteral("insert into keys select * from keysGer order by id"));
    return ok && tx.commit();
}

} // namespace KeyNotation
