// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Chord.h"
#include "store/FieldLimits.h"

#include <QList>
#include <QString>

class TDBMaint;

// What the members' stage view reads from the server's database. Read only:
// nothing here writes. Values reach the engine as bound parameters.
//
// Nothing read is larger than what the editor and its imports take: a
// playlist's entries up to MaxEntries, their texts up to MaxFieldChars, lyrics
// up to the song dialog's limit; data of an older copy beyond that is cut.
// The view's connection refuses any value over MaxValueBytes, so an
// oversized value already in the copy costs one failed read, not its size.
namespace StageQueries {

inline constexpr int MaxEntries = FieldLimits::PlaylistEntries;
inline constexpr int MaxFieldChars = FieldLimits::OtherText;
inline constexpr int MaxValueBytes = FieldLimits::LyricsBytes;

// Sets the connection's value limit (SQLITE_LIMIT_LENGTH) to MaxValueBytes.
void limitValues(TDBMaint &db);

// The fields a device shows, in the order of the devices table's switches.
struct Fields
{
    bool code = false;   // song_id
    bool title = true;   // song_title: the view shows the title always
    bool singer = false; // singer_name
    bool tempo = false;
    bool measure = false;
    bool key = false;    // keyof
    bool info = false;
};

// The device whose Wi-Fi address (dev_settings.net_id) is `hexDigits`
// (twelve upper-case hexadecimal digits, separators ignored on both sides).
struct Device
{
    bool found = false;
    int id = -1;
    int memberId = -1;
    QString name;
    Fields fields;
};
Device deviceByAddress(TDBMaint &db, const QString &hexDigits);

// Every field any of the member's devices shows (the title always).
Fields memberFields(TDBMaint &db, int memberId);
bool isMemberOf(TDBMaint &db, int memberId, int bandId);
// "family given" as the editor lists members; empty when there is no such member.
QString memberName(TDBMaint &db, int memberId);

// One entry of a playlist in a configuration; a song without settings in it
// has empty settings.
struct Entry
{
    int position = 0;      // 0, 1, … in list order
    QString number;        // the editor's display number ("1.", empty for a break)
    int songId = 0;        // 0 for a break
    QString title;
    QString duration;      // as stored, "00:mm:ss"
    QString singer;
    int tempo = 0;         // 0 when not set
    QString measure;       // "4/4"
    QString key;           // in the notation asked for
    int keyId = -1;
    QString info;
    bool isBreak() const { return songId == 0; }
};
// The playlist's first MaxEntries entries in order, `more` when it has more;
// false with `error` on an engine error. A song's values are read once,
// however many entries name it.
bool entries(TDBMaint &db, int programmeId, int repcfgId, Lyrics::Notation notation, QList<Entry> &out,
             bool *more = nullptr, QString *error = nullptr);

// The rows of a band's playlist (breaks included); -1 when the band has no
// such playlist.
int entryCount(TDBMaint &db, int bandId, int programmeId);

// The song's lyrics (ChordPro) up to `maxBytes` of UTF-8, `cut` when there
// is more: only that much of the stored text is read, however long it is.
struct SongLyrics
{
    QString text; // empty when none
    bool cut = false;
};
SongLyrics lyrics(TDBMaint &db, int songId, qsizetype maxBytes);

} // namespace StageQueries
