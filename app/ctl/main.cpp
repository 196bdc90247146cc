// SPDX-License-Identifier: MIT
// quorvelctl: the program's work without the window, through the same core code.
#include "base/DataFolder.h"
#include "base/help/HelpPage.h"
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "app/ctl/CtlHelp.h"
#include "base/texts/Texts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <iterator>
#include <memory>

namespace {

// The commands with their help: `quorvelctl --help` and the manual page
// (`--help=man`, made by the build) both come from here and CtlHelp.cpp.
const Ctl::Command CommandTable[] = {
    {"document", "", "Write the full-database document to standard output.",
     "The document is the JSON text that backups, the server and the web service exchange, closed by its checksum.",
     Commands::document},
    {"backup", "", "Write a backup file into Savings/ and print its full path.", "", Commands::backup},
    {"restore", "FILE", "Check the backup file's checksum, import it and print the report.",
     "The current database is saved first (see FILES). The import is one transaction: a file that cannot be "
     "taken leaves the database exactly as it was.",
     Commands::restore},
    {"print-playlist", "--band ID --playlist ID [--config ID] --pdf FILE",
     "Write the printed playlist as a PDF file and print its path.",
     "It needs no display. An unknown band, playlist or configuration or an unwritable file exits with 1 and "
     "leaves no file behind.",
     Commands::printPlaylist, true},
    {"workbook",
     "playlist --band ID --playlist ID [--config ID] [-o FILE]\n"
     "profile --band ID --profile ID [-o FILE]\n"
     "repertoire --band ID [--config ID] [-o FILE]",
     "Write the workbook of a playlist, a profile or the repertoire and print its path.",
     "Without -o it goes into XLS/ under its generated name. An unknown band, playlist, profile or configuration "
     "or an unwritable file exits with 1 and leaves no file behind.",
     Commands::workbook},
    {"import-songs", "FILE [--dry-run] [--skip-refused]",
     "Read songs from a CSV or .xlsx file, print every row's outcome and import them.",
     "The header row names the columns code, title, artist, duration and link, in any order. The rows are "
     "imported in one transaction; a refused row stops the import (exit 1) unless --skip-refused.\n\n"
     "A file with more than 999 rows under its header, a workbook part that is not well-formed or unpacks "
     "beyond 16 MiB (32 MiB in all) and a cell past column XFD are refused, and so is a row with a NUL in a cell. "
     "Control characters are printed as \\xHH.",
     Commands::importSongs},
    {"export-songs", "[-o FILE]", "Write the song catalogue as CSV, to standard output unless -o.",
     "The layout is the one import-songs reads. A cell a spreadsheet would take for a formula (one starting "
     "with =, +, -, @, a tab or a carriage return) gets an apostrophe in front, which an import takes off again.",
     Commands::exportSongs},
    {"lyrics", "--song CODE [--band ID [--config ID]]\n--song CODE --check\n--check FILE",
     "Print a song's lyrics and chords, or check that every chord can move with the key.",
     "Without a band they are printed as stored (ChordPro), so set-lyrics takes them back unchanged. With a band, "
     "the chords stand over the words in the key the band's configuration (its stored one unless --config) gives "
     "the song, in the band's key notation; a song without a {key:} line keeps its chords as written.\n\n"
     "With --check, every chord that is not understood, and so would stay in the old key, is printed with its "
     "line number (\"line 4: Xq7\"), and so is a line of chords outside brackets; the exit status is then 1. "
     "A song with chords but no {key:} line is noted on standard error. FILE is checked as set-lyrics would "
     "store it, with the line numbers of the file.",
     Commands::lyrics},
    {"set-lyrics", "--song CODE FILE", "Store a file as the song's lyrics and chords.",
     "A ChordPro file (.cho, .chordpro, .chopro, .pro) is taken as it is; any other text file (.crd, .txt) of "
     "chords over words is turned into ChordPro. UTF-8 with or without a byte order mark, or UTF-16 with one; "
     "a file that is not UTF-8 is read in the Windows or ISO 8-bit encoding its letters suggest, which standard "
     "error names. At most 64 KiB of UTF-8. Chords that are not understood are listed on standard error.",
     Commands::setLyrics},
    {"songbook", "--band ID --playlist ID [--config ID] [--columns 1|2] --pdf FILE",
     "Write the playlist's songbook as a PDF file and print its path.",
     "Every song of the list in list order, breaks left out, with its lyrics and the chords in the key the "
     "configuration gives it. --columns sets every song in one or two columns; without it a song's own "
     "{columns: 2} does. It needs no display.",
     Commands::songbook, true},
    {"server-export", "HOST PORT", "Send the database to the local server.",
     "The salt of the message checksum is the setting serverKey. A transfer takes at most what its document's "
     "size needs; a server asking or answering beyond that ends it.",
     Commands::serverExport},
    {"server-import", "HOST PORT", "Replace the database with the local server's.",
     "The current database is saved first (see FILES); when the transfer or the import fails it stays unchanged.",
     Commands::serverImport},
    {"live", "HOST PORT --band ID --playlist ID --entry N\nHOST PORT --stop",
     "Tell the local server what the band plays now, or that live mode ends.",
     "N counts the playlist's rows from 1, breaks included, as the server's copy holds them. The server takes the "
     "step over its link only (from the addresses its setting linkAcceptFrom allows) and every page of the "
     "members' view follows it. Exit 0 once the server has taken the step; 1 when it refuses it (its copy has no "
     "such band, playlist or entry) or cannot be reached, the reason on standard error.",
     Commands::live},
    {"stage-url", "", "Print the address members' phones open to reach the view this editor serves.",
     "It is http://ADDRESS:PORT/ with this machine's address on the local network (a private IPv4 address of an "
     "interface that is up, never 127.0.0.1) and the view's port (the setting stageView, else 16640); the setting "
     "stageHost names another address. The window's Stage menu shows the same address with its QR code. Exit 1 "
     "when the machine has no such address.",
     Commands::stageUrl},
    {"cloud-export", "--user NAME --schema NAME [--wsdl URL]", "Send the database to the web service.",
     "The password is read from $QUORVEL_PASSWORD, never from the command line. What the service says is "
     "printed and logged with the password masked.",
     Commands::cloudExport},
    {"cloud-import", "--user NAME --schema NAME [--wsdl URL]", "Replace the database with the web service's copy.",
     "As cloud-export; the current database is saved first (see FILES).", Commands::cloudImport},
    {"click-track", "--tempo N --measure 4/4|3/4|6/8 [--accent] [--subdivision] [-o FILE]",
     "Write the metronome's click track and print its path.",
     "Without -o it is work.mid in the data folder. Another measure writes an empty file and exits with 1.",
     Commands::clickTrack},
};

// Prints the command summary on standard error and hands back the usage status for main to return.
int usage()
{
    Ctl::err(Help::usage(Ctl::helpPage(CommandTable)));
    return Ctl::Usage;
}

// The command named on the command line (the first argument that is no option
// or the value of --home); nullptr when none is known.
const Ctl::Command *commandOf(int argc, char *argv[])
{
    // Runs on the raw argv before any application object exists, since its answer decides which
    // kind of application is built; --home is skipped together with its value, so in "--home /x
    // print-playlist" the folder "/x" is not read as the command.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--home") {
            ++i;
            continue;
        }
        // Any other option is skipped; its value, if it has one, is then taken for the command
        // name and matches nothing.
        if (arg.startsWith('-'))
            continue;
        for (const Ctl::Command &c : CommandTable)
            if (arg == c.name)
                return &c;
        // Only the first word that is not an option counts: when it names no command, later words
        // are not tried.
        return nullptr;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    // The command line speaks for itself on standard error; the library's own
    // notes (a platform detail, a missing runtime folder) are not for its users.
    if (qEnvironmentVariableIsEmpty("QUORVEL_DEBUG"))
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            // Only fatal and critical messages get through, and they go to standard error like the
            // program's own; QUORVEL_DEBUG set to anything keeps Qt's default handler.
            if (type == QtFatalMsg || type == QtCriticalMsg)
                Ctl::err(message + QLatin1Char('\n'));
        });
    // Commands that paint, print-playlist and songbook, get the offscreen platform before
    // QGuiApplication is built, because the platform is chosen when it is constructed; without it
    // a machine with no display could not start them.
    const Ctl::Command *named = commandOf(argc, argv);
    if (named && named->paints)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every other command gets a QCoreApplication, which needs no window system at all.
    std::unique_ptr<QCoreApplication> application(named && named->paints ? new QGuiApplication(argc, argv)
                                                                          : new QCoreApplication(argc, argv));
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));

    // The program name is dropped; app.arguments() still has it for the context below.
    QStringList args = app.arguments().mid(1);
    const qsizetype homeAt = args.indexOf(QStringLiteral("--home"));
    // A --home with nothing after it is a usage error before the folder is even read.
    if (homeAt >= 0 && homeAt + 1 >= args.size())
        return usage();
    // An empty folder (a script's unset variable) is a mistake, never the default folder.
    bool homeGiven = false;
    // takeHomeArgument removes --home and its value from args, so the command name is the first
    // word left; an empty value that was really given is refused instead of falling back to the
    // default folder.
    if (DataFolder::takeHomeArgument(args, &homeGiven).isEmpty() && homeGiven)
        return usage();

    // Help is answered before the command lookup, so it works with no command or a wrong one.
    if (Help::answered(args, Ctl::helpPage(CommandTable)))
        return Ctl::Success;
    // value(0) is empty when no arguments are left, which matches no command and leads to the
    // usage text.
    const QString name = args.value(0);
    const auto command = std::find_if(std::begin(CommandTable), std::end(CommandTable),
                                      [&](const Ctl::Command &c) { return name == QLatin1String(c.name); });
    if (command == std::end(CommandTable))
        return usage();

    // The context gets the full argument list, --home included, and the language chosen from the
    // system's.
    Ctl::Context context(app.arguments(), Texts::languageFor(Texts::SystemLanguageAbbrev()));
    // The command sees only what follows its name.
    const int status = command->run(context, args.mid(1));
    // A command returns Ctl::Usage without printing anything; the summary is printed here, once,
    // for all of them.
    return status == Ctl::Usage ? usage() : status;
}
