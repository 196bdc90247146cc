// SPDX-License-Identifier: MIT
#include "FuzzSupport.h"

#include "base/texts/Texts.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

namespace {
// Members are built in declaration order: argc and argv exist before the QCoreApplication that
// keeps a reference to argc, and the temporary folder exists before the constructor body opens the
// database inside it.
struct Process
{
    int argc = 1;
    char name[8] = "fuzzer";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    TDBMaint db;

    Process()
    {
        qputenv("QUORVEL_HOME", dir.path().toUtf8());
        if (const Result r = Database::openOrCreate(db, dir.filePath(QStringLiteral("quorvel.db"))); !r.ok())
            qFatal("cannot create the database: %s", qPrintable(r.error));
        db.ExecSql(QStringLiteral("PRAGMA synchronous=OFF"));
    }
};

Process &process()
{
    // A function-local static: the application, folder and database are made on the first call and
    // shared by every later call in the process.
    static Process p;
    return p;
}
} // namespace

QString home()
{
    return process().dir.path();
}

TDBMaint &database()
{
    return process().db;
}

void require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

} // namespace Fuzz
