// SPDX-License-Identifier: MIT
// The lyrics readers (ChordPro, chords over words) and the text renderings: any
// text reads; every chord read can be moved to every key and read back; a text
// without chord lines is not changed; the HTML holds no markup of the input; the
// plain text no control characters.
#include "FuzzSupport.h"

#include "lyrics/ChordPro.h"
#include "lyrics/ChordSheet.h"
#include "lyrics/Rendering.h"

#include <QRegularExpression>

using namespace Lyrics;

namespace {

// Each segment's chord is read in both notations, moved by 0 to 11 semitones into four key
// spellings, written out and read back. For example, a root of pitch 10 moved by 5 must read back
// as pitch 3, because pitches wrap modulo 12.
void chordsMove(const Song &song)
{
    for (const Section &section : song.sections) {
        for (const Line &line : section.lines) {
            for (const Segment &segment : line.segments) {
                for (const Notation notation : {Notation::English, Notation::German}) {
                    const Chord chord = parseChord(segment.chord, notation);
                    // A text that is no chord in this notation is skipped, and so is N.C., which
                    // has no notes to move.
                    if (!chord.valid() || chord.kind == Chord::NoChord)
                        continue;
                    for (int semitones = 0; semitones < 12; ++semitones) {
                        for (const int key : {0, 6, 13, 15}) {
                            const Key spelling = Key::fromId(key);
                            // The round trip goes through chordName, so it also checks that a
                            // written name, such as a parenthesised D(b9), reads back as the same
                            // chord.
                            const Chord moved = parseChord(
                                chordName(movedChord(chord, intervalOf(semitones, spelling.prefersFlats()), spelling),
                                          notation),
                                notation);
                            Fuzz::require(moved.kind == chord.kind, "a moved chord is a chord of its kind");
                            // Only Named chords have a root; a BassOnly chord is checked by its
                            // bass alone.
                            Fuzz::require(chord.kind != Chord::Named
                                              || moved.root.pitch() == (chord.root.pitch() + semitones) % 12,
                                          "the root moves by the interval");
                            Fuzz::require(moved.hasBass == chord.hasBass
                                              && (!chord.hasBass || moved.bass.pitch() == (chord.bass.pitch() + semitones) % 12),
                                          "the bass moves by the interval");
                        }
                    }
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));

    bool converted = false;
    // The converter must return the input unchanged when it reports that nothing was converted.
    const QString chordPro = chordSheetToChordPro(text, &converted);
    Fuzz::require(converted || chordPro == text, "a text without chord lines is not changed");

    // Both the raw text and its converted form are read as ChordPro, so each reader path is
    // exercised.
    for (const QString &input : {text, chordPro}) {
        const Song song = readChordPro(input);
        chordsMove(song);
        // NoKey and four key ids, each rendered in German notation.
        for (int key : {NoKey, 0, 5, 18, 23}) {
            const Transposer transposer = Transposer::forSong(song, key, Notation::German);
            QString page = html(song, transposer);
            // Only the renderer's own tags, with lowercase class lists, are stripped; any '<' left
            // must have come from the input unescaped.
            static const QRegularExpression ours(
                QStringLiteral("</?(div|span|h1|h2|pre)( class=\"[a-z ]+\")?>"));
            page.remove(ours);
            Fuzz::require(!page.contains(QLatin1Char('<')), "the HTML holds no markup of the input");

            const QString plain = plainText(song, transposer);
            // Newline and tab are the only characters below a blank that may appear.
            for (const QChar c : plain)
                Fuzz::require(c >= QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\t'),
                              "the plain text holds no control characters");
        }
    }
    return 0;
}
