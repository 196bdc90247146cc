// SPDX-License-Identifier: MIT
#include "app/QuorvelHelp.h"

namespace QuorvelHelp {

// Builds the window program's page from parts it shares with quorvelctl's page: the --home option,
// the standard options, and the data folder's variables and files. Only what belongs to the window
// itself is added here.
Help::Page page()
{
    Help::Section options{QStringLiteral("Options"),
                          Help::Section::Syntax,
                          {Help::homeOption()},
                          QStringLiteral("Besides these, quorvel takes the standard options of Qt programs, such as "
                                         "-platform NAME, -style NAME and -reverse.")};
    // The standard options are appended after --home, so --home heads the Options section.
    options.entries << Help::standardOptions();
    Help::Section environment{QStringLiteral("Environment"), Help::Section::Name, Help::dataFolderEnvironment()};
    // The data folder's variables come first; the two added here matter only to the window
    // program: the platform plugin the window shows through, and the server program that the Stage
    // menu starts.
    environment.entries << Help::Entry{{QStringLiteral("QT_QPA_PLATFORM")},
                                       QStringLiteral("The Qt platform plugin to show the window with, such as "
                                                      "xcb or wayland.")}
                         << Help::Entry{{QStringLiteral("QUORVEL_SERVER")},
                                        QStringLiteral("The quorvel-server program the Stage menu starts to serve the "
                                                       "members' view, instead of the one beside quorvel or on the PATH.")};
    // Fields in order: the name, the one-line summary, the two synopsis lines, the description
    // (paragraphs split by blank lines), the sections (options, exit status, environment,
    // data-folder files) and the see-also list.
    return {QStringLiteral("quorvel"),
            QStringLiteral("the band leader's editor of songs, repertoires and playlists"),
            {QStringLiteral("[--home DIR] [QT-OPTION...]"), QStringLiteral("--help | --help=man | --version")},
            QStringLiteral("Quorvel keeps a song and artist catalogue shared by several bands; each band's "
                           "repertoire, song groups and performance configurations (singer, key, tempo, measure, "
                           "info, active); dated playlists with breaks and running times; song profiles; members "
                           "and their stage devices.\n\n"
                           "It prints and exports playlists, plays a click track at a song's tempo, backs the whole "
                           "database up as one checksummed JSON document, and exchanges that document with a local "
                           "server and a web service. It speaks Hungarian on a Hungarian system and English "
                           "elsewhere.\n\n"
                           "quorvelctl(1) does much of the same work without the window."),
            {options,
             {QStringLiteral("Exit status"),
              Help::Section::Name,
              {
                  {{QStringLiteral("0")}, QStringLiteral("The window was closed.")},
                  {{QStringLiteral("1")},
                   QStringLiteral("The database could not be opened; the engine's message was shown and nothing "
                                  "was written.")},
                  {{QStringLiteral("2")}, QStringLiteral("A usage error, such as --home without a folder.")},
              }},
             environment, Help::dataFolderFiles()},
            {QStringLiteral("quorvelctl(1)")}};
}

} // namespace QuorvelHelp
