// SPDX-License-Identifier: MIT
#include "base/DataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace DataFolder {

namespace {
QString g_path;

QString fallback()
{
    const QString env = qEnvironmentVariable("QUORVEL_HOME");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
} // namespace

QString takeHomeArgument(QStringList &arguments, bool *given)
{
    QString home;
    if (given)
        *given = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--home") && i + 1 < arguments.size()) {
            home = arguments.at(i + 1);
            arguments.remove(i, 2);
            if (given)
                *given = true;
            --i;
        } else if (a.startsWith(QLatin1String("--home="))) {
            home = a.mid(7);
            arguments.removeAt(i);
            if (given)
                *given = true;
            --i;
        }
    }
    return home;
}

QString init(const QStringList &arguments)
{
    QStringList args = arguments;
    QString home = takeHomeArgument(args);
    if (home.isEmpty())
        home = fallback();
    QDir().mkpath(home);
    g_path = QDir::cleanPath(QDir(home).absolutePath());
    return g_path;
}

QString path()
{
    if (!g_path.isEmpty())
        return g_path;
    return QDir::cleanPath(QDir(fallback()).absolutePath());
}

QString file(const QString &name)
{
    return path() + QLatin1Char('/') + name;
}

} // namespace DataFolder
