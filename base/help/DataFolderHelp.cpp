// SPDX-License-Identifier: MIT
// The data folder as the programs' help pages describe it (DataFolder picks it).
#include "base/help/HelpPage.h"

namespace Help {

Entry homeOption()
{
    // One entry with two terms, the two spellings of the option, which share a single text.
    return {{QStringLiteral("--home DIR"), QStringLiteral("--home=DIR")},
            QStringLiteral("Work in the data folder DIR (made when missing) instead of $QUORVEL_HOME or the default "
                           "~/.local/share/Quorvel. An empty DIR is a usage error, never the default folder.")};
}

QList<Entry> dataFolderEnvironment()
{
    // The last entry lists three variable names as the terms of one text. In plain help, more than
    // one term puts each term on its own line above the text.
    return {
        {{QStringLiteral("QUORVEL_HOME")},
         QStringLiteral("The data folder when --home is not given; an empty value counts as unset.")},
        {{QStringLiteral("XDG_DATA_HOME")},
         QStringLiteral("Where the default data folder Quorvel lies: ~/.local/share when unset.")},
        {{QStringLiteral("LANG"), QStringLiteral("LC_ALL"), QStringLiteral("LC_MESSAGES")},
         QStringLiteral("The language of the messages: Hungarian for a Hungarian locale, English otherwise.")},
    };
}

Section dataFolderFiles()
{
    // A section titled Files in Path style, so the manual page sets each file name in italics. In
    // plain help each text is filled from column 24, which wraps the long quorvel.ini description
    // over several lines. The short file names fit before column 24, so each shares its first line
    // with its text.
    return {QStringLiteral("Files"),
            Section::Path,
            {
                {{QStringLiteral("quorvel.db")}, QStringLiteral("The database (SQLite), made when missing.")},
                {{QStringLiteral("quorvel.ini")},
                 QStringLiteral("The settings, written through at every change. Its section Settings holds, among "
                                "others, serverKey (the salt of the server link's message checksum), wsdl (the web "
                                "service's description), connectTimeoutMS, sendTimeoutMS, receiveTimeoutMS and "
                                "wsCaFile (a PEM file of certificates trusted besides the system's).")},
                {{QStringLiteral("quorvel_log.txt")}, QStringLiteral("The activity log.")},
                {{QStringLiteral("Savings/")},
                 QStringLiteral("Backup files (*.exp). Every import of a whole database first saves the current one "
                                "as auto_before_import_*.exp; the last 10 are kept, and restoring one undoes the "
                                "import.")},
                {{QStringLiteral("XLS/")}, QStringLiteral("Workbooks, under their generated names.")},
                {{QStringLiteral("work.mid")}, QStringLiteral("The metronome's click track.")},
            },
            QStringLiteral("All in the data folder: DIR of --home, else $QUORVEL_HOME, else ~/.local/share/Quorvel "
                           "($XDG_DATA_HOME/Quorvel).")};
}

} // namespace Help
