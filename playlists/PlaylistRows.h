// SPDX-License-Identifier: MIT
#pragma once

#include "playlists/PlaylistOps.h"

#include <QList>
#include <QVariant>

class TDBMaint;

// A stored playlist as its rows hold it (the programme row, the entries, the
// target), compared with what the editor hands over, and the writes that bring
// the rows there. Only rows that differ are written: an unchanged playlist costs
// no write, an entry carried along rewrites the positions it passed, and an
// entry added or removed rewrites those after it.
namespace PlaylistRows {

// One Lists row, its values as the engine holds them.
struct Entry
{
    qint64 rowid = 0;
    QVariant number;
    QVariant songId;
    QVariant dispNumber;
};

struct Stored
{
    QVariant titleId;
    QVariant locdate;
    QVariant location;
    QList<Entry> entries; // by number, then in table order
    int targetMinutes = -1;
};

// Reads the playlist's rows; failed with the engine's message.
Result read(TDBMaint &db, int programmeId, Stored &stored);

// The programme row holds the title, date and time to the minute and location.
bool headerMatches(const Stored &stored, const PlaylistOps::PlaylistInput &input);
// The entries are these songs at positions 0, 1, … with their display numbers, and nothing else.
bool entriesMatch(const Stored &stored, const QList<int> &songIds);
// Saving `input` would write nothing.
bool matches(const Stored &stored, const PlaylistOps::PlaylistInput &input);

// Inside the caller's transaction: writes where `stored` (read in that
// transaction) differs from `input`.
Result write(TDBMaint &db, int programmeId, const Stored &stored, const PlaylistOps::PlaylistInput &input);

// Inside the caller's transaction: the entries of a new playlist.
Result insertEntries(TDBMaint &db, int programmeId, const QList<int> &songIds);

} // namespace PlaylistRows
