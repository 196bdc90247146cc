// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Chord.h"
#include "store/Result.h"

class Settings;
class TDBMaint;

// The working key table holds a copy of the English or the German notation;
// both carry the same ids, so stored key ids keep their meaning.
namespace KeyNotation {

enum Notation { English = 0, German = 1 };

// The notation chosen on the Settings page (settings key ixRbKeynote; German
// until one is chosen).
Notation stored(const Settings &settings);
// The same notation for chords.
Lyrics::Notation chordNotation(const Settings &settings);

// Refills Keys from KeysEn or KeysGer in one transaction; the engine's message when it fails.
Result apply(TDBMaint &db, Notation notation);

} // namespace KeyNotation
