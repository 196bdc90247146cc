// SPDX-License-Identifier: MIT
#include "lyrics/Words.h"

#include "base/texts/Texts.h"

namespace Lyrics {

// Reads each string by its catalogue key into a fresh Words. Every field of Words and of its
// Labels is overwritten here, so the English defaults in Labels last only where a Words is built
// without this call.
Words Words::fromCatalogue(const Texts &texts)
{
    Words w;
    w.tooLong = texts.Text("lyricsTooLong");
    w.unreadable = texts.Text("lyricsFileUnreadable");
    w.notText = texts.Text("lyricsNotText");
    w.readAs = texts.Text("lyricsReadAs");
    w.measure = texts.Text("colMeasure");
    w.singer = texts.Text("colSinger");
    w.continued = texts.Text("lyricsContinued");
    w.needsKey = texts.Text("lyricsNeedsKey");
    w.notUnderstood = texts.Text("lyricsNotUnderstood");
    w.atLine = texts.Text("lyricsAtLine");
    w.chordsOutside = texts.Text("lyricsChordsOutside");
    // A reference, so the labels are written into w itself, which is then returned whole.
    Labels &l = w.labels;
    l.artist = texts.Text("colArtist");
    l.composer = texts.Text("lyricsComposer");
    l.lyricist = texts.Text("lyricsLyricist");
    l.arranger = texts.Text("lyricsArranger");
    l.album = texts.Text("lyricsAlbum");
    l.year = texts.Text("lyricsYear");
    l.copyright = texts.Text("lyricsCopyright");
    l.duration = texts.Text("lyricsDuration");
    l.key = texts.Text("colKey");
    l.capo = texts.Text("lyricsCapo");
    l.tempo = texts.Text("colTempo");
    l.time = texts.Text("lyricsTime");
    l.chorus = texts.Text("lyricsChorus");
    l.asWritten = texts.Text("lyricsAsWritten");
    return w;
}

} // namespace Lyrics
