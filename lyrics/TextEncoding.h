// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// Reading a text file written by someone else: UTF-8 with or without a byte
// order mark, UTF-16 with one, and, failing UTF-8, the 8-bit encoding of
// Western or Central European Windows and ISO text as ICU's charset detection
// names it (Windows-1252 where it names none of them).
namespace Lyrics {

struct DecodedText
{
    QString text;
    QString encoding; // the 8-bit encoding it was read in ("Windows-1250"); empty for Unicode
    bool ok = false;  // false: no text (a NUL byte outside UTF-16)
};

DecodedText decodeText(const QByteArray &bytes);

} // namespace Lyrics
