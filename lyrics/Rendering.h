// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Song.h"
#include "lyrics/Transposer.h"

#include <QString>

// The song as text: plain text for a terminal, HTML for the members' stage view.
// Chords are named by the Transposer, so they are in the band's key and notation.
namespace Lyrics {

struct RenderOptions
{
    bool chords = true; // false for singers: lines of chords alone are left out
    bool words = true;  // false for players: lines without chords are left out
    bool titles = true; // the song's {title:} and {subtitle:}
};

// Chords on their own line above the syllables they belong to, aligned for a
// monospace font (a syllable shorter than its chord is padded out, with "-"
// inside a word). Chorus lines are indented by two blanks, a section label
// stands on its own line followed by ":", comments stand in
// parentheses, sections are parted by a blank line. Lines end in "\n".
// Control characters other than line breaks and tabs are left out, so the
// text is safe to print on a terminal.
QString plainText(const Song &song, const Transposer &transposer, const RenderOptions &options = {});

// An HTML fragment, every text escaped: <div class="song"> holding an
// <h1 class="title">, an <h2 class="subtitle">, and one
// <div class="section plain|verse|chorus|bridge"> per section. A line is a
// <div class="line">; in a line with chords every segment is an inline-block
// <span class="seg"> holding <span class="chord"> over <span class="words">.
// Comments are <div class="comment">, blank lines <div class="line blank">.
QString html(const Song &song, const Transposer &transposer, const RenderOptions &options = {});

// The style sheet the fragment's classes expect (chorus set apart by a rule on
// its left and an indent; chords bold).
QString htmlStyleSheet();

} // namespace Lyrics
