// SPDX-License-Identifier: MIT
#include "base/DataFolder.h"

#include "store/Database.h"

#include <QDir>
#include <QStandardPaths>

namespace {
// An empty $QUORVEL_HOME counts as unset and falls through to Qt's writable application data
// location.
QString fallback()
{
    const QString env = qEnvironmentVariable("QUORVEL_HOME");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
} // namespace

// The path is made absolute against the current directory and cleaned, so "a/../b/" becomes
// "<cwd>/b" with no trailing separator.
DataFolder::DataFolder(const QString &path) : m_path(QDir::cleanPath(QDir(path).absolutePath()))
{
}

QString DataFolder::takeHomeArgument(QStringList &arguments, bool *given)
{
    QString home;
    if (given)
        *given = false;
    // Scans the whole list so that every occurrence is removed and the last one wins. After a
    // removal, --i looks again at the element that moved into slot i.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // A bare "--home" as the last argument has no value, so neither branch takes it and it
        // stays in the list.
        if (a == QLatin1String("--home") && i + 1 < arguments.size()) {
            home = arguments.at(i + 1);
            arguments.remove(i, 2);
            if (given)
                *given = true;
            --i;
        } else if (a.startsWith(QLatin1String("--home="))) {
            // 7 is the length of "--home=", so "--home=" on its own gives an empty DIR with *given
            // set to true.
            home = a.mid(7);
            arguments.removeAt(i);
            if (given)
                *given = true;
            --i;
        }
    }
    return home;
}

DataFolder DataFolder::fromArguments(const QStringList &arguments)
{
    QStringList args = arguments;
    // Works on a copy, so the caller's list is untouched. An empty DIR here falls back just like
    // an absent option.
    QString home = takeHomeArgument(args);
    if (home.isEmpty())
        home = fallback();
    QDir().mkpath(home);
    return DataFolder(home);
}

QString DataFolder::file(const QString &name) const
{
    return m_path + QLatin1Char('/') + name;
}

QString DataFolder::savingsFolder() const
{
    return file(QLatin1String(Savings));
}

QString DataFolder::databaseFile() const
{
    return file(QLatin1String(Database::FileName));
}
