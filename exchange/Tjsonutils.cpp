// SPDX-License-Identifier: MIT
#include "exchange/Tjsonutils.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>

QString Tjsonutils::sha1Hex(const QString &text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toHex().toUpper());
}

int Tjsonutils::lineCount(QStringView text)
{
    int breaks = 0;
    qsizetype lastStart = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            if (i + 1 < n && text[i + 1].unicode() == u'\n')
                ++i;
        } else if (c != u'\n') {
            continue;
        }
        ++breaks;
        lastStart = i + 1;
    }
    return breaks + (lastStart < n ? 1 : 0);
}

QString Tjsonutils::lineChecksum(int lines)
{
    return sha1Hex(QString::number(lines + 100));
}

int Tjsonutils::lineCount(QByteArrayView utf8)
{
    // Counts LF and lone CR; the common document has no CR at all.
    const char *p = utf8.data();
    const char *end = p + utf8.size();
    if (p == end)
        return 0;
    qsizetype breaks = std::count(p, end, '\n');
    for (const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p))); cr;
         cr = static_cast<const char *>(std::memchr(cr + 1, '\r', size_t(end - cr - 1)))) {
        if (cr + 1 == end || cr[1] != '\n')
            ++breaks;
        if (cr + 1 == end)
            break;
    }
    const char last = end[-1];
    return int(breaks) + (last == '\n' || last == '\r' ? 0 : 1);
}
