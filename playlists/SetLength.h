// SPDX-License-Identifier: MIT
#pragma once

#include "store/Result.h"

#include <QString>

class TDBMaint;
class Texts;

// A playlist's target length (its set length), kept in a local table of its
// own: it never enters the exchanged document. A target belongs to the band's
// playlist at that date and time, so it comes back with the playlist after a
// backup is restored.
namespace SetLength {

// The playlist's target in minutes; -1 when it has none.
int target(TDBMaint &db, int programmeId);
// Sets (minutes >= 0) or clears (-1) the playlist's target; the engine's
// message when it fails. Runs inside the caller's transaction.
Result write(TDBMaint &db, int programmeId, int minutes);
// Clears the playlist's target (before the playlist is deleted or moved).
Result forget(TDBMaint &db, int programmeId);

// "h:mm".
QString clock(int minutes);

// How a running time stands against a target.
struct Comparison
{
    QString text; // empty without a target, else e.g. "target 1:30, 0:05 over"
    bool over = false;
};
Comparison compare(int runningMinutes, int targetMinutes, const Texts &texts);

} // namespace SetLength
