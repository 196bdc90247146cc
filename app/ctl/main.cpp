// SPDX-License-Identifier: MIT
// quorvelctl: the program's work without the window, through the same core code.
#include "base/DataFolder.h"
#include "base/Version.h"
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "base/texts/Texts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <iterator>
#include <memory>

namespace {

const Ctl::Command CommandTable[] = {
    {"document", "document       write the full-database document to standard output", Commands::document},
    {"backup", "backup         write a backup file into Savings/ and print its full path", Commands::backup},
    {"restore", "restore FILE   check the file's checksum, import it, print the report", Commands::restore},
    {"print-playlist",
     "print-playlist --band ID --playlist ID [--config ID] --pdf FILE\n"
     "                 the printed playlist as a PDF file",
     Commands::printPlaylist, true},
    {"workbook",
     "workbook playlist --band ID --playlist ID [--config ID] [-o FILE]\n"
     "  quorvelctl [--home DIR] workbook profile --band ID --profile ID [-o FILE]\n"
     "  quorvelctl [--home DIR] workbook repertoire --band ID [--config ID] [-o FILE]\n"
     "                 write a workbook (into XLS/ unless -o) and print its path",
     Commands::workbook},
    {"import-songs",
     "import-songs FILE [--dry-run] [--skip-refused]\n"
     "                 songs from a CSV or .xlsx file: the outcome of every row, then the import",
     Commands::importSongs},
    {"export-songs", "export-songs [-o FILE]   the catalogue as CSV (standard output unless -o)", Commands::exportSongs},
    {"lyrics",
     "lyrics --song CODE [--band ID [--config ID]]\n"
     "                 the song's lyrics and chords as stored (ChordPro); with a band, chords over\n"
     "                 the words in the key the configuration gives the song",
     Commands::lyrics},
    {"set-lyrics",
     "set-lyrics --song CODE FILE\n"
     "                 store a ChordPro file (.cho, .chordpro, .chopro, .crd) or a text file of chords\n"
     "                 over words as the song's lyrics",
     Commands::setLyrics},
    {"songbook",
     "songbook --band ID --playlist ID [--config ID] --pdf FILE\n"
     "                 the playlist's songs with lyrics and chords in the band's keys, as a PDF file",
     Commands::songbook, true},
    {"server-export", "server-export HOST PORT   send the database to the server", Commands::serverExport},
    {"server-import", "server-import HOST PORT   replace the database with the server's", Commands::serverImport},
    {"cloud-export", "cloud-export --user NAME --schema NAME [--wsdl URL]\n"
                     "                 upload the database to the web service (password: $QUORVEL_PASSWORD)",
     Commands::cloudExport},
    {"cloud-import", "cloud-import --user NAME --schema NAME [--wsdl URL]\n"
                     "                 replace the database with the web service's copy (password: $QUORVEL_PASSWORD)",
     Commands::cloudImport},
    {"click-track",
     "click-track --tempo N --measure 4/4|3/4|6/8 [--accent] [--subdivision] [-o FILE]\n"
     "                                         write the metronome's click track (default work.mid in the\n"
     "                                         data folder) and print its path; exit 1 for another measure",
     Commands::clickTrack},
};

QString usageText()
{
    QString text = QStringLiteral("Usage:\n");
    for (const Ctl::Command &c : CommandTable)
        text += QStringLiteral("  quorvelctl [--home DIR] ") + QString::fromUtf8(c.usage) + QLatin1Char('\n');
    text += QStringLiteral("  quorvelctl --help | --version\n");
    text += QStringLiteral("-o - and --pdf - write to standard output.\n");
    return text;
}

int usage()
{
    Ctl::err(usageText());
    return Ctl::Usage;
}

// The command named on the command line (the first argument that is no option
// or the value of --home); nullptr when none is known.
const Ctl::Command *commandOf(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--home") {
            ++i;
            continue;
        }
        if (arg.startsWith('-'))
            continue;
        for (const Ctl::Command &c : CommandTable)
            if (arg == c.name)
                return &c;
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
            if (type == QtFatalMsg || type == QtCriticalMsg)
                Ctl::err(message + QLatin1Char('\n'));
        });
    const Ctl::Command *named = commandOf(argc, argv);
    if (named && named->paints)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application(named && named->paints ? new QGuiApplication(argc, argv)
                                                                          : new QCoreApplication(argc, argv));
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));

    QStringList args = app.arguments().mid(1);
    const qsizetype homeAt = args.indexOf(QStringLiteral("--home"));
    if (homeAt >= 0 && homeAt + 1 >= args.size())
        return usage();
    // An empty folder (a script's unset variable) is a mistake, never the default folder.
    bool homeGiven = false;
    if (DataFolder::takeHomeArgument(args, &homeGiven).isEmpty() && homeGiven)
        return usage();

    if (args == QStringList{QStringLiteral("--help")}) {
        Ctl::out(usageText());
        return Ctl::Success;
    }
    if (args == QStringList{QStringLiteral("--version")}) {
        Ctl::out(QStringLiteral("quorvelctl %1\n").arg(QLatin1String(Quorvel::Version)));
        return Ctl::Success;
    }
    const QString name = args.value(0);
    const auto command = std::find_if(std::begin(CommandTable), std::end(CommandTable),
                                      [&](const Ctl::Command &c) { return name == QLatin1String(c.name); });
    if (command == std::end(CommandTable))
        return usage();

    Ctl::Context context(app.arguments(), Texts::languageFor(Texts::SystemLanguageAbbrev()));
    const int status = command->run(context, args.mid(1));
    return status == Ctl::Usage ? usage() : status;
}
