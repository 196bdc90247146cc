// SPDX-License-Identifier: MIT
#include "testsupport/TestHome.h"

#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QDir>

// Remembers the current QUORVEL_HOME value first, so the destructor can put it back once this
// folder's life ends.
TestHome::TestHome() : m_oldHome(qgetenv("QUORVEL_HOME"))
{
    qputenv("QUORVEL_HOME", m_dir.path().toUtf8());
}

TestHome::~TestHome()
{
    // Restores the value saved by the constructor; nested or later TestHome objects each undo only
    // their own change.
    qputenv("QUORVEL_HOME", m_oldHome);
}

QString TestHome::dbFile() const
{
    // The database file sits directly in the temporary folder, under the name Database::FileName.
    return m_dir.filePath(QString::fromLatin1(Database::FileName));
}

std::unique_ptr<TDBMaint> TestHome::openDb() const
{
    auto db = std::make_unique<TDBMaint>();
    // A database that cannot be opened or created ends the whole run with qFatal, so callers never
    // receive a connection that failed to open.
    if (const Result r = Database::openOrCreate(*db, dbFile()); !r.ok())
        qFatal("cannot open test database: %s", qPrintable(r.error));
    return db;
}
