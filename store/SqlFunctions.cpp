// SPDX-License-Identifier: MIT
#include "store/SqlFunctions.h"

#include "store/DateFormat.h"

#include <sqlite3.h>

namespace SqlFunctions {

namespace {

QString argText(sqlite3_value *v)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    // The byte count is read after sqlite3_value_text, so it measures the UTF-8 form just
    // produced.
    return QString::fromUtf8(text, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, which is needed because `utf8` is
    // destroyed when this function returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void ucase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // QString::toUpper maps letters beyond ASCII too, for example é to É.
    resultText(ctx, argText(argv[0]).toUpper());
}

void formatdate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString stored = argText(argv[0]);
    const QDateTime dt = DateFormat::parseStored(stored);
    // A text that is no date stays as it is.
    resultText(ctx, dt.isValid() ? DateFormat::format(dt, argText(argv[1])) : stored);
}

// Counts characters, not UTF-16 units or bytes.
void right(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    // Converting to UCS-4 makes a surrogate pair count as one character, so right('a😀', 1) returns
    // the emoji whole.
    const QList<uint> chars = argText(argv[0]).toUcs4();
    if (n <= 0) {
        resultText(ctx, QString());
        return;
    }
    if (n >= chars.size()) {
        resultText(ctx, argText(argv[0]));
        return;
    }
    // With 5 characters and n = 2 the tail starts at index 3, keeping indexes 3 and 4.
    const QList<uint> tail = chars.mid(chars.size() - n);
    resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t *>(tail.constData()), tail.size()));
}

} // namespace

bool registerAll(sqlite3 *handle)
{
    if (!handle)
        return false;
    // SQLITE_DETERMINISTIC lets the engine use these functions in index expressions and factor out
    // repeated calls with the same arguments.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The && chain stops at the first refusal, and functions after it are left unregistered.
    return sqlite3_create_function(handle, "ucase", 1, flags, nullptr, ucase, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function(handle, "formatdate", 2, flags, nullptr, formatdate, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function(handle, "right", 2, flags, nullptr, right, nullptr, nullptr) == SQLITE_OK;
}

} // namespace SqlFunctions
