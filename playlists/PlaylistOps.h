// SPDX-License-Identifier: MIT
#pragma once

#include "store/TDBMaint.h"

// Playlists (programmes) of a band.
namespace PlaylistOps {

// The band's playlists that have entries, newest first, captioned
// "title (date) location" with the date in `dateFormat` (the catalogue's pattern).
TDBList list(TDBMaint &db, const QString &bandId, const QString &dateFormat);

// Removes the playlist titles that no playlist uses; false (LastError) on failure.
bool removeUnusedTitles(TDBMaint &db);

} // namespace PlaylistOps
