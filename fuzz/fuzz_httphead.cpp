// SPDX-License-Identifier: MIT
// The stage view's request reader: a request head as its bytes arrive, split
// anywhere, reads the same as in one piece, and what it reads is clean.
#include "FuzzSupport.h"

#include "server/HttpRequestHead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    HttpRequestHead whole;
    const HttpRequestHead::Status status = HttpRequestHead::read(bytes, whole);

    // The bytes in three pieces, split where the first two bytes say.
    const qsizetype a = bytes.isEmpty() ? 0 : qsizetype(uint8_t(bytes.at(0))) % (bytes.size() + 1);
    const qsizetype b = bytes.size() < 2 ? a : a + qsizetype(uint8_t(bytes.at(1))) % (bytes.size() - a + 1);
    HttpHeadReader reader;
    reader.feed(QByteArrayView(bytes).first(a));
    reader.feed(QByteArrayView(bytes).sliced(a, b - a));
    Fuzz::require(reader.feed(QByteArrayView(bytes).sliced(b)) == status, "pieces read as the whole");
    Fuzz::require(reader.head().method == whole.method && reader.head().url == whole.url
                      && reader.head().fields == whole.fields,
                  "pieces give the same head");
    if (status != HttpRequestHead::Complete)
        return 0;
    Fuzz::require(!whole.method.isEmpty() && whole.url.isValid(), "a complete head has a method and a target");
    Fuzz::require(whole.url.host().isEmpty(), "a target is a path, never another host");
    for (const auto &field : whole.fields) {
        for (const char c : field.second)
            Fuzz::require(c == '\t' || uint8_t(c) >= 0x20, "no control character in a field's value");
    }
    return 0;
}
