// SPDX-License-Identifier: MIT
#pragma once

#include "base/texts/Texts.h"

#include <QByteArray>

// The language a browser prefers among the two of the catalogue, from its
// Accept-Language header ("hu-HU,hu;q=0.9,en;q=0.8"): the one with the
// highest weight, the earlier one on a tie; English when it names neither.
Texts::Language preferredLanguage(const QByteArray &acceptLanguage);
