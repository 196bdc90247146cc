// SPDX-License-Identifier: MIT
#include "base/texts/Texts.h"

#include "base/texts/Catalogue.h"

#include <QLocale>
#include <atomic>

namespace Texts {

namespace {
std::atomic<int> g_language{Hungarian};

QString entryText(const CatalogueEntry &e)
{
    return QString::fromUtf16(g_language.load() == English ? e.english : e.hungarian);
}
} // namespace

QString Text(const QString &key)
{
    // The last matching entry wins: one key is listed twice.
    for (int n = Count - 1; n >= 0; --n) {
        if (key == QStringView(Catalogue[n].key))
            return entryText(Catalogue[n]);
    }
    return {};
}

QString TextByIndex(int n)
{
    Q_ASSERT(n >= 0 && n < Count);
    if (n < 0 || n >= Count)
        return {};
    return entryText(Catalogue[n]);
}

QString KeyByIndex(int n)
{
    if (n < 0 || n >= Count)
        return {};
    return QString::fromUtf16(Catalogue[n].key);
}

void SetLanguage(int language)
{
    g_language = language == English ? English : Hungarian;
}

int CurrentLanguage()
{
    return g_language;
}

QString LanguageAbbrev(const QLocale &locale)
{
    // Two letters of the ISO 639 language, a third for the variant, the way the
    // desktop reports it ("ENU" for US English, "ENG" for British, "HUN", "DEU").
    switch (locale.language()) {
    case QLocale::Hungarian:
        return QStringLiteral("HUN");
    case QLocale::German:
        return QStringLiteral("DEU");
    case QLocale::English:
        return locale.territory() == QLocale::UnitedKingdom ? QStringLiteral("ENG") : QStringLiteral("ENU");
    case QLocale::C:
        return QStringLiteral("ENU");
    default:
        return QLocale::languageToCode(locale.language(), QLocale::ISO639Part2).toUpper().left(3);
    }
}

QString SystemLanguageAbbrev()
{
    return LanguageAbbrev(QLocale::system());
}

} // namespace Texts
