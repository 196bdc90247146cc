// SPDX-License-Identifier: MIT
#include "exchange/Tjsonutils.h"

#include <QCryptographicHash>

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
