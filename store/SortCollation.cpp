// SPDX-License-Identifier: MIT
#include "store/SortCollation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace SortCollation {

namespace {

// One per connection: a connection, and so its collator, is used by one thread.
struct Collator
{
    sqlite3 *handle = nullptr;
    UCollator *icu = nullptr;
    QString language;
};

// The collators by connection, so that a language switch finds the one to change.
std::mutex g_mutex;
std::unordered_map<sqlite3 *, Collator *> g_collators;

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
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        const auto it = g_collators.find(collator->handle);
        if (it != g_collators.end() && it->second == collator)
            g_collators.erase(it);
    }
    ucol_close(collator->icu);
    delete collator;
}

Collator *registered(sqlite3 *handle)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_collators.find(handle);
    return it == g_collators.end() ? nullptr : it->second;
}

} // namespace

bool install(sqlite3 *handle, const QString &language)
{
    if (!handle)
        return false;
    UCollator *icu = openIcu(language);
    if (!icu)
        return false;
    if (Collator *existing = registered(handle)) {
        // Switched in place: registering anew is refused while statements run.
        ucol_close(existing->icu);
        existing->icu = icu;
        existing->language = language;
        return true;
    }
    auto *collator = new Collator{handle, icu, language};
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        g_collators[handle] = collator;
    }
    if (sqlite3_create_collation_v2(handle, Name, SQLITE_UTF8, collator, compare, destroy) == SQLITE_OK)
        return true;
    destroy(collator);
    return false;
}

QString language(sqlite3 *handle)
{
    const Collator *collator = registered(handle);
    return collator ? collator->language : QString();
}

} // namespace SortCollation
