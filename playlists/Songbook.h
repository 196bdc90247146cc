// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "lyrics/Songbook.h"
#include "store/Result.h"

#include <QList>
#include <QString>

class Settings;
class TDBMaint;
class Texts;

// The songbook of a playlist: its songs in list order (breaks left out), each
// with its title, the configuration's tempo, measure and singer, and its
// lyrics, the chords to be named in the configuration's key in `notation`.
namespace Songbook {

// Empty, failed with the engine's message, when the statement fails.
ResultOf<QList<Lyrics::SongbookEntry>> entries(TDBMaint &db, BandId bandId, int programmeId, const QString &repcfgId,
                                     Lyrics::Notation notation);

// The songbook written to `path` (any target OutputFile takes) under `title`,
// the chords in the notation the settings choose; the reason when it fails.
QString write(TDBMaint &db, BandId bandId, int programmeId, const QString &repcfgId, const Settings &settings,
              const Texts &texts, const QString &title, const QString &path,
              const Lyrics::SongbookOptions &options = {});

} // namespace Songbook
