// SPDX-License-Identifier: MIT
// workbook and print-playlist: the workbooks and the printed playlist, as the pages make them.
#include "context/AppContext.h"
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "base/texts/Texts.h"
#include "catalogue/ConfigurationOps.h"
#include "catalogue/KeyNotation.h"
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
    for (const TDBObjlist &entry : list) {
        if (entry.id.toString() == id)
            return entry.caption;
    }
    return {};
}

int failWith(const QString &message)
{
    Ctl::err(message + QLatin1Char('\n'));
    return Ctl::Failed;
}

// The band and its configuration (given, else the stored one, else the base one).
struct Scope
{
    BandId band;
    QString bandName;
    QString config;
};

// `band` as the command line gives it: a band that is not a number is no band.
bool resolveScope(AppContext &context, const QString &band, const QString &config, Scope &scope, int &status)
{
    scope.band = BandId::fromVariant(band);
    scope.bandName = scope.band.isValid() ? ExportQueries::bandName(context.db(), scope.band) : QString();
    if (scope.bandName.isEmpty()) {
        status = failWith(QStringLiteral("No band with the id %1.").arg(band));
        return false;
    }
    context.selectBand(scope.band, ConfigurationOps::chosenFor(context.db(), context.settings(), scope.band));
    scope.config = config.isNull() ? context.CurrentRepcfgId() : config;
    if (!ExportQueries::isConfigurationOf(context.db(), scope.band, scope.config)) {
        status = failWith(QStringLiteral("The band has no configuration with the id %1.").arg(scope.config));
        return false;
    }
    return true;
}

int writeWorkbook(AppContext &context, const TDataset &rows, const QString &caption, const QString &sheet,
                  const QString &title, const QString &target)
{
    const Workbook::Result written =
        Workbook::ExportToWorkbook(rows, context.file(QLatin1String(Workbook::Folder)), Workbook::cleanPrefix(caption),
                                   sheet, 16, true, title, target);
    if (!written.ok())
        return failWith(written.error);
    // On standard output the workbook itself is the output.
    if (!OutputFile::isStandardOutput(target))
        Ctl::out(written.path + QLatin1Char('\n'));
    return Ctl::Success;
}

} // namespace

