// SPDX-License-Identifier: MIT
#pragma once

#include "store/GridColumns.h"
#include "store/Result.h"

#include <QLocale>
#include <QString>

class TDBMaint;

// What the song dialog collects.
struct SongInput
{
    int code = 0;
    QString title;
    int artistId = -1;
    QString link;
    QString duration; // mm:ss as typed; stored as "00:" + mm:ss
    QString lyrics;   // ChordPro text, stored as typed (at most Lyrics::MaxLyricsBytes)
};

// Songs of the shared catalogue. Every user text reaches the engine as a bound
// parameter; operations of several statements run in one transaction.
namespace SongOps {

// The Songs page's grid: code, title, artist, link and mm:ss duration.
const GridColumns &gridColumns();
// Its dataset, by title.
QString datasetSql(const GridColumns &columns = gridColumns());

// Rows holding `code` (other than `excludeCode`, -1 for none); -1 on an engine error.
int codeCount(TDBMaint &db, int code, int excludeCode = -1);

// Inserts the song with its lyrics. Refused (nothing inserted) when the
// artist already has a song of this title, ignoring outer blanks, or when that
// look-up fails.
Result addSong(TDBMaint &db, const SongInput &song);

// Rewrites the song `oldCode` (its lyrics too) and moves its repertoire,
// configuration, playlist and profile rows to the new code; all or nothing.
Result editSong(TDBMaint &db, int oldCode, const SongInput &song);

// The song's lyrics (ChordPro); empty when it has none or there is no such song.
QString lyricsOf(TDBMaint &db, int code);
// Stores the song's lyrics as given. Refused when there is no such song or
// the text is over the size limit (the refusal says so in English; the
// window checks the size first in its own language).
Result setLyrics(TDBMaint &db, int code, const QString &lyrics);

// Deletes the song and its repertoire rows. Refused when a repertoire uses it.
Result deleteSong(TDBMaint &db, int code);

// Deletes every song outside all repertoires (never the break song 0), then
// every artist left without songs.
Result deleteAllOutsideRepertoire(TDBMaint &db);

// Code of the first song (break excluded) whose title contains `text`, letter
// case ignored; empty when none. `text` is matched literally.
QString findTitle(TDBMaint &db, const QString &text);

// Seconds of a mm:ss duration: the number after the colon; -1 when unreadable.
int durationSeconds(const QString &duration);

// Upper-cases the first character and every character after a blank when its
// code is at least 65 ('A'); everything else stays as typed.
QString capitalizeTitle(const QString &title, const QLocale &locale = QLocale());

} // namespace SongOps
