// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Chord.h"

#include <QList>
#include <QString>

class TDBMaint;

// What the members' stage view reads from the server's database. Read only:
// nothing here writes. Values reach the engine as bound parameters.
namespace StageQueries {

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
    bool hasLyrics = false;
    bool isBreak() const { return songId == 0; }
};
// The playlist's entries in order; false with `error` on an engine error.
bool entries(TDBMaint &db, int programmeId, int repcfgId, Lyrics::Notation notation, QList<Entry> &out, QString *error = nullptr);

// The rows of a band's playlist (breaks included); -1 when the band has no
// such playlist.
int entryCount(TDBMaint &db, int bandId, int programmeId);

// The song's lyrics (ChordPro), empty when none.
QString lyrics(TDBMaint &db, int songId);

} // namespace StageQueries
