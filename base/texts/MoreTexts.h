// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Texts of features that came after the catalogue, in both languages, chosen
// by the catalogue's active language. The catalogue itself stays as it is.
namespace MoreTexts {

// The text of `key` in the active language; empty for an unknown key.
QString Text(const char *key);

} // namespace MoreTexts
