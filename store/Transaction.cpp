// SPDX-License-Identifier: MIT
#include "store/Transaction.h"

#include "store/TDBMaint.h"

Result inTransaction(TDBMaint &db, const std::function<Result()> &body)
{
    TDBTransaction tx(db);
    if (!tx.isOpen())
        return Result::failed(db.LastError);
    const Result result = body();
    if (!result.ok())
        return result;
    if (!tx.commit())
        return Result::failed(db.LastError);
    return result;
}
