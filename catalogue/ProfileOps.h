// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "catalogue/SongOps.h"
#include "store/TDBMaint.h"

#include <QList>
#include <QSet>

// Profiles: named subsets of a band's repertoire. The band's base profile
// (type 0) is never listed, edited or deleted here. Titles are unique over all
// bands.
namespace ProfileOps {

// The Profiles page's grid: code, title, artist.
const GridColumns &gridColumns();
// Its dataset, bound with the band id and the profile id: the profile's songs
// that are still in the band's repertoire, by title.
QString datasetSql(const GridColumns &columns = gridColumns());

// The band's own profiles (the base profile is never listed).
TDBList list(TDBMaint &db, BandId bandId);
// Every song of the band's repertoire but the break, captioned "title - artist", by title.
TDBList songChoices(TDBMaint &db, BandId bandId);
// Codes of the profile's songs that are still in the band's repertoire.
QSet<int> songsOf(TDBMaint &db, BandId bandId, const QString &profileId);

// Creates a user profile with the songs given. Refused when any profile of
// any band has the title (or the look-up fails). `newId` receives its id.
Result create(TDBMaint &db, BandId bandId, const QString &title, const QList<int> &songIds,
                       QString *newId = nullptr);
// Renames the profile and rewrites its songs. Refused when another profile of
// any band has the title.
Result edit(TDBMaint &db, const QString &profileId, const QString &title, const QList<int> &songIds);
// Deletes a user profile of the band with its songs. Refused for anything else.
Result remove(TDBMaint &db, BandId bandId, const QString &profileId);

} // namespace ProfileOps
