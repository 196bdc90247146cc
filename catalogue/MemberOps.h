// SPDX-License-Identifier: MIT
#pragma once

#include "store/TDBMaint.h"

// Band members.
namespace MemberOps {

// The band's members as "family given", led by "*" (id -1).
TDBList list(TDBMaint &db, const QString &bandId);

} // namespace MemberOps
