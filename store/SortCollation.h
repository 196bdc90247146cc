// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

struct sqlite3;

// The collation every list ordered by a name or title uses: it compares texts
// by a language's rules (ICU), ignoring letter case but not accents. The
// language is a plain locale name, "en" or "hu".
namespace SortCollation {

// The name statements use: "order by title collate LOCALE".
inline constexpr const char *Name = "LOCALE";
// The language of a connection whose database records none.
inline constexpr const char *DefaultLanguage = "en";

// Registers the collation on the connection, or switches the one already
// registered to `language`. False when ICU cannot open a collator or the
// engine refuses the registration.
bool install(sqlite3 *handle, const QString &language);

// The language the collation of the connection compares by; empty when none
// is registered.
QString language(sqlite3 *handle);

} // namespace SortCollation
