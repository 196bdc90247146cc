// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Song.h"
#include "lyrics/Transposer.h"
#include "lyrics/Words.h"

#include <QString>

// The song as text: plain text for a terminal, HTML for the members' stage view.
// Chords are named by the Transposer, so they are in the band's key and notation.
namespace Lyrics {

struct RenderOptions
{
    bool chords = true; // false for singers: lines of chords alone, tabs and grids are left out
    bool words = true;  // false for players: lines without chords are left out
    bool titles = true; // the song's {title:} and {subtitle:}
    Labels labels;      // of the metadata line and a recalled chorus
};

// Under the titles, the song's metadata on one line ("Artist: X · Key: G ·
// Capo: 2", see metaItems) and, where the chords could not be moved to the
// key asked for, labels.asWritten in parentheses.
//
// Chords on their own line above the syllables they belong to, aligned for a
// monospace font (a syllable shorter than its chord is padded out, with "-"
// inside a word). Chorus lines are indented by two blanks, a section label
// stands on its own line followed by ":" (a recalled chorus under its label or
// labels.chorus), comments and changes of key stand in parentheses, tab and
// grid lines as written (a grid's chords moved in their columns), sections are
// parted by a blank line. Lines end in "\n". Control characters other than
// line breaks and tabs are left out, so the text is safe to print on a
// terminal.
QString plainText(const Song &song, const Transposer &transposer, const RenderOptions &options = {});

// An HTML fragment, every text escaped: <div class="song"> holding an
// <h1 class="title">, an <h2 class="subtitle">, a <div class="meta">, a
// <div class="note"> where the chords stay as written, and one
// <div class="section plain|verse|chorus|bridge|tab|grid|other"> per section
// (a recalled chorus also "recalled"). A line is a <div class="line">; in a
// line with chords every segment is an inline-block <span class="seg"> holding
// <span class="chord"> (an annotation "chord annotation") over
// <span class="words">. Comments and changes of key are <div class="comment">,
// blank lines <div class="line blank">, tab and grid lines <pre class="mono">.
QString html(const Song &song, const Transposer &transposer, const RenderOptions &options = {});

// The style sheet the fragment's classes expect (chorus set apart by a rule on
// its left and an indent; chords bold; tabs and grids in a fixed-pitch font).
QString htmlStyleSheet();

} // namespace Lyrics
