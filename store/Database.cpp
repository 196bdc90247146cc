// SPDX-License-Identifier: MIT
#include "store/Database.h"

#include "store/SchemaVersion.h"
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

// Keeps the engine's message when the connection closes.
bool closeFailed(TDBMaint &db)
{
    const QString error = db.LastError;
    const QString statement = db.LastStatement;
    db.Disconnect();
    db.LastError = error;
    db.LastStatement = statement;
    return false;
}
} // namespace

bool connect(TDBMaint &db, const QString &file)
{
    if (!db.Connect(file) || !registerFunctions(db))
        return false;
    return SchemaVersion::checkNotNewer(db) || closeFailed(db);
}

bool openOrCreate(TDBMaint &db, const QString &file)
{
    const bool exists = QFileInfo::exists(file) || QFileInfo(file).isSymLink();
    if (!(exists ? db.Connect(file) : db.Create(file)) || !registerFunctions(db))
        return false;
    // An empty database (a new or zero-length file) gets every step, an older one
    // the steps it lacks, in one transaction.
    if (!SchemaVersion::upgrade(db)) {
        closeFailed(db);
        // Leave no half-made database behind: the next start tries again.
        if (!exists)
            QFile::remove(file);
        return false;
    }
    // Write-ahead logging: a page that is still reading its rows never blocks a
    // worker's import on its own connection, and the worker never blocks the pages.
    db.ExecSql(QStringLiteral("PRAGMA journal_mode=WAL"));
    return true;
}

} // namespace Database
