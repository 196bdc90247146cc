// SPDX-License-Identifier: MIT
#pragma once

#include "base/texts/Texts.h"

namespace Texts {

struct CatalogueEntry
{
    const char16_t *key;
    const char16_t *english;
    const char16_t *hungarian;
};

extern const CatalogueEntry Catalogue[Count];

} // namespace Texts
