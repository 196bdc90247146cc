// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include <QString>

class TDataset;

// The rows the playlist's workbook writes.
namespace PlaylistExport {

// The playlist in list order: display number, title, code, key, singer nickname;
// code, key and singer are a blank on break rows. False with
// dataset.lastError() when the statement fails.
bool openPlaylist(TDataset &dataset, BandId bandId, int programmeId, const QString &repcfgId);

} // namespace PlaylistExport
