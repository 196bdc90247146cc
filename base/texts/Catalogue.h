// SPDX-License-Identifier: MIT
#pragma once

// The catalogue's entries, read by Texts.
namespace TextsData {

inline constexpr int Count = 210;

struct CatalogueEntry
{
    const char16_t *key;
    const char16_t *english;
    const char16_t *hungarian;
};

// Entries 0..209: found by key (the last match wins) or by number.
extern const CatalogueEntry Catalogue[Count];
// The texts of features that came later: found by key only.
extern const CatalogueEntry Further[];
extern const int FurtherCount;

} // namespace TextsData
