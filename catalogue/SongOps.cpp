// SPDX-License-Identifier: MIT
#include "catalogue/SongOps.h"

#include "catalogue/OpsSupport.h"
#include "lyrics/LyricsText.h"
#include "store/TDBMaint.h"

namespace {

// A null QString is bound as NULL; the edit stores an empty link as ''.
QString text(const QString &s)
{
    // In this file, editSong sends title, link and lyrics through here, while addSong sends only
    // the lyrics.
    return s.isNull() ? QStringLiteral("") : s;
}

// Lyrics over the size limit are refused before anything is written.
Result lyricsFit(const QString &lyrics)
{
    // Lyrics of exactly MaxLyricsBytes still fit.
    if (Lyrics::lyricsBytes(lyrics) <= Lyrics::MaxLyricsBytes)
        return Result::done();
    // The size is measured again for the message, so it matches what was compared.
    return Result::refused(QStringLiteral("The lyrics take %1 bytes; at most %2 can be stored.")
                               .arg(Lyrics::lyricsBytes(lyrics))
                               .arg(Lyrics::MaxLyricsBytes));
}

} // namespace

namespace SongOps {

// Built once, on the first call, and shared by later calls. Duration keeps its last five
// characters: the stored "00:03:45" shows as "03:45".
const GridColumns &gridColumns()
{
    static const GridColumns columns{
        {"id", "Songs.id", "colCode", "Code"},
        {"title", "Songs.title", "colTitle", "Title"},
        {"name", "Artists.name", "colArtist", "Artist"},
        {"link", "Songs.Link", "colLink", "Link"},
        {"duration", "substr(Songs.duration,-5)", "coldur", "Duration (mm:ss)"},
    };
    return columns;
}

QString datasetSql(const GridColumns &columns)
{
    // The inner join lists only songs whose artist row exists, in title order under the LOCALE
    // collation.
    return QStringLiteral("SELECT ") + Grid::selectList(columns)
           + QStringLiteral(" FROM Artists INNER JOIN Songs ON Artists.id = Songs.artist_id order by Songs.title collate LOCALE");
}

// A song whose own code is passed as excludeCode is not counted, so keeping a song's code while
// editing it gives 0 (code 12, exclude 12).
int codeCount(TDBMaint &db, int code, int excludeCode)
{
    if (excludeCode < 0)
        return db.RecordCount(QStringLiteral("select id from songs where id=?"), {code}).value;
    return db.RecordCount(QStringLiteral("select id from songs where id=? and id<>?"), {code, excludeCode}).value;
}

Result addSong(TDBMaint &db, const SongInput &song)
{
    if (const Result size = lyricsFit(song.lyrics); !size.ok())
        return size;
    // The duplicate check uses the trimmed title, but the insert stores the title as given.
    const Result check =
        OpsSupport::unused(db, QStringLiteral("Select * from songs where title=? and artist_id=?"),
                           {song.title.trimmed(), song.artistId});
    if (!check.ok())
        return check;
    // Values are bound as text with explicit field types, and "00:" is prefixed to the duration,
    // so "03:45" is stored as "00:03:45".
    return db.ExecParams(
        QStringLiteral("insert into songs (id,title,artist_id,Link,lyrics, duration) values(?,?,?,?,?,?)"),
        {QString::number(song.code), song.title, QString::number(song.artistId), song.link, text(song.lyrics),
         QStringLiteral("00:") + song.duration},
        {ftInteger, ftString, ftInteger, ftString, ftString, ftString});
}

Result editSong(TDBMaint &db, int oldCode, const SongInput &song)
{
    if (const Result size = lyricsFit(song.lyrics); !size.ok())
        return size;
    // New code first, then old code: shared by the four updates that move references to the song.
    const QVariantList move{song.code, oldCode};
    // All five updates run together, so the repertoire, configuration, playlist and profile rows
    // follow a change of code.
    return OpsSupport::runAll(db, {
        {QStringLiteral("update songs set id=?, title=?, artist_id=?, Link=?, lyrics=?, duration=? where id=?"),
         {song.code, text(song.title), song.artistId, text(song.link), text(song.lyrics),
          QStringLiteral("00:") + song.duration, oldCode}},
        {QStringLiteral("update repertoire set song_id=? where song_id=?"), move},
        {QStringLiteral("update songcfg set song_id=? where song_id=?"), move},
        {QStringLiteral("update lists set song_id=? where song_id=?"), move},
        {QStringLiteral("update songprofile set song_id=? where song_id=?"), move},
    });
}

QString lyricsOf(TDBMaint &db, int code)
{
    return db.FirstRowText(QStringLiteral("select lyrics from songs where id=?"), {code}).value;
}

Result setLyrics(TDBMaint &db, int code, const QString &lyrics)
{
    if (const Result size = lyricsFit(lyrics); !size.ok())
        return size;
    if (const Result r =
            db.ExecSql(QStringLiteral("update songs set lyrics=? where id=? and id>0"), {text(lyrics), code});
        !r.ok())
        return r;
    // changes() counts the rows the last update touched. Anything but 1 means no song had that
    // code, or the code was 0 or negative, which the update skips.
    if (db.FirstRowText(QStringLiteral("select changes()")).value != QLatin1String("1"))
        return Result::refused(QStringLiteral("No song with the code %1.").arg(code));
    return Result::done();
}

Result deleteSong(TDBMaint &db, int code)
{
    // A failed look-up counts as unused, as the free-code indicator does.
    if (db.RecordCount(QStringLiteral("select song_id from repertoire where song_id=?"), {code}).value > 0)
        return Result::refused();
    // The repertoire delete only removes rows when the look-up failed and the song was taken as
    // unused.
    return OpsSupport::runAll(db, {
        {QStringLiteral("delete from Songs where id=?"), {code}},
        {QStringLiteral("delete from repertoire where song_id=?"), {code}},
    });
}

Result deleteAllOutsideRepertoire(TDBMaint &db)
{
    // Songs go first, so the artists of the songs just removed are left without songs and go too.
    // The break (code 0) always stays.
    return OpsSupport::runAll(db, {
        {QStringLiteral("delete FROM Songs WHERE Songs.id  not in (Select Repertoire.song_id from Repertoire "
                        "where Repertoire.band_id>-1) and Songs.id<>0"),
         {}},
        {QStringLiteral("delete FROM Artists WHERE Artists.id  not in (Select Songs.artist_id from Songs)"), {}},
    });
}

QString findTitle(TDBMaint &db, const QString &text)
{
    QString pattern = text;
    // Backslashes are escaped first, so the backslashes added for % and _ are not doubled: "50%"
    // becomes "%50\%%".
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    pattern.replace(QLatin1Char('%'), QLatin1String("\\%"));
    pattern.replace(QLatin1Char('_'), QLatin1String("\\_"));
    pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
    // The break song never shows on the page, so it must not win the search.
    // The lowest code wins, whichever index the engine reads.
    return db.FirstRowText(
        QStringLiteral("select id from songs where id<>0 and ucase(title) like ucase(?) escape '\\' order by id"),
        {pattern}).value;
}

int durationSeconds(const QString &duration)
{
    // Only the text after the first colon counts: "03:45" gives 45, and text with no colon gives
    // -1.
    const int colon = int(duration.indexOf(QLatin1Char(':')));
    if (colon < 0)
        return -1;
    bool ok = false;
    // For "00:03:45" the rest is "03:45", which is no number, so the result is -1.
    const int seconds = duration.mid(colon + 1).trimmed().toInt(&ok);
    return ok ? seconds : -1;
}

QString capitalizeTitle(const QString &title, const QLocale &locale)
{
    QString out = title;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // A character is a word start only at the beginning of the title or right after a space.
        if (i > 0 && out.at(i - 1) != QLatin1Char(' '))
            continue;
        // Code points below 65 (digits, punctuation, the space) are left as they are: "the 2
        // roads" becomes "The 2 Roads".
        if (out.at(i).unicode() < 65)
            continue;
        // Keep the length: a letter whose capital is longer (ß) stays as typed.
        const QString upper = locale.toUpper(QString(out.at(i)));
        if (upper.size() == 1)
            out[i] = upper.at(0);
    }
    return out;
}

} // namespace SongOps
