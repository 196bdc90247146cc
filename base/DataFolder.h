// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The one folder that holds everything of a run: quorvel.ini, quorvel.db,
// quorvel_log.txt, Savings/, work.mid and XLS/. A value: each program (and
// each test) holds the folder it works in.
class DataFolder
{
public:
    // The folder of backup files, inside the data folder (workbooks: Workbook::Folder).
    static constexpr const char *Savings = "Savings";

    DataFolder() = default;
    // The folder at `path`, made absolute and clean (not created).
    explicit DataFolder(const QString &path);

    // Picks the folder: `--home DIR` among the arguments, else $QUORVEL_HOME
    // (an empty one counts as unset), else the platform's application data
    // folder; creates it when missing.
    static DataFolder fromArguments(const QStringList &arguments);

    // Without trailing separator.
    QString path() const { return m_path; }
    bool isEmpty() const { return m_path.isEmpty(); }
    // path() + "/" + name.
    QString file(const QString &name) const;
    // The folder of backup files.
    QString savingsFolder() const;
    // The database file.
    QString databaseFile() const;

    // Removes "--home DIR" (or "--home=DIR") from the list; returns the DIR
    // given, or empty. *given tells whether the option was there at all: an
    // empty DIR given is a usage error for the caller, never the default folder.
    static QString takeHomeArgument(QStringList &arguments, bool *given = nullptr);

private:
    QString m_path;
};
