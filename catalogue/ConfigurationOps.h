// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "catalogue/SongOps.h"
#include "store/TDBMaint.h"

class Settings;

// Repertoire configurations: named sets of performance settings of one band.
// Every band has one base configuration (type 0); added ones start as its copy.
// Titles are unique over all bands.
namespace ConfigurationOps {

// The band's configurations by title.
TDBList list(TDBMaint &db, BandId bandId);

// The configuration a band shows when it is chosen: `stored` when it is one of
// the band's, else the first by title; "-1" when the band has none.
QString validFor(TDBMaint &db, BandId bandId, const QString &stored);

// The configuration a band starts with when it is selected: the one last
// chosen for it (settings key Repcfg_ + band id), else its base one; one that
// is not the band's (deleted, or another database) gives way to the first by
// title.
QString chosenFor(TDBMaint &db, Settings &settings, BandId bandId);

// True when `repcfgId` is the band's base configuration.
bool isBase(TDBMaint &db, BandId bandId, const QString &repcfgId);

// Adds a configuration holding a copy of every performance row of the base
// one. Refused when any configuration of any band has the title (or the
// look-up fails). `newId` receives the new id when given.
Result add(TDBMaint &db, BandId bandId, const QString &title, QString *newId = nullptr);
// Refused when another configuration of any band has the title.
Result rename(TDBMaint &db, const QString &repcfgId, const QString &title);
// Deletes the configuration with its performance rows. Refused for the base one.
Result remove(TDBMaint &db, BandId bandId, const QString &repcfgId);

} // namespace ConfigurationOps
