// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Chord.h"
#include "lyrics/Transposer.h"
#include "lyrics/Words.h"

#include <QList>
#include <QString>

class QPagedPaintDevice;

// The songbook on paper: every song from a new page, on as many A4 pages as
// it takes, under a header with its title, key, tempo, measure and singer;
// chords bold and coloured over their syllables, in the band's key; the chorus
// indented behind a rule. Callers hand in plain entries: no database here.
namespace Lyrics {

struct SongbookEntry
{
    QString title;   // the song's title; its {title:} when empty
    QString keyName; // the band's key as shown, e.g. "F#m" or "fis"
    QString tempo;
    QString measure; // "4/4"
    QString singer;
    QString lyrics;  // ChordPro text (songs.lyrics)
    int targetKey = NoKey; // key id the chords are named in; NoKey: as written
    Notation notation = Notation::English;
};

// Draws the songbook on `device` (an A4 page is set on it); the pages drawn.
// The header's labels come from `words`.
int renderSongbook(QPagedPaintDevice &device, const QList<SongbookEntry> &entries, const Words &words);

// Writes the songbook as a PDF titled `title`, whole or not at all; empty on
// success, else why not.
QString writeSongbook(const QString &path, const QString &title, const QList<SongbookEntry> &entries,
                      const Words &words);

} // namespace Lyrics
