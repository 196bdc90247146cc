// SPDX-License-Identifier: MIT
#pragma once

#include "store/TDBMaint.h"

// Profiles: named subsets of a band's repertoire.
namespace ProfileOps {

// The band's own profiles (the base profile is never listed).
TDBList list(TDBMaint &db, const QString &bandId);

} // namespace ProfileOps
