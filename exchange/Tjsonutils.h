// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QByteArrayView>
#include <QStringView>

// Helpers of the exchange formats. The server-link envelope joins them later.
class Tjsonutils
{
public:
    // SHA-1 of the text's UTF-8 bytes as 40 upper-case hexadecimal digits.
    static QString sha1Hex(const QString &text);

    // Number of lines the text splits into: a line ends at CR LF, a lone CR or a
    // lone LF; a break at the very end starts no further line; empty text has none.
    static int lineCount(QStringView text);
    // The same count over UTF-8 bytes (line breaks are the same bytes there).
    static int lineCount(QByteArrayView utf8);

    // The document checksum: sha1Hex of the decimal text of (lines + 100).
    static QString lineChecksum(int lines);
    static QString lineChecksum(QStringView text) { return lineChecksum(lineCount(text)); }
};
