// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QLocale;

// The two-language text catalogue. An object of it speaks one language: the
// window's (chosen once, at its first show), a command's, a web page's. No
// language is held anywhere else, so a server may answer each request in its
// own language and a test may hold two.
class Texts
{
public:
    // Entries reachable by number (TextByIndex).
    static constexpr int Count = 210;
    enum Language { Hungarian = 0, English = 1 };

    // Hungarian until a language is chosen, as at process start.
    explicit Texts(Language language = Hungarian) : m_language(language) {}

    // Text of the last entry whose key equals `key` exactly (letter case
    // counts); empty when none.
    QString Text(const QString &key) const;
    QString Text(const char *key) const { return Text(QLatin1String(key)); }
    // Text of entry n (0..209).
    QString TextByIndex(int n) const;
    // Key of entry n.
    static QString KeyByIndex(int n);

    // 0 Hungarian, 1 English.
    void SetLanguage(int language) { m_language = language == English ? English : Hungarian; }
    int CurrentLanguage() const { return m_language; }
    Language language() const { return m_language; }
    // "en" or "hu", as the web service takes it.
    QString LanguageCode() const;

    // Three-letter abbreviation of the user's language as the system reports it:
    // "HUN" for Hungarian, "ENU" for English, "DEU" for German, ...
    static QString SystemLanguageAbbrev();
    // The same rule for a given locale.
    static QString LanguageAbbrev(const QLocale &locale);
    // The language chosen for an abbreviation: Hungarian for "HUN", else English.
    static Language languageFor(const QString &abbrev);

private:
    Language m_language;
};
