// SPDX-License-Identifier: MIT
#include "store/Database.h"

#include "store/SqlFunctions.h"
#include "store/TDBMaint.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace Database {

namespace {

// The script's statements: comment lines dropped, split at the ";" that ends a line.
QStringList scriptStatements()
{
    QFile f(QStringLiteral(":/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList statements;
    QString current;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            statements << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

} // namespace

bool createSchema(TDBMaint &db)
{
    const QStringList statements = scriptStatements();
    if (statements.isEmpty()) {
        db.LastError = QStringLiteral("the schema script is missing");
        db.LastStatement = QStringLiteral(":/schema.sql");
        return false;
    }
    TDBTransaction tx(db);
    if (!tx.isOpen())
        return false;
    for (const QString &sql : statements)
        if (!db.ExecSql(sql))
            return false;
    return tx.commit();
}

namespace {
bool registerFunctions(TDBMaint &db)
{
    if (SqlFunctions::registerAll(db.database()))
        return true;
    db.LastError = QStringLiteral("cannot register the SQL helper functions");
    db.Disconnect();
    return false;
}
} // namespace

bool connect(TDBMaint &db, const QString &file)
{
    return db.Connect(file) && registerFunctions(db);
}

bool openOrCreate(TDBMaint &db, const QString &file)
{
    if (QFileInfo::exists(file) || QFileInfo(file).isSymLink()) {
        if (!db.Connect(file))
            return false;
        // An empty database (a zero-length file, say) holds nothing to keep: give it the schema.
        if (db.RecordCount(QStringLiteral("select name from sqlite_master")) == 0 && !createSchema(db)) {
            db.Disconnect();
            return false;
        }
    } else {
        if (!db.Create(file))
            return false;
        if (!createSchema(db)) {
            // Leave no half-made database behind: the next start tries again.
            const QString error = db.LastError;
            const QString statement = db.LastStatement;
            db.Disconnect();
            QFile::remove(file);
            db.LastError = error;
            db.LastStatement = statement;
            return false;
        }
    }
    // Write-ahead logging: a page that is still reading its rows never blocks a
    // worker's import on its own connection, and the worker never blocks the pages.
    db.ExecSql(QStringLiteral("PRAGMA journal_mode=WAL"));
    // Databases made before an index joined the schema get it once.
    for (const char *index : {"CREATE INDEX IF NOT EXISTS Songs_title ON Songs (title)",
                              "CREATE INDEX IF NOT EXISTS Lists_prog ON Lists (prog_id)",
                              "CREATE INDEX IF NOT EXISTS Programme_band ON Programme (band_id)"})
        db.ExecSql(QLatin1String(index));
    return registerFunctions(db);
}

} // namespace Database
