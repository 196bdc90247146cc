// SPDX-License-Identifier: MIT
#include "catalogue/KeyNotation.h"

#include "base/Settings.h"
#include "store/TDBMaint.h"
#include "store/Transaction.h"

namespace KeyNotation {

Notation stored(const Settings &settings)
{
    // Default 1 makes German the choice when nothing is stored. Any non-zero value reads as
    // German.
    return settings.readInt(QStringLiteral("ixRbKeynote"), 1) != 0 ? German : English;
}

Lyrics::Notation chordNotation(const Settings &settings)
{
    return stored(settings) == German ? Lyrics::Notation::German : Lyrics::Notation::English;
}

Result apply(TDBMaint &db, Notation notation)
{
    // Emptying and refilling share one transaction, so a failed insert does not leave Keys empty.
    return inTransaction(db, [&] {
        const Result emptied = db.ExecSql(QStringLiteral("delete from keys"));
        if (!emptied.ok())
            return emptied;
        return db.ExecSql(notation == English ? QStringLiteral("insert into keys select * from keysEn order by id")
                                              : QStringLiteral("insert into keys select * from keysGer order by id"));
    });
}

} // namespace KeyNotation
