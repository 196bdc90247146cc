// SPDX-License-Identifier: MIT
#include "lyrics/Words.h"

#include "base/texts/Texts.h"

namespace Lyrics {

Words Words::fromCatalogue(const Texts &texts)
{
    return {texts.Text("lyricsTooLong"),
            texts.Text("lyricsFileUnreadable"),
            texts.Text("lyricsNotUtf8"),
            texts.Text(("colKey")),
            texts.Text(("colTempo")),
            texts.Text(("colMeasure")),
            texts.Text(("colSinger")),
            texts.Text("lyricsContinued")};
}

} // namespace Lyrics
