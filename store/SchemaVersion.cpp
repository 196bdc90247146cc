// SPDX-License-Identifier: MIT
#include "store/SchemaVersion.h"

#include "store/Database.h"
#include "store/TDBMaint.h"

#include <array>

namespace SchemaVersion {

namespace {

Result execAll(TDBMaint &db, std::initializer_list<const char *> statements)
{
    for (const char *sql : statements)
        if (const Result r = db.ExecSql(QLatin1String(sql)); !r.ok())
            return r;
    return Result::done();
}

// 2: the indexes that let the first screens show without sorting everything.
// Databases made before they joined the schema script lack some of them.
Result firstScreenIndexes(TDBMaint &db)
{
    return execAll(db, {
        "CREATE INDEX IF NOT EXISTS Songs_title ON Songs (title)",
        "CREATE INDEX IF NOT EXISTS SongGroups_name ON SongGroups (name)",
        "CREATE INDEX IF NOT EXISTS Repertoire_group ON Repertoire (band_id, group_id, song_id, active)",
        "CREATE INDEX IF NOT EXISTS Lists_prog ON Lists (prog_id)",
        "CREATE INDEX IF NOT EXISTS Programme_band ON Programme (band_id)",
    });
}

// 3: the playlists' target lengths, a local table that never enters the
// exchanged document. Earlier programs made it when a target was first set.
Result playlistTargets(TDBMaint &db)
{
    return execAll(db, {"CREATE TABLE IF NOT EXISTS PlaylistTarget (band_id integer not null, locdate text not null, "
                        "minutes integer not null, primary key (band_id, locdate))"});
}

// 4: lists ordered the way the language sorts. The indexes that serve the
// first screens by name are in the order of the collation LOCALE, which
// follows a language; the local table SortLanguage records the one they were
// built with (the one this connection sorts by).
Result languageOrder(TDBMaint &db)
{
    const Result indexes = execAll(db, {
        "CREATE TABLE SortLanguage (language TEXT NOT NULL)",
        "DROP INDEX IF EXISTS Songs_title",
        "CREATE INDEX Songs_title ON Songs (title COLLATE LOCALE)",
        "DROP INDEX IF EXISTS SongGroups_name",
        "CREATE INDEX SongGroups_name ON SongGroups (name COLLATE LOCALE)",
    });
    if (!indexes.ok())
        return indexes;
    return db.ExecSql(QStringLiteral("INSERT INTO SortLanguage (language) VALUES (?)"), {Database::sortLanguage(db)});
}

using Step = Result (*)(TDBMaint &);
constexpr std::array<Step, 4> Steps = {
    Database::createSchema,
    firstScreenIndexes,
    playlistTargets,
    languageOrder,
};

bool hasTables(TDBMaint &db)
{
    return db.FirstRowText(QStringLiteral("select count(*) from sqlite_master where type='table'")).value.toInt() > 0;
}

// The recorded version when this program knows it; failed, with the reason, otherwise.
ResultOf<int> knownVersion(TDBMaint &db)
{
    const ResultOf<int> version = recorded(db);
    if (!version.ok() || version.value <= latest())
        return version;
    return {Result::failed(QStringLiteral("The database was made by a newer version of the program (schema version "
                                          "%1; this version knows up to %2). It was left unchanged: use the newer "
                                          "version.")
                               .arg(version.value)
                               .arg(latest())),
            -1};
}

} // namespace

int latest()
{
    return int(Steps.size());
}

ResultOf<int> recorded(TDBMaint &db)
{
    const ResultOf<QString> version = db.FirstRowText(QStringLiteral("PRAGMA user_version"));
    if (!version.ok())
        return {version, -1};
    bool ok = false;
    const int n = version.value.toInt(&ok);
    if (!ok)
        return {Result::failed(QStringLiteral("cannot read the database's schema version")), -1};
    return ResultOf<int>::of(n);
}

Result checkNotNewer(TDBMaint &db)
{
    return knownVersion(db);
}

Result upgrade(TDBMaint &db)
{
    // Read inside the transaction: another start may have done it meanwhile.
    TDBTransaction tx(db);
    if (!tx.isOpen())
        return tx.begun();
    const ResultOf<int> known = knownVersion(db);
    if (!known.ok())
        return known;
    int version = known.value;
    if (version == latest())
        return tx.commit();
    if (version == 0 && hasTables(db))
        version = 1; // made before versions were recorded: it has the schema script
    for (int step = version; step < latest(); ++step)
        if (const Result r = Steps[size_t(step)](db); !r.ok())
            return r;
    if (const Result r = db.ExecSql(QStringLiteral("PRAGMA user_version = %1").arg(latest())); !r.ok())
        return r;
    return tx.commit();
}

} // namespace SchemaVersion
