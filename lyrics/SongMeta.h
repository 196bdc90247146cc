// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Song.h"
#include "lyrics/Transposer.h"
#include "lyrics/Words.h"

#include <QList>
#include <QString>

// What a song says about itself ({artist:}, {key:}, {capo:}, ...), as every
// rendering shows it.
namespace Lyrics {

struct MetaItem
{
    QString name;  // the directive's name: "artist", "key", ...
    QString label; // in the caller's language
    QString value;
};

// The song's metadata in a fixed order: artist, composer, lyricist, arranger,
// album, year, key, capo, tempo, time, duration, copyright, then others by
// their own names. The key is the one the chords are shown in (none when the
// song names none); a value given twice is shown once, the first.
QList<MetaItem> metaItems(const Song &song, const Transposer &transposer, const Labels &labels);

// "Artist: X · Key: G · Capo: 2": the items on one line.
QString metaLine(const QList<MetaItem> &items);

// %{name} in a title, a label or a comment replaced by the song's metadata
// (%{key}: the key the chords are shown in, on a line with `transpose` in
// effect; %{title}, %{artist}, ...); a name the song has no value for gives
// nothing, other text stays as written.
QString expandMeta(const QString &text, const Song &song, const Transposer &transposer);
QString expandMeta(const QString &text, const Song &song, const Transposer &transposer, int transpose);

// The text of a comment line (its metadata expanded) or of a change of key
// ("Key: C", moved as the chords around it).
QString noteOf(const Line &line, const Song &song, const Transposer &transposer, const Labels &labels);

} // namespace Lyrics
