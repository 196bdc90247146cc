// SPDX-License-Identifier: MIT
#include "base/texts/Texts.h"

#include "base/texts/Catalogue.h"

#include <QLocale>

using TextsData::CatalogueEntry;

namespace {
QString entryText(const CatalogueEntry &e, Texts::Language language)
{
    return QString::fromUtf16(language == Texts::English ? e.english : e.hungarian);
}
} // namespace

QString Texts::Text(const QString &key) const
{
    // The last matching entry wins: one key is listed twice.
    for (int n = Count - 1; n >= 0; --n) {
        if (key == QStringView(TextsData::Catalogue[n].key))
            return entryText(TextsData::Catalogue[n], m_language);
    }
    for (int n = 0; n < TextsData::FurtherCount; ++n) {
        if (key == QStringView(TextsData::Further[n].key))
            return entryText(TextsData::Further[n], m_language);
    }
    return {};
}

QString Texts::TextByIndex(int n) const
{
    Q_ASSERT(n >= 0 && n < Count);
    if (n < 0 || n >= Count)
        return {};
    return entryText(TextsData::Catalogue[n], m_language);
}

QString Texts::KeyByIndex(int n)
{
    if (n < 0 || n >= Count)
        return {};
    return QString::fromUtf16(TextsData::Catalogue[n].key);
}

QString Texts::LanguageCode() const
{
    return m_language == English ? QStringLiteral("en") : QStringLiteral("hu");
}

QString Texts::LanguageAbbrev(const QLocale &locale)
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

QString Texts::SystemLanguageAbbrev()
{
    return LanguageAbbrev(QLocale::system());
}

Texts::Language Texts::languageFor(const QString &abbrev)
{
    return abbrev == QLatin1String("HUN") ? Hungarian : English;
}
