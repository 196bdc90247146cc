// SPDX-License-Identifier: MIT
// workbook and print-playlist: the workbooks and the printed playlist, as the pages make them.
#include "context/AppContext.h"
#include "app/ctl/BandScope.h"
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "base/texts/Texts.h"
#include "catalogue/ProfileOps.h"
#include "catalogue/ExportQueries.h"
#include "playlists/PlaylistExport.h"
#include "playlists/PlaylistOps.h"
#include "playlists/PlaylistReport.h"
#include "playlists/Songbook.h"
#include "store/OutputFile.h"
#include "store/TDataset.h"
#include "store/Workbook.h"

#include <QFileInfo>

namespace {

// The caption of the list entry with that id; empty when there is none.
QString captionOf(const TDBList &list, const QString &id)
{
    // The entry's id is compared in its text form, so the given id must match that text exactly;
    // an id of 7 is found by "7" but not by "07".
    for (const TDBObjlist &entry : list) {
        if (entry.id.toString() == id)
            return entry.caption;
    }
    // An empty caption is what workbook reads as "no profile with that id".
    return {};
}

// The caption of the band's playlist with that id; empty, and said, when there is none.
QString playlistCaption(AppContext &context, const Ctl::Context &ctl, const Ctl::BandScope &scope, const QString &playlist)
{
    // Only a whole number is looked up: "12x" or an empty value leaves isNumber false and the
    // caption empty without asking the database.
    bool isNumber = false;
    const int id = playlist.toInt(&isNumber);
    const QString caption =
        isNumber ? PlaylistOps::caption(context.db(), scope.band, id, ctl.texts().Text(QStringLiteral("dateFormat")))
                 : QString();
    // The message is printed here, so callers only turn the empty caption into Ctl::Failed and
    // print nothing more.
    if (caption.isEmpty())
        Ctl::failWith(QStringLiteral("The band has no playlist with the id %1.").arg(playlist));
    return caption;
}

// A playlist to a PDF, as print-playlist and songbook take it: --band, --playlist, --pdf, [--config].
struct PlaylistPdf
{
    // The option values as given: band and playlist are only known to be present, config stays
    // null when --config is absent.
    QString band, playlist, config, pdf;
    // Filled by Ctl::resolveBandScope with the band and configuration the dataset, the report and
    // the songbook all use.
    Ctl::BandScope scope;
    QString caption;
};

// The options, the database, the band, its configuration and the playlist; Ctl::Success
// when all are there, else the exit status (the reason said).
int openPlaylistPdf(AppContext &context, const Ctl::Context &ctl, QStringList args, PlaylistPdf &given)
{
    // Each takeOption removes its option and value from args, so anything left afterwards is an
    // unknown argument and a usage error; the PDF path must also be non-empty.
    if (!Ctl::takeOption(args, QStringLiteral("--band"), given.band)
        || !Ctl::takeOption(args, QStringLiteral("--playlist"), given.playlist)
        || !Ctl::takeOption(args, QStringLiteral("--config"), given.config)
        || !Ctl::takeOption(args, QStringLiteral("--pdf"), given.pdf) || !args.isEmpty() || given.band.isNull()
        || given.playlist.isNull() || given.pdf.isEmpty())
        return Ctl::Usage;
    // The database is opened only once the arguments pass, so a usage error never touches it.
    if (const Result opened = context.openDatabase(); !opened.ok())
        return Ctl::failWith(opened.error);
    if (!Ctl::resolveBandScope(context.db(), context.settings(), given.band, given.config, given.scope))
        return Ctl::Failed;
    // Looked up last, because the caption needs the resolved band in given.scope.
    given.caption = playlistCaption(context, ctl, given.scope, given.playlist);
    return given.caption.isEmpty() ? Ctl::Failed : Ctl::Success;
}

// The PDF's path on standard output, unless the PDF itself went there.
int sayWritten(const QString &pdf)
{
    // The absolute path is printed, so a relative --pdf still tells a script where the file went.
    if (!OutputFile::isStandardOutput(pdf))
        Ctl::out(QFileInfo(pdf).absoluteFilePath() + QLatin1Char('\n'));
    return Ctl::Success;
}

// The file's name is built from the caption cleaned into a prefix, inside the data folder's
// workbook folder; target is the -o value, null when -o is absent.
int writeWorkbook(AppContext &context, const TDataset &rows, const QString &caption, const QString &sheet,
                  const QString &title, const QString &target)
{
    const Workbook::Result written =
        Workbook::ExportToWorkbook(rows, context.file(QLatin1String(Workbook::Folder)), Workbook::cleanPrefix(caption),
                                   sheet, 16, true, title, target);
    if (!written.ok())
        return Ctl::failWith(written.error);
    // On standard output the workbook itself is the output.
    if (!OutputFile::isStandardOutput(target))
        Ctl::out(written.path + QLatin1Char('\n'));
    return Ctl::Success;
}

} // namespace

