// SPDX-License-Identifier: MIT
#include "catalogue/RunAll.h"

#include "store/TDBMaint.h"

namespace Catalogue {

CatalogueResult runAll(TDBMaint &db, const Statements &statements)
{
    // Opened before any statement runs; if it cannot open, nothing is executed and the engine's
    // last error is returned.
    TDBTransaction tx(db);
    if (!tx.isOpen())
        return CatalogueResult::failed(db.LastError);
    // Stops at the first failing statement, so later statements never run and nothing is
    // committed.
    for (const auto &[sql, binds] : statements) {
        if (!db.ExecSql(sql, binds))
            return CatalogueResult::failed(db.LastError);
    }
    // A failed commit is reported like a failed statement.
    if (!tx.commit())
        return CatalogueResult::failed(db.LastError);
    return CatalogueResult::done();
}

} // namespace Catalogue
