// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QLocale;

// The two-language message catalogue: 210 entries, Hungarian (0) and English (1).
// The language is Hungarian at process start and chosen once at first show.
namespace Texts {

inline constexpr int Count = 210;
enum Language { Hungarian = 0, English = 1 };

// Text of the last entry whose key equals `key` exactly; empty when none.
QString Text(const QString &key);
// Text of entry n (0..209) of the active table.
QString TextByIndex(int n);
// Key of entry n.
QString KeyByIndex(int n);
void SetLanguage(int language);
int CurrentLanguage();

// Three-letter abbreviation of the user's language as the system reports it:
// "HUN" for Hungarian, "ENU" for English, "DEU" for German, ...
QString SystemLanguageAbbrev();
// Same rule for a given locale (for tests and the start-up).
QString LanguageAbbrev(const QLocale &locale);

} // namespace Texts
