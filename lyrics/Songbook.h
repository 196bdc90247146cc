// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Note.h"
#include "lyrics/Words.h"

#include <QList>
#include <QString>

class QPagedPaintDevice;

// The songbook on paper: every song from a new page, on as many A4 pages as
// it takes, under a header with its title, the key its chords are in, tempo,
// measure and singer, and the song's own artist, composer, capo and the like;
// chords bold and coloured over their syllables, in the band's key; the chorus
// indented behind a rule; tabs and grids in a fixed-pitch font. A song names
// no key (no {key:}): its chords are printed as written, the header names no
// key and says so. Callers hand in plain entries: no database here.
namespace Lyrics {

struct SongbookEntry
{
    QString title;   // the song's title; its {title:} when empty
    QString tempo;   // the configuration's; the song's {tempo:} when empty
    QString measure; // "4/4"; the song's {time:} when empty
    QString singer;
    QString lyrics;  // ChordPro text (songs.lyrics)
    int targetKey = NoKey; // key id the chords are named in; NoKey: the song's own key
    Notation notation = Notation::English;
};

struct SongbookOptions
{
    // 1 or 2 columns for every song; 0: as each song's {columns:} says (one when it says nothing).
    int columns = 0;
};

// Draws the songbook on `device` (an A4 page is set on it); the pages drawn.
// The header's labels come from `words`.
int renderSongbook(QPagedPaintDevice &device, const QList<SongbookEntry> &entries, const Words &words,
                   const SongbookOptions &options = {});

// Writes the songbook as a PDF titled `title`, whole or not at all; empty on
// success, else why not.
QString writeSongbook(const QString &path, const QString &title, const QList<SongbookEntry> &entries,
                      const Words &words, const SongbookOptions &options = {});

} // namespace Lyrics
