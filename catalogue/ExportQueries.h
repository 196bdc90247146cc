// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include <QString>

class TDataset;
class TDBMaint;

// The rows the repertoire's and a profile's workbooks write, each opened on a
// fresh dataset (the playlist's: PlaylistExport).
// False with dataset.lastError() when the statement fails.
namespace ExportQueries {

// The profile's songs still in the band's repertoire, by title: code, title, artist.
bool openProfile(TDataset &dataset, BandId bandId, const QString &profileId);

// The band's repertoire in the configuration, by group and title: code, title,
// link, duration, group, singer, key, tempo, measure wording (" 4/4", " 3/4",
// " 6/8"), info, singer again, "Active"/"Inactive". Songs without a group,
// key, measure or singer in the configuration are left out.
bool openRepertoire(TDataset &dataset, BandId bandId, const QString &repcfgId);

// The name of the band; empty when there is no such band.
QString bandName(TDBMaint &db, BandId bandId);
// True when the configuration belongs to the band.
bool isConfigurationOf(TDBMaint &db, BandId bandId, const QString &repcfgId);

} // namespace ExportQueries
