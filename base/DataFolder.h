// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The one folder that holds everything of a run: quorvel.ini, quorvel.db,
// quorvel_log.txt, Savings/, work.mid and XLS/.
namespace DataFolder {

// The folder of backup files inside the data folder.
inline constexpr const char *Savings = "Savings";

// Picks the folder: `--home DIR` among the arguments, else $QUORVEL_HOME (an
// empty one counts as unset), else the platform's application data folder. Creates it when missing and remembers it.
// Returns the folder (without trailing separator).
QString init(const QStringList &arguments);

// The folder chosen by init(); falls back to $QUORVEL_HOME / the platform folder
// when init() was never called.
QString path();

// path() + "/" + name.
QString file(const QString &name);

// Removes "--home DIR" (or "--home=DIR") from the list; returns the DIR given, or
// empty. *given tells whether the option was there at all: an empty DIR given is
// a usage error for the caller, never the default folder.
QString takeHomeArgument(QStringList &arguments, bool *given = nullptr);

} // namespace DataFolder
