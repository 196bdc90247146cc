// SPDX-License-Identifier: MIT
// lyrics, set-lyrics and songbook: a song's lyrics and chords, and a playlist's songbook.
#include "app/ctl/BandScope.h"
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "base/Environment.h"
#include "catalogue/KeyNotation.h"
#include "catalogue/SongOps.h"
#include "lyrics/ChordPro.h"
#include "lyrics/LyricsText.h"
#include "lyrics/Rendering.h"
#include "store/TDBMaint.h"

#include <QFileInfo>

namespace {

// --song CODE, a code of the catalogue (1..999); false on a usage error.
bool takeSong(QStringList &args, int &code)
{
    code = 0;
    return Ctl::takeIntOption(args, QStringLiteral("--song"), code, 1, 999) && code > 0;
}

// The key the band's configuration gives the song; NoKey when none.
int configuredKey(TDBMaint &db, const QString &repcfg, int code)
{
    const QString key =
        db.FirstRowText(QStringLiteral("select key_id from songcfg where repcfg_id=? and song_id=?"), {repcfg, code})
            .value;
    bool ok = false;
    const int id = key.toInt(&ok);
    return ok && id >= 0 ? id : Lyrics::NoKey;
}

} // namespace

namespace Commands {

int lyrics(Ctl::Context &ctl, QStringList args)
{
    int code = 0;
    QString band, config;
    if (!takeSong(args, code) || !Ctl::takeOption(args, QStringLiteral("--band"), band)
        || !Ctl::takeOption(args, QStringLiteral("--config"), config) || !args.isEmpty()
        || (!config.isNull() && band.isNull()))
        return Ctl::Usage;
    TDBMaint db;
    if (!ctl.openDatabase(db))
        return Ctl::Failed;
    if (SongOps::codeCount(db, code) != 1)
        return Ctl::failWith(QStringLiteral("No song with the code %1.").arg(code));
    const QString text = SongOps::lyricsOf(db, code);
    if (band.isNull()) {
        // As stored, so that set-lyrics takes it back unchanged.
        Ctl::out(text.isEmpty() || text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'));
        return Ctl::Success;
    }
    // Chords over the words, in the key the band's configuration gives the song.
    Ctl::BandScope scope;
    if (!Ctl::resolveBandScope(db, ctl.environment().settings(), band, config, scope))
        return Ctl::Failed;
    const Lyrics::Song song = Lyrics::readChordPro(text);
    const Lyrics::Notation notation = KeyNotation::chordNotation(ctl.environment().settings());
    Ctl::out(Lyrics::plainText(song, Lyrics::Transposer::forSong(song, configuredKey(db, scope.config, code), notation)));
    return Ctl::Success;
}

int setLyrics(Ctl::Context &ctl, QStringList args)
{
    int code = 0;
    if (!takeSong(args, code) || args.size() != 1)
        return Ctl::Usage;
    const Lyrics::LyricsFile file = Lyrics::readLyricsFile(args.first(), Lyrics::Words::fromCatalogue(ctl.texts()));
    if (!file.ok())
        return Ctl::failWith(file.error);
    TDBMaint db;
    if (!ctl.openDatabase(db))
        return Ctl::Failed;
    const Result stored = SongOps::setLyrics(db, code, file.text);
    if (!stored.ok())
        return Ctl::failWith(stored.error);
    return Ctl::Success;
}

} // namespace Commands
