// SPDX-License-Identifier: MIT
#include "lyrics/Words.h"

#include "base/texts/MoreTexts.h"
#include "base/texts/Texts.h"

namespace Lyrics {

Words Words::fromCatalogue()
{
    return {MoreTexts::Text("lyricsAndChords"),
            MoreTexts::Text("lyricsTooLong"),
            MoreTexts::Text("lyricsFileUnreadable"),
            MoreTexts::Text("lyricsNotUtf8"),
            Texts::Text(QStringLiteral("colKey")),
            Texts::Text(QStringLiteral("colTempo")),
            Texts::Text(QStringLiteral("colMeasure")),
            Texts::Text(QStringLiteral("colSinger")),
            MoreTexts::Text("lyricsContinued")};
}

} // namespace Lyrics
