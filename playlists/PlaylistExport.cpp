// SPDX-License-Identifier: MIT
#include "playlists/PlaylistExport.h"

#include "playlists/PlaylistOps.h"
#include "store/TDataset.h"

namespace PlaylistExport {

namespace {

// The workbook's columns, named as its readers know them; a break shows a blank
// for its code, key and singer.
const GridColumns &workbookColumns()
{
    static const GridColumns columns{
        {"Sorszám", "Lists.disp_number", nullptr, nullptr},
        {"Cím", "Songs.title", nullptr, nullptr},
        {"Azonosító", "iif(Songs.id >0, Songs.id, ' ')", nullptr, nullptr},
        {"Hangnem", "iif(Songs.id >0, Keys.key, ' ')", nullptr, nullptr},
        {"Énekes", "iif(Songs.id >0, Members.nname, ' ')", nullptr, nullptr},
    };
    return columns;
}

} // namespace

bool openPlaylist(TDataset &dataset, BandId bandId, int programmeId, const QString &repcfgId)
{
    // The page's statement (its joins and order) with the workbook's columns.
    return dataset.openWith(PlaylistOps::datasetSql(workbookColumns()), {bandId, programmeId, repcfgId});
}

} // namespace PlaylistExport
