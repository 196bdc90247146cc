// SPDX-License-Identifier: MIT
#pragma once

#include "store/Result.h"

#include <QList>

class TDBMaint;

// How a live step counts a playlist's entries: from 1 in list order over
// every row of the playlist, breaks included, also those the page's grid
// cannot show (a song without settings in the configuration), as the server
// counts them in its copy.
struct LiveEntries
{
    // The list positions (Lists.number) in order: entry N is positions[N - 1].
    QList<int> positions;

    // The entry at list position `number`; 0 when the playlist has none there.
    int entryAt(int number) const { return int(positions.indexOf(number)) + 1; }
    // The list position of entry `entry`; -1 when there is no such entry.
    int numberOf(int entry) const { return entry >= 1 && entry <= positions.size() ? positions.at(entry - 1) : -1; }

    // The entries of playlist `programmeId`; failed with the engine's message.
    static Result load(TDBMaint &db, int programmeId, LiveEntries &out);
};
