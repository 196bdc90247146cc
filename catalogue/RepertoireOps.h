// SPDX-License-Identifier: MIT
#pragma once

#include "store/TDBMaint.h"

// A band's repertoire and its song groups.
namespace RepertoireOps {

// The song groups the band uses, by name, led by "*" (id -1).
TDBList groupList(TDBMaint &db, const QString &bandId);

} // namespace RepertoireOps
