// SPDX-License-Identifier: MIT
#include "catalogue/KeyNotation.h"

#include "store/TDBMaint.h"
#include "store/Transaction.h"

namespace KeyNotation {

bool apply(TDBMaint &db, Notation notation)
{
    return inTransaction(db, [&] {
               const bool ok = db.ExecSql(QStringLiteral("delete from keys"))
                               && db.ExecSql(notation == English
                                                 ? QStringLiteral("insert into keys select * from keysEn order by id")
                                                 : QStringLiteral("insert into keys select * from keysGer order by id"));
               return ok ? Result::done() : Result::failed(db.LastError);
           })
        .ok();
}

} // namespace KeyNotation
