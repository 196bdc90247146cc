// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "catalogue/SongOps.h"
#include "store/TDBMaint.h"

// Bands: the list every page is scoped by, and the rows every band owns.
namespace BandOps {

// Every band in the database's order: captions are names, ids the band ids.
TDBList list(TDBMaint &db);

// Id of the band's base configuration (its Repcfg row of type 0); empty when none.
QString baseConfigurationId(TDBMaint &db, BandId bandId);

// Bands named `name` (letter case ignored, as the column compares); -1 on an engine error.
ResultOf<int> nameCount(TDBMaint &db, const QString &name);

// Texts of the active language that a new band writes.
struct NewBandTexts
{
    QString breakTitle;     // catalogue text titleBreak: the break song's title
    QString baseConfigTitle; // catalogue text basecfg: the base configuration's title
};

// Adds a band with everything a band has from its creation: the break row of
// its repertoire, the base configuration with its break row, the base profile;
// the break song takes the language's title. Refused when the name is taken.
// The first band of an empty database gets id 0. `newId` receives the id.
Result add(TDBMaint &db, const QString &name, const NewBandTexts &texts, int *newId = nullptr);

// Renames the band. Refused when another band has the name.
Result rename(TDBMaint &db, BandId bandId, const QString &name);

// Deletes the band with its repertoire, configurations, playlists and profiles,
// and every member, device, playlist title, song group and profile line that
// no other band uses. Songs and artists stay. All or nothing.
Result remove(TDBMaint &db, BandId bandId);

} // namespace BandOps
