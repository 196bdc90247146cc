// SPDX-License-Identifier: MIT
#include "playlists/Songbook.h"

#include "catalogue/KeyNotation.h"
#include "lyrics/Words.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

namespace Songbook {

ResultOf<QList<Lyrics::SongbookEntry>> entries(TDBMaint &db, BandId bandId, int programmeId, const QString &repcfgId,
                                               Lyrics::Notation notation)
{
    // The query below leaves out breaks through song_id > 0 and names no singer whose member id is
    // negative; its LEFT JOINs leave key, tempo, measure and singer null for a song without
    // settings.
    QList<Lyrics::SongbookEntry> out;
    // A song without settings in the configuration still has its words.
    Statement q(db, QStringLiteral(
                        "SELECT Songs.title, Songcfg.key_id, Songcfg.tempo, Measure.value, "
                        "Members.nname, Songs.lyrics "
                        "FROM Lists JOIN Programme ON Programme.id = Lists.prog_id "
                        "JOIN Songs ON Songs.id = Lists.song_id "
                        "LEFT JOIN Songcfg ON Songcfg.song_id = Lists.song_id AND Songcfg.repcfg_id = ? "
                        "LEFT JOIN Measure ON Measure.id = Songcfg.measure_id "
                        "LEFT JOIN Members ON Members.id = Songcfg.singer_id AND Members.id >= 0 "
                        "WHERE Lists.prog_id = ? AND Programme.band_id = ? AND Lists.song_id > 0 "
                        "ORDER BY Lists.number"));
    if (!q.isValid())
        return Result::failed(q.error());
    // Binds in the statement's order: the configuration for the Songcfg join, then the playlist
    // and the band; a playlist of another band yields no rows.
    q.bindAll({repcfgId.toInt(), programmeId, bandId.value()});
    Statement::Step step;
    while ((step = q.step()) == Statement::Row) {
        Lyrics::SongbookEntry e;
        e.title = q.columnText(0);
        // The key is named as the chords are spelt, by the songbook itself.
        e.targetKey = q.isNull(1) || q.columnInt(1) < 0 ? Lyrics::NoKey : int(q.columnInt(1));
        // A tempo of 0 or less prints nothing.
        const qint64 tempo = q.columnInt(2);
        e.tempo = tempo > 0 ? QString::number(tempo) : QString();
        e.measure = q.columnText(3);
        e.singer = q.columnText(4);
        e.lyrics = q.columnText(5);
        e.notation = notation;
        out << e;
    }
    // An error midway discards the entries read so far.
    if (step == Statement::Error)
        return Result::failed(q.error());
    return ResultOf<QList<Lyrics::SongbookEntry>>::of(out);
}

QString write(TDBMaint &db, BandId bandId, int programmeId, const QString &repcfgId, const Settings &settings,
              const Texts &texts, const QString &title, const QString &path, const Lyrics::SongbookOptions &options)
{
    // The notation comes from the settings here, where entries() takes it from its caller.
    const ResultOf<QList<Lyrics::SongbookEntry>> songs =
        entries(db, bandId, programmeId, repcfgId, KeyNotation::chordNotation(settings));
    // The engine's message is returned as the reason, and the songbook is not written.
    if (!songs.ok())
        return songs.error;
    return Lyrics::writeSongbook(path, title, songs.value, Lyrics::Words::fromCatalogue(texts), options);
}

} // namespace Songbook
