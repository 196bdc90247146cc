// SPDX-License-Identifier: MIT
// What quorvelctl --help and its manual page say besides the commands.
#include "app/ctl/CtlHelp.h"

namespace Ctl {

namespace {

// One entry per command, in the order given. Each line of `arguments` becomes one term, "name
// arguments"; for example, name restore with arguments FILE gives "restore FILE". An empty string
// still splits into one empty line, so a command that takes nothing gets one term, its bare name.
Help::Section commandsSection(std::span<const Command> commands)
{
    Help::Section section{QStringLiteral("Commands"), Help::Section::Syntax, {}};
    for (const Command &c : commands) {
        Help::Entry entry{{}, QString::fromUtf8(c.text), QString::fromUtf8(c.details)};
        for (const QString &arguments : QString::fromUtf8(c.arguments).split(QLatin1Char('\n')))
            entry.terms << (arguments.isEmpty() ? QString::fromUtf8(c.name)
                                                : QString::fromUtf8(c.name) + QLatin1Char(' ') + arguments);
        section.entries << entry;
    }
    return section;
}

// The options that the commands share, each described once; which command takes which comes from
// the usage lines in the Commands section. The standard options are appended last.
Help::Section optionsSection()
{
    Help::Section section{
        QStringLiteral("Options"),
        Help::Section::Syntax,
        {
            Help::homeOption(),
            {{QStringLiteral("--band ID")}, QStringLiteral("The band, by its id.")},
            {{QStringLiteral("--playlist ID")}, QStringLiteral("The band's playlist, by its id.")},
            {{QStringLiteral("--profile ID")}, QStringLiteral("The band's profile, by its id.")},
            {{QStringLiteral("--config ID")},
             QStringLiteral("The repertoire configuration, by its id; by default the band's stored one, else its "
                            "base configuration.")},
            {{QStringLiteral("--entry N")},
             QStringLiteral("The playlist's entry that plays, counted from 1 over its rows, breaks included.")},
            {{QStringLiteral("--stop")}, QStringLiteral("Live mode ends: nothing plays.")},
            {{QStringLiteral("--pdf FILE")}, QStringLiteral("The PDF file to write.")},
            {{QStringLiteral("-o FILE")}, QStringLiteral("The file to write instead of the command's default.")},
            {{QStringLiteral("--dry-run")}, QStringLiteral("Print every row's outcome; import nothing.")},
            {{QStringLiteral("--skip-refused")}, QStringLiteral("Import the rows that are taken even when others are refused.")},
            {{QStringLiteral("--user NAME")}, QStringLiteral("The web service's user name (taken in lower case).")},
            {{QStringLiteral("--schema NAME")}, QStringLiteral("The web service's schema.")},
            {{QStringLiteral("--wsdl URL")},
             QStringLiteral("The address of the service's description; by default the setting wsdl. A call is never "
                            "sent on to another origin by a redirect.")},
            {{QStringLiteral("--tempo N")}, QStringLiteral("Beats per minute, 1 to 1000.")},
            {{QStringLiteral("--measure 4/4|3/4|6/8")}, QStringLiteral("The measure of the click track.")},
            {{QStringLiteral("--accent")}, QStringLiteral("Accent the first beat of every bar.")},
            {{QStringLiteral("--subdivision")}, QStringLiteral("Click the subdivisions of every beat too.")},
        },
        QStringLiteral("Each command takes the options its usage line shows, in any order after its name.")};
    section.entries << Help::standardOptions();
    return section;
}

} // namespace

// The commands come from `commands`, so the page lists the same set main() runs. The remaining
// sections are appended in the order Exit status, Environment, Files, after Commands and Options.
Help::Page helpPage(std::span<const Command> commands)
{
    Help::Page page{
        QStringLiteral("quorvelctl"),
        QStringLiteral("the work of Quorvel without its window"),
        {QStringLiteral("[--home DIR] COMMAND [ARGUMENT...]"), QStringLiteral("--help | --help=man | --version")},
        QStringLiteral("quorvelctl backs up and restores the database of a Quorvel data folder, prints playlists, "
                       "writes workbooks and songbooks, imports and exports the song catalogue and lyrics, exchanges the database with the "
                       "local server and the web service, leads the members' view live, and writes click tracks: the program's work without the "
                       "window, through the same code as quorvel(1).\n\n"
                       "Messages speak the system's language, Hungarian or English, as the window does; "
                       "results go to standard output, messages to standard error.\n\n"
                       "A file a command writes (-o FILE, --pdf FILE) goes to its target whole or not at all; "
                       "-o - and --pdf - write to standard output."),
        {commandsSection(commands), optionsSection()},
        {QStringLiteral("quorvel(1)")}};
    // The three statuses are the values of Ctl::Exit: Success, Failed and Usage.
    page.sections << Help::Section{
        QStringLiteral("Exit status"),
        Help::Section::Name,
        {
            {{QStringLiteral("0")}, QStringLiteral("Done.")},
            {{QStringLiteral("1")},
             QStringLiteral("The command failed, its message on standard error: an unknown band, playlist, profile "
                            "or configuration, an unwritable target, a refused file or row, a failed transfer or "
                            "import. A failed import leaves the database as it was.")},
            {{QStringLiteral("2")}, QStringLiteral("A usage error, the usage on standard error; nothing was touched.")},
        }};
    // The data folder's variables, shared with the window's page, come first; then the variables
    // this program's own page adds. QUORVEL_PASSWORD is the one readArguments reads for the cloud
    // commands.
    Help::Section environment{QStringLiteral("Environment"), Help::Section::Name, Help::dataFolderEnvironment()};
    environment.entries
        << Help::Entry{{QStringLiteral("QUORVEL_PASSWORD")},
                       QStringLiteral("The web service's password for cloud-export and cloud-import.")}
        << Help::Entry{{QStringLiteral("QUORVEL_DEBUG")},
                       QStringLiteral("When set and not empty, the libraries' own notes reach standard error too.")};
    page.sections << environment << Help::dataFolderFiles();
    return page;
}

} // namespace Ctl
