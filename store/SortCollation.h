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

// One connection's collator. The engine owns it as the collation's argument
// and destroys it with the connection.
struct Collator;

// Registers the collation on the connection, comparing by `language`; null
// when ICU cannot open a collator or the engine refuses the registration.
Collator *install(sqlite3 *handle, const QString &language);

// Compares by `language` from now on. Switched in place, since the engine
// refuses a new registration while statements run; false (nothing changed)
// when ICU cannot open a collator for it.
bool switchTo(Collator &collator, const QString &language);

// The language the collator compares by; empty for none.
QString language(const Collator *collator);

} // namespace SortCollation
