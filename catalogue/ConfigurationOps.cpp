// SPDX-License-Identifier: MIT
#include "catalogue/ConfigurationOps.h"

#include "store/Transaction.h"

#include "base/Settings.h"
#include "catalogue/BandOps.h"

#include "catalogue/OpsSupport.h"

namespace ConfigurationOps {

// Only the band's configurations, sorted by title with the LOCALE collation.
TDBList list(TDBMaint &db, BandId bandId)
{
    return db.SelectList(QString(),
                         QStringLiteral("SELECT Repcfg.id, Repcfg.title FROM Repcfg where Repcfg.band_id=? order by "
                                        "title collate LOCALE"),
                         QStringLiteral("ID"), QStringLiteral("TITLE"), {bandId}).value;
}

// Returns `stored` when it is one of the band's ids. Otherwise it returns the first id in title
// order, or "-1" when the band has none. Example: stored "7" with ids 3 and 5, where 3 sorts first
// by title, gives "3".
QString validFor(TDBMaint &db, BandId bandId, const QString &stored)
{
    const TDBList configurations = list(db, bandId);
    for (const TDBObjlist &c : configurations) {
        if (c.id.toString() == stored)
            return stored;
    }
    return configurations.isEmpty() ? QStringLiteral("-1") : configurations.first().id.toString();
}

// The setting key is "Repcfg_" plus the band id and defaults to the base configuration. validFor
// then replaces a stale stored id with a current one.
QString chosenFor(TDBMaint &db, Settings &settings, BandId bandId)
{
    const QString base = BandOps::baseConfigurationId(db, bandId);
    return validFor(db, bandId, settings.readString(QStringLiteral("Repcfg_") + bandId.toString(), base));
}

// The type is compared as text. No matching row gives empty text and so false, which also covers
// another band's configuration.
bool isBase(TDBMaint &db, BandId bandId, const QString &repcfgId)
{
    return db.FirstRowText(QStringLiteral("select type from repcfg where band_id=? and id=?"), {bandId, repcfgId}).value
           == QLatin1String("0");
}

// The title check has no band filter, so titles must be unique across all bands. The new row has
// type 1 and copies every songcfg row of the band's base configuration, so a new configuration
// starts as a copy of the base.
Result add(TDBMaint &db, BandId bandId, const QString &title, QString *newId)
{
    const Result check =
        OpsSupport::unused(db, QStringLiteral("select id from repcfg where title=?"), {title});
    if (!check.ok())
        return check;
    int id = -1;
    const Result r = inTransaction(db, [&] {
        // "select max(id) from repcfg" plus one: 1 for an empty table.
        const ResultOf<int> next = OpsSupport::nextId(db, "repcfg", 1);
        if (!next.ok())
            return Result(next);
        id = next.value;
        return OpsSupport::execAll(db, {
            {QStringLiteral("insert into repcfg (id,band_id,title,type) values(?,?,?,1)"), {id, bandId.value(), title}},
            {QStringLiteral("insert into songcfg (repcfg_id,song_id,singer_id,tempo,measure_id,key_id,info) "
                            "select ?, song_id, singer_id, tempo, measure_id, key_id, info from songcfg where repcfg_id in "
                            "(select id from repcfg where band_id=? and type=0)"),
             {id, bandId.value()}},
        });
    });
    if (r.ok() && newId)
        *newId = QString::number(id);
    return r;
}

// Leaving out repcfgId lets a configuration keep its own title.
Result rename(TDBMaint &db, const QString &repcfgId, const QString &title)
{
    const Result check =
        OpsSupport::unused(db, QStringLiteral("select id from repcfg where title=? and id<>?"),
                           {title, repcfgId.toInt()});
    if (!check.ok())
        return check;
    return db.ExecSql(QStringLiteral("update repcfg set title=? where id=?"), {title, repcfgId.toInt()});
}

// The base configuration is refused. Both deletes are limited to the band's configurations, so an
// id from another band matches no rows. Songcfg rows go first while the repcfg row they are
// matched through still exists.
Result remove(TDBMaint &db, BandId bandId, const QString &repcfgId)
{
    if (isBase(db, bandId, repcfgId))
        return Result::refused();
    return OpsSupport::runAll(db, {
        {QStringLiteral("delete from songcfg where repcfg_id=? and repcfg_id in (select id from repcfg where "
                        "band_id=?)"),
         {repcfgId.toInt(), bandId.value()}},
        {QStringLiteral("delete from repcfg where id=? and band_id=?"), {repcfgId.toInt(), bandId.value()}},
    });
}

} // namespace ConfigurationOps
