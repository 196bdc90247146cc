// SPDX-License-Identifier: MIT
#pragma once

#include "store/TDBMaint.h"

// Bands: the list every page is scoped by.
namespace BandOps {

// Every band in the database's order: captions are names, ids the band ids.
TDBList list(TDBMaint &db);

// Id of the band's base configuration (its Repcfg row of type 0); empty when none.
QString baseConfigurationId(TDBMaint &db, const QString &bandId);

} // namespace BandOps