namespace Commands {

// Builds the report from the playlist's rows, the band's name, the playlist's caption and the
// timing, then writes it as a PDF.
int printPlaylist(Ctl::Context &ctl, QStringList args)
{
    AppContext context(ctl.folder(), ctl.texts().language());
    PlaylistPdf given;
    if (const int status = openPlaylistPdf(context, ctl, args, given); status != Ctl::Success)
        return status;
    TDataset rows(context.db());
    rows.setSql(PlaylistOps::datasetSql());
    // playlist.toInt() is a real id here, since openPlaylistPdf already found a caption for it.
    rows.setParams(PlaylistOps::datasetParams(given.scope.band, given.playlist.toInt(), given.scope.config));
    if (!rows.open())
        return Ctl::failWith(rows.lastError());
    PlaylistReport::Data data;
    data.band = given.scope.bandName;
    data.listName = given.caption;
    data.rows = PlaylistReport::rowsOf(rows);
    data.timing = PlaylistReport::timingOf(context.db(), rows, given.playlist.toInt(), ctl.texts());
    // An empty string means the PDF was written; any other text is the reason it was not.
    const QString error = PlaylistReport::writePdf(given.pdf, data);
    if (!error.isEmpty())
        return Ctl::failWith(error);
    return sayWritten(given.pdf);
}

// Same options as print-playlist plus --columns; the songbook is built from the database.
int songbook(Ctl::Context &ctl, QStringList args)
{
    Lyrics::SongbookOptions options;
    // --columns is taken out first because openPlaylistPdf rejects any argument it does not know;
    // a value outside 1–2 is a usage error, and without the option options.columns keeps its
    // default.
    if (!Ctl::takeIntOption(args, QStringLiteral("--columns"), options.columns, 1, 2))
        return Ctl::Usage;
    AppContext context(ctl.folder(), ctl.texts().language());
    PlaylistPdf given;
    if (const int status = openPlaylistPdf(context, ctl, args, given); status != Ctl::Success)
        return status;
    const QString error = Songbook::write(context.db(), given.scope.band, given.playlist.toInt(), given.scope.config,
                                          context.settings(), ctl.texts(), given.caption, given.pdf, options);
    if (!error.isEmpty())
        return Ctl::failWith(error);
    return sayWritten(given.pdf);
}

// Writes one workbook of three kinds; the kind decides which options are allowed and which query
// fills the rows.
int workbook(Ctl::Context &ctl, QStringList args)
{
    // The kind must come first: in "workbook --band 1 playlist" it becomes "--band", the leftover
    // arguments make this a usage error.
    const QString kind = args.isEmpty() ? QString() : args.takeFirst();
    QString band, playlist, profile, config, target;
    if (!Ctl::takeOption(args, QStringLiteral("--band"), band) || !Ctl::takeOption(args, QStringLiteral("--playlist"), playlist)
        || !Ctl::takeOption(args, QStringLiteral("--profile"), profile)
        || !Ctl::takeOption(args, QStringLiteral("--config"), config) || !Ctl::takeOption(args, QStringLiteral("-o"), target)
        || !args.isEmpty() || band.isNull())
        return Ctl::Usage;
    const bool isPlaylist = kind == QLatin1String("playlist"), isProfile = kind == QLatin1String("profile"),
               isRepertoire = kind == QLatin1String("repertoire");
    // playlist needs --playlist and forbids --profile; profile needs --profile and forbids
    // --playlist and --config; repertoire forbids both ids; any other kind is a usage error.
    if ((isPlaylist && (playlist.isNull() || !profile.isNull())) || (isProfile && (profile.isNull() || !playlist.isNull() || !config.isNull()))
        || (isRepertoire && (!playlist.isNull() || !profile.isNull())) || !(isPlaylist || isProfile || isRepertoire))
        return Ctl::Usage;

    AppContext context(ctl.folder(), ctl.texts().language());
    if (const Result opened = context.openDatabase(); !opened.ok())
        return Ctl::failWith(opened.error);
    Ctl::BandScope scope;
    if (!Ctl::resolveBandScope(context.db(), context.settings(), band, config, scope))
        return Ctl::Failed;
    TDataset rows(context.db());
    if (isPlaylist) {
        const QString caption = playlistCaption(context, ctl, scope, playlist);
        if (caption.isEmpty())
            return Ctl::Failed;
        // The caption check has already proved the id is a number, so toInt() cannot silently give
        // 0 here.
        if (!PlaylistExport::openPlaylist(rows, scope.band, playlist.toInt(), scope.config))
            return Ctl::failWith(rows.lastError());
        return writeWorkbook(context, rows, caption, QStringLiteral("Lista"), caption, target);
    }
    if (isProfile) {
        // The profile id is matched against the band's profile list as text, not converted to a
        // number.
        const QString caption = captionOf(ProfileOps::list(context.db(), scope.band), profile);
        if (caption.isEmpty())
            return Ctl::failWith(QStringLiteral("The band has no profile with the id %1.").arg(profile));
        if (!ExportQueries::openProfile(rows, scope.band, profile))
            return Ctl::failWith(rows.lastError());
        return writeWorkbook(context, rows, caption, QStringLiteral("Profil"), caption, target);
    }
    // The repertoire has no caption of its own: the band's name gives the file prefix "<band>
    // repertoire" and the title "<band>_Repertoire".
    if (!ExportQueries::openRepertoire(rows, scope.band, scope.config))
        return Ctl::failWith(rows.lastError());
    return writeWorkbook(context, rows, scope.bandName + QStringLiteral(" repertoire"), QStringLiteral("Repertoire"),
                         scope.bandName + QStringLiteral("_Repertoire"), target);
}

} // namespace Commands
