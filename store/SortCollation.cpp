// SPDX-License-Identifier: MIT
#include "store/SortCollation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>

namespace SortCollation {

// A connection, and so its collator, is used by one thread.
struct Collator
{
    UCollator *icu = nullptr;
    QString language;
};

namespace {

UCollator *openIcu(const QString &language)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *icu = ucol_open(language.toLatin1().constData(), &status);
    if (U_FAILURE(status))
        return nullptr;
    // Secondary strength: accents count, letter case does not.
    ucol_setStrength(icu, UCOL_SECONDARY);
    return icu;
}

int compare(void *arg, int lengthA, const void *a, int lengthB, const void *b)
{
    const auto *collator = static_cast<const Collator *>(arg);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(collator->icu, static_cast<const char *>(a), lengthA,
                                                     static_cast<const char *>(b), lengthB, &status);
    if (U_SUCCESS(status))
        return int(result);
    // ICU reads ill-formed UTF-8 as U+FFFD and fails only on arguments it
    // refuses; the bytes then still give an order.
    const int common = std::min(lengthA, lengthB);
    const int bytes = common > 0 ? std::memcmp(a, b, size_t(common)) : 0;
    return bytes != 0 ? bytes : lengthA - lengthB;
}

void destroy(void *arg)
{
    auto *collator = static_cast<Collator *>(arg);
    ucol_close(collator->icu);
    delete collator;
}

} // namespace

Collator *install(sqlite3 *handle, const QString &language)
{
    if (!handle)
        return nullptr;
    UCollator *icu = openIcu(language);
    if (!icu)
        return nullptr;
    auto *collator = new Collator{icu, language};
    if (sqlite3_create_collation_v2(handle, Name, SQLITE_UTF8, collator, compare, destroy) == SQLITE_OK)
        return collator;
    destroy(collator); // the engine destroys only what it registered
    return nullptr;
}

bool switchTo(Collator &collator, const QString &language)
{
    UCollator *icu = openIcu(language);
    if (!icu)
        return false;
    ucol_close(collator.icu);
    collator.icu = icu;
    collator.language = language;
    return true;
}

QString language(const Collator *collator)
{
    return collator ? collator->language : QString();
}

} // namespace SortCollation
