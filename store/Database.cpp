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

Result createSchema(TDBMaint &db)
{
    const QStringList statements = scriptStatements();
    if (statements.isEmpty())
        return Result::failed(QStringLiteral("the schema script is missing"));
    for (const QString &sql : statements)
        if (const Result r = db.ExecSql(sql); !r.ok())
            return r;
    return Result::done();
}

namespace {
// The language the name indexes were built with; the default where none is
// recorded (yet).
QString recordedSortLanguage(TDBMaint &db)
{
    Statement q(db, QStringLiteral("select language from SortLanguage"));
    const QString language = q.isValid() && q.step() == Statement::Row ? q.columnText(0) : QString();
    return language.isEmpty() ? QLatin1String(SortCollation::DefaultLanguage) : language;
}

// The connection's collation compares by `language` from now on: registered
// the first time, switched in place after that.
bool compareBy(TDBMaint &db, const QString &language)
{
    if (SortCollation::Collator *collator = db.sortCollator())
        return SortCollation::switchTo(*collator, language);
    SortCollation::Collator *collator = SortCollation::install(Statement::handleOf(db), language);
    db.setSortCollator(collator);
    return collator != nullptr;
}

// Every connection compares names by the language its indexes were built
// with, whatever the language of the program: an index is only sound while it
// is read and written in one order.
Result registerFunctions(TDBMaint &db)
{
    if (SqlFunctions::registerAll(Statement::handleOf(db)) && compareBy(db, recordedSortLanguage(db)))
        return Result::done();
    db.Disconnect();
    return Result::failed(QStringLiteral("cannot register the SQL helper functions"));
}

// The connection closes; the failure stays as it was.
Result closed(TDBMaint &db, const Result &failure)
{
    db.Disconnect();
    return failure;
}
} // namespace

Result connect(TDBMaint &db, const QString &file)
{
    if (const Result opened = db.Connect(file); !opened.ok())
        return opened;
    if (const Result registered = registerFunctions(db); !registered.ok())
        return registered;
    if (const Result current = SchemaVersion::checkNotNewer(db); !current.ok())
        return closed(db, current);
    return Result::done();
}

Result openOrCreate(TDBMaint &db, const QString &file)
{
    const bool exists = QFileInfo::exists(file) || QFileInfo(file).isSymLink();
    if (const Result opened = exists ? db.Connect(file) : db.Create(file); !opened.ok())
        return opened;
    if (const Result registered = registerFunctions(db); !registered.ok())
        return registered;
    // An empty database (a new or zero-length file) gets every step, an older one
    // the steps it lacks, in one transaction.
    if (const Result upgraded = SchemaVersion::upgrade(db); !upgraded.ok()) {
        closed(db, upgraded);
        // Leave no half-made database behind: the next start tries again.
        if (!exists)
            QFile::remove(file);
        return upgraded;
    }
    // Write-ahead logging: a page that is still reading its rows never blocks a
    // worker's import on its own connection, and the worker never blocks the pages.
    db.ExecSql(QStringLiteral("PRAGMA journal_mode=WAL"));
    return Result::done();
}

QString sortLanguage(TDBMaint &db)
{
    return SortCollation::language(db.sortCollator());
}

Result setSortLanguage(TDBMaint &db, const QString &language)
{
    if (!Statement::handleOf(db))
        return Result::failed(QStringLiteral("the database is not open"));
    const QString before = sortLanguage(db);
    if (before == language && recordedSortLanguage(db) == language)
        return Result::done();
    TDBTransaction tx(db);
    if (!tx.isOpen())
        return tx.begun();
    if (!compareBy(db, language))
        return Result::failed(QStringLiteral("no collation for the language %1").arg(language));
    // The name indexes are in the collation's order: rebuilt in the new one.
    Result r = db.ExecSql(QStringLiteral("REINDEX %1").arg(QLatin1String(SortCollation::Name)));
    if (r.ok())
        r = db.ExecSql(QStringLiteral("delete from SortLanguage"));
    if (r.ok())
        r = db.ExecSql(QStringLiteral("insert into SortLanguage (language) values(?)"), {language});
    if (r.ok())
        r = tx.commit();
    if (!r.ok())
        compareBy(db, before); // rolled back: the indexes keep the old order
    return r;
}

} // namespace Database
