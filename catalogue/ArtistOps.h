// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "catalogue/SongOps.h"
#include "store/TDBMaint.h"

// Artists of the shared catalogue. Ids are assigned by the database.
namespace ArtistOps {

// Every artist by name: captions are names, ids the artist ids; `first` (for
// example "*") leads the list with id -1 when given.
TDBList list(TDBMaint &db, const QString &first = QString());
// True when an artist has this name (as the lists show it: trimmed, letter case counting).
bool exists(TDBMaint &db, const QString &name);

// Inserts the artist; `newId` receives its id when given.
Result add(TDBMaint &db, const QString &name, int *newId = nullptr);
Result rename(TDBMaint &db, int id, const QString &name);
// The id of the artist of that name (letter case ignored); -1 when there is none.
int idByName(TDBMaint &db, const QString &name);
// Refused while a song uses the artist (or when that look-up fails).
Result remove(TDBMaint &db, int id);

} // namespace ArtistOps

// The duplicate checks of the single-name dialog, chosen by its tag.
namespace NameLookup {

enum Tag { ConfigTitle = -1, Artist = 0, SongGroup = 1, PlaylistTitle = 2, BandName = 3 };

// Rows already named `name` (for BandName: other than band `bandId`); -1 on
// an engine error; 0 for tags without a check.
int count(TDBMaint &db, int tag, const QString &name, BandId bandId = BandId());
// Catalogue key of the message shown when `count` is not 0; empty for no check.
QString messageKey(int tag);

} // namespace NameLookup
