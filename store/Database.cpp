// SPDX-License-Identifier: MIT
#include "store/Database.h"

#include "store/SchemaVersion.h"
#include "store/SortCollation.h"
#include "store/SqlFunctions.h"
#include "store/Statement.h"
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
    for (const QString &sql : statements)
        if (!db.ExecSql(sql))
            return false;
    return true;
}

namespace {
// The language the name indexes were built with; the default where none is
// recorded (yet). Read without touching db.LastError.
QString recordedSortLanguage(TDBMaint &db)
{
    Statement q(db, QStringLiteral("select language from SortLanguage"));
    const QString language = q.isValid() && q.step() == Statement::Row ? q.columnText(0) : QString();
    return language.isEmpty() ? QLatin1String(SortCollation::DefaultLanguage) : language;
}

// Every connection compares names by the language its indexes were built
// with, whatever the language of the program: an index is only sound while it
// is read and written in one order.
bool registerFunctions(TDBMaint &db)
{
    if (SqlFunctions::registerAll(db.database(), recordedSortLanguage(db)))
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

QString sortLanguage(TDBMaint &db)
{
    return SortCollation::language(Statement::handleOf(db));
}

bool setSortLanguage(TDBMaint &db, const QString &language)
{
    sqlite3 *handle = Statement::handleOf(db);
    if (!handle) {
        db.LastError = QStringLiteral("the database is not open");
        return false;
    }
    const QString before = SortCollation::language(handle);
    if (before == language && recordedSortLanguage(db) == language)
        return true;
    TDBTransaction tx(db);
    if (!tx.isOpen())
        return false;
    if (!SortCollation::install(handle, language)) {
        db.LastError = QStringLiteral("no collation for the language %1").arg(language);
        return false;
    }
    // The name indexes are in the collation's order: rebuilt in the new one.
    if (db.ExecSql(QStringLiteral("REINDEX %1").arg(QLatin1String(SortCollation::Name)))
        && db.ExecSql(QStringLiteral("delete from SortLanguage"))
        && db.ExecSql(QStringLiteral("insert into SortLanguage (language) values(?)"), {language}) && tx.commit())
        return true;
    SortCollation::install(handle, before); // rolled back: the indexes keep the old order
    return false;
}

} // namespace Database
