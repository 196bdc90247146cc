// SPDX-License-Identifier: MIT
#include "store/Transaction.h"

#include "store/TDBMaint.h"

Result inTransaction(TDBMaint &db, const std::function<Result()> &body)
{
    TDBTransaction tx(db);
    if (!tx.isOpen())
        return tx.begun();
    const Result result = body();
    // A refused or failed body returns at once, and the destructor of tx then rolls the
    // transaction back.
    if (!result.ok())
        return result;
    if (const Result committed = tx.commit(); !committed.ok())
        return committed;
    return result;
}
