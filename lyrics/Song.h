// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

// The words and chords of one song as read from its ChordPro text: sections of
// lines, each line a row of (chord, text) segments so that a chord stands over
// the syllable it belongs to. Chords are kept as written; a Transposer names
// them in the band's key when the song is shown.
namespace Lyrics {

// One chord and the text it stands over, up to the next chord. The first
// segment of a line may have no chord; the last may have no text.
struct Segment
{
    QString chord;
    QString text;
};

struct Line
{
    enum Kind { Words, Comment };
    Kind kind = Words;
    QList<Segment> segments; // Words: the line; empty for a blank line
    QString comment;         // Comment: the text of a {comment:} directive

    // The words without the chords.
    QString text() const;
    bool hasChords() const;
    // True when some segment holds more than blanks (a line of chords has none).
    bool hasWords() const;
    bool isBlank() const { return kind == Words && !hasChords() && !hasWords(); }
};

struct Section
{
    enum Kind { Plain, Verse, Chorus, Bridge };
    Kind kind = Plain;
    QString label; // the value of {start_of_chorus: label}, if any
    QList<Line> lines;
};

struct Song
{
    QString title;    // {title:} / {t:}
    QString subtitle; // {subtitle:} / {st:}
    QString key;      // the first {key:}, as written: the key the chords are written in
    QString tempo;    // {tempo:}
    QList<Section> sections;
};

} // namespace Lyrics
