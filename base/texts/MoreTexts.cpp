// SPDX-License-Identifier: MIT
#include "base/texts/MoreTexts.h"

#include "base/texts/Texts.h"

#include <cstring>

namespace MoreTexts {

namespace {
// A row of the table: a lookup key and its two texts, held as narrow strings and decoded with
// QString::fromUtf8 on every lookup, so their bytes must be UTF-8.
struct Entry
{
    const char *key;
    const char *english;
    const char *hungarian;
};

const Entry Table[] = {
    {"autoBackup", "Automatic backup, taken before an import", "Automatikus mentés egy import előtt"},
    {"autoBackupFailed", "The import did not start: the automatic backup of the current database could not be written.",
     "Az import nem indult el: a jelenlegi adatbázis automatikus mentése nem sikerült."},
    {"importSongs", "Import songs…", "Dalok importálása…"},
    {"exportSongs", "Export songs…", "Dalok exportálása…"},
    {"importSongsTitle", "Import songs", "Dalok importálása"},
    {"importSongsButton", "Import", "Importálás"},
    {"importSkipRefused", "Import the good rows, skip the refused ones", "A jó sorok importálása, a hibásak kihagyásával"},
    {"importSongsDone", "%1 song(s) added, %2 new performer(s), %3 already there, %4 refused.",
     "%1 dal hozzáadva, %2 új előadó, %3 már megvolt, %4 elutasítva."},
    {"targetOver", "target %1, %2 over", "tervezett %1, %2 túllépés"},
    {"targetUnder", "target %1, %2 under", "tervezett %1, %2 hiányzik"},
    {"targetMet", "target %1, on time", "tervezett %1, pontos"},
    {"targetLength", "Target length (h:mm):", "Tervezett hossz (ó:pp):"},
    {"countIn", "Count-in", "Beszámolás"},
    {"countInNone", "None", "Nincs"},
    {"countInOne", "One bar", "Egy ütem"},
    {"countInTwo", "Two bars", "Két ütem"},
    {"tap", "Tap", "Kopp"},
    {"tapHint", "Tap the beat four times or more to set the tempo", "Kopogd a ritmust legalább négyszer a tempóhoz"},
    {"saveAsPdf", "Save as PDF", "Mentés PDF-be"},
    {"colLine", "Line", "Sor"},
    {"colOutcome", "Outcome", "Eredmény"},
    {"outcomeNewSong", "new song", "új dal"},
    {"outcomeNewArtist", "new song, new performer", "új dal, új előadó"},
    {"outcomeThere", "already there (skipped)", "már megvan (kimarad)"},
    {"outcomeRefused", "refused: %1", "elutasítva: %1"},
    {"lyricsAndChords", "Lyrics and chords", "Dalszöveg és akkordok"},
    {"lyricsTooLong", "The lyrics and chords take %1 bytes; at most %2 bytes (64 KiB) can be stored.",
     "A dalszöveg és az akkordok %1 bájtot foglalnak; legfeljebb %2 bájt (64 KiB) tárolható."},
    {"lyricsFileUnreadable", "The file %1 cannot be read: %2", "A(z) %1 fájl nem olvasható: %2"},
    {"lyricsNotUtf8", "The file %1 is not UTF-8 text.", "A(z) %1 fájl nem UTF-8 kódolású szöveg."},
    {"lyricsContinued", "%1 (continued)", "%1 (folytatás)"},
};
} // namespace

// Returns the text for key in the language Texts::CurrentLanguage() reports at the moment of the
// call, so the same key can give English or Hungarian depending on when it is asked. Any language
// other than English gets the Hungarian column.
QString Text(const char *key)
{
    // A linear scan in table order: the first row whose key compares equal wins, so a later row
    // with the same key is never reached. std::strcmp needs key to be a null-terminated string.
    for (const Entry &e : Table) {
        if (std::strcmp(e.key, key) == 0)
            return QString::fromUtf8(Texts::CurrentLanguage() == Texts::English ? e.english : e.hungarian);
    }
    // An unknown key gives an empty QString rather than the key itself, so a misspelt key shows as
    // a blank label with no error.
    return {};
}

} // namespace MoreTexts
