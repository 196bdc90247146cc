// SPDX-License-Identifier: MIT
#include "base/texts/Texts.h"

#include "base/texts/Catalogue.h"

#include <QHash>
#include <QLocale>
#include <QStringView>

using TextsData::CatalogueEntry;

namespace {
QString entryText(const CatalogueEntry &e, Texts::Language language)
{
    return QString::fromUtf16(language == Texts::English ? e.english : e.hungarian);
}

// Each key's entry, as a search would find it: the last of the numbered
// entries first, else the first of the further ones. Made once; a page of the
// stage view asks for hundreds of texts.
const QHash<QStringView, const CatalogueEntry *> &entries()
{
    static const QHash<QStringView, const CatalogueEntry *> byKey = [] {
        QHash<QStringView, const CatalogueEntry *> h;
        for (int n = TextsData::FurtherCount - 1; n >= 0; --n)
            h.insert(QStringView(TextsData::Further[n].key), &TextsData::Further[n]);
        for (int n = 0; n < TextsData::Count; ++n)
            h.insert(QStringView(TextsData::Catalogue[n].key), &TextsData::Catalogue[n]);
        return h;
    }();
    return byKey;
}
} // namespace

QString Texts::Text(const QString &key) const
{
    const CatalogueEntry *e = entries().value(QStringView(key));
    return e ? entryText(*e, m_language) : QString();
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