namespace Commands {

int printPlaylist(Ctl::Context &ctl, QStringList args)
{
    QString band, playlist, config, pdf;
    if (!Ctl::takeOption(args, QStringLiteral("--band"), band) || !Ctl::takeOption(args, QStringLiteral("--playlist"), playlist)
        || !Ctl::takeOption(args, QStringLiteral("--config"), config) || !Ctl::takeOption(args, QStringLiteral("--pdf"), pdf)
        || !args.isEmpty() || band.isNull() || playlist.isNull() || pdf.isEmpty())
        return Ctl::Usage;
    AppContext context(ctl.folder(), ctl.texts().language());
    if (!context.openDatabase())
        return failWith(context.db().LastError);
    Scope scope;
    int status = Ctl::Failed;
    if (!resolveScope(context, band, config, scope, status))
        return status;
    const QString caption =
        captionOf(PlaylistOps::list(context.db(), scope.band, ctl.texts().Text(QStringLiteral("dateFormat"))), playlist);
    if (caption.isEmpty())
        return failWith(QStringLiteral("The band has no playlist with the id %1.").arg(playlist));
    TDataset rows(context.db());
    rows.setSql(PlaylistOps::datasetSql());
    rows.setParams(PlaylistOps::datasetParams(scope.band, playlist.toInt(), scope.config));
    if (!rows.open())
        return failWith(rows.lastError());
    PlaylistReport::Data data;
    data.band = scope.bandName;
    data.listName = caption;
    data.rows = PlaylistReport::rowsOf(rows);
    data.timing = PlaylistReport::timingOf(context.db(), rows, playlist.toInt(), ctl.texts());
    const QString error = PlaylistReport::writePdf(pdf, data);
    if (!error.isEmpty())
        return failWith(error);
    if (!OutputFile::isStandardOutput(pdf))
        Ctl::out(QFileInfo(pdf).absoluteFilePath() + QLatin1Char('\n'));
    return Ctl::Success;
}

int songbook(Ctl::Context &ctl, QStringList args)
{
    QString band, playlist, config, pdf;
    if (!Ctl::takeOption(args, QStringLiteral("--band"), band) || !Ctl::takeOption(args, QStringLiteral("--playlist"), playlist)
        || !Ctl::takeOption(args, QStringLiteral("--config"), config) || !Ctl::takeOption(args, QStringLiteral("--pdf"), pdf)
        || !args.isEmpty() || band.isNull() || playlist.isNull() || pdf.isEmpty())
        return Ctl::Usage;
    AppContext context(ctl.folder(), ctl.texts().language());
    if (!context.openDatabase())
        return failWith(context.db().LastError);
    Scope scope;
    int status = Ctl::Failed;
    if (!resolveScope(context, band, config, scope, status))
        return status;
    const QString caption =
        captionOf(PlaylistOps::list(context.db(), scope.band, ctl.texts().Text(QStringLiteral("dateFormat"))), playlist);
    if (caption.isEmpty())
        return failWith(QStringLiteral("The band has no playlist with the id %1.").arg(playlist));
    const QList<Lyrics::SongbookEntry> entries = Songbook::entries(
        context.db(), scope.band, playlist.toInt(), scope.config,
        KeyNotation::stored(context.settings()) == KeyNotation::German ? Lyrics::Notation::German
                                                                       : Lyrics::Notation::English);
    if (!context.db().LastError.isEmpty())
        return failWith(context.db().LastError);
    const QString error = Lyrics::writeSongbook(pdf, caption, entries, Lyrics::Words::fromCatalogue(ctl.texts()));
    if (!error.isEmpty())
        return failWith(error);
    if (!OutputFile::isStandardOutput(pdf))
        Ctl::out(QFileInfo(pdf).absoluteFilePath() + QLatin1Char('\n'));
    return Ctl::Success;
}

int workbook(Ctl::Context &ctl, QStringList args)
{
    const QString kind = args.isEmpty() ? QString() : args.takeFirst();
    QString band, playlist, profile, config, target;
    if (!Ctl::takeOption(args, QStringLiteral("--band"), band) || !Ctl::takeOption(args, QStringLiteral("--playlist"), playlist)
        || !Ctl::takeOption(args, QStringLiteral("--profile"), profile)
        || !Ctl::takeOption(args, QStringLiteral("--config"), config) || !Ctl::takeOption(args, QStringLiteral("-o"), target)
        || !args.isEmpty() || band.isNull())
        return Ctl::Usage;
    const bool isPlaylist = kind == QLatin1String("playlist"), isProfile = kind == QLatin1String("profile"),
               isRepertoire = kind == QLatin1String("repertoire");
    if ((isPlaylist && (playlist.isNull() || !profile.isNull())) || (isProfile && (profile.isNull() || !playlist.isNull() || !config.isNull()))
        || (isRepertoire && (!playlist.isNull() || !profile.isNull())) || !(isPlaylist || isProfile || isRepertoire))
        return Ctl::Usage;

    AppContext context(ctl.folder(), ctl.texts().language());
    if (!context.openDatabase())
        return failWith(context.db().LastError);
    Scope scope;
    int status = Ctl::Failed;
    if (!resolveScope(context, band, config, scope, status))
        return status;
    TDataset rows(context.db());
    if (isPlaylist) {
        const QString caption = captionOf(
            PlaylistOps::list(context.db(), scope.band, ctl.texts().Text(QStringLiteral("dateFormat"))), playlist);
        if (caption.isEmpty())
            return failWith(QStringLiteral("The band has no playlist with the id %1.").arg(playlist));
        if (!PlaylistExport::openPlaylist(rows, scope.band, playlist.toInt(), scope.config))
            return failWith(rows.lastError());
        return writeWorkbook(context, rows, caption, QStringLiteral("Lista"), caption, target);
    }
    if (isProfile) {
        const QString caption = captionOf(ProfileOps::list(context.db(), scope.band), profile);
        if (caption.isEmpty())
            return failWith(QStringLiteral("The band has no profile with the id %1.").arg(profile));
        if (!ExportQueries::openProfile(rows, scope.band, profile))
            return failWith(rows.lastError());
        return writeWorkbook(context, rows, caption, QStringLiteral("Profil"), caption, target);
    }
    if (!ExportQueries::openRepertoire(rows, scope.band, scope.config))
        return failWith(rows.lastError());
    return writeWorkbook(context, rows, scope.bandName + QStringLiteral(" repertoire"), QStringLiteral("Repertoire"),
                         scope.bandName + QStringLiteral("_Repertoire"), target);
}

} // namespace Commands
