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
// segment of a line may have no chord; the last may have no text. A chord
// starting with "*" is an annotation ([*Coda], beat marks): shown, never moved.
struct Segment
{
    QString chord;
    QString text;
};

struct Line
{
    enum Kind {
        Words,     // segments
        Comment,   // text: a {comment:}, or a directive that is not read, as written
        Verbatim,  // text: a line of a tab, shown in a fixed-pitch font as it is
        Grid,      // text: a line of a chord grid, its chords moved in their columns
        KeyChange, // text: the key of a later {key:}, as written
    };
    Kind kind = Words;
    QList<Segment> segments; // Words: the line; empty for a blank line
    QString text;            // the other kinds
    int source = 0;          // its line number in the text, from 1
    int transpose = 0;       // semitones of the {transpose:} in effect

    // The words without the chords.
    QString words() const;
    bool hasChords() const;
    // True when some segment holds more than blanks (a line of chords has none).
    bool hasWords() const;
    bool isBlank() const { return kind == Words && !hasChords() && !hasWords(); }
};

struct Section
{
    enum Kind { Plain, Verse, Chorus, Bridge, Tab, Grid, Other };
    Kind kind = Plain;
    QString label;   // the label of {start_of_chorus: label}, if any; Other: its name
    bool recalled = false; // {chorus}: the last chorus again (no lines when there was none)
    QList<Line> lines;
};

// A metadata directive ({artist:}, {capo:}, ...): its name in lower case and its value.
struct Meta
{
    QString name;
    QString value;
};

struct Song
{
    QString title;    // {title:} / {t:}
    QString subtitle; // {subtitle:} / {st:}
    QString key;      // the first {key:}, as written: the key the chords are written in
    QList<Meta> meta; // the other metadata, in the order written
    int columns = 0;  // {columns:}; 0 when not given
    // The {transpose:} in effect where the song's chords start: the writer's own
    // choice of key, which a band's key replaces.
    int transpose = 0;
    QList<Section> sections;

    // The value of the first metadata directive `name`; empty when none.
    QString metaValue(QStringView name) const;
    // True when some line has a chord (or is a line of a grid).
    bool hasChords() const;
};

} // namespace Lyrics
