// SPDX-License-Identifier: MIT
#include "store/Utils.h"

#include <QDir>
#include <QFileInfo>

QString QuoteSql(const QString &text)
{
    QString quoted = text;
    // Each quote is doubled, so it's becomes 'it''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

int PosFrom(const QString &sub, const QString &text, int start)
{
    // Converts the 1-based start to Qt's 0-based index and back, so a miss (-1) becomes 0. For
    // example, PosFrom("b", "abcb", 3) searches from index 2, finds index 3 and answers 4.
    if (sub.isEmpty() || start < 1 || start > text.size())
        return 0;
    return int(text.indexOf(sub, start - 1)) + 1;
}

QString SafeFileName(const QString &text)
{
    static const QString unsafe = QStringLiteral("\\./:*?\"<>'`|");
    QString safe = text;
    // Each unsafe character becomes one underscore, so the length never changes.
    for (QChar &c : safe)
        if (unsafe.contains(c))
            c = QLatin1Char('_');
    return safe;
}

QString StripLeadingZeros(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    // "007" gives "7", while "000" and "" both give "0".
    return i == text.size() ? QStringLiteral("0") : text.mid(i);
}

QString ListFolder(const QString &folder, const QString &mask, bool includeFolders)
{
    const QFileInfo info(folder);
    // For a folder, isExecutable means the folder can be entered.
    if (!info.isDir() || !info.isExecutable() || !info.isReadable())
        return {};
    QDir dir(folder);
    // Regular files (the old archive attribute has no meaning here); hidden
    // entries stay out, as they did on the original system.
    QDir::Filters filters = QDir::Files;
    if (includeFolders)
        filters |= QDir::Dirs | QDir::NoDotAndDotDot;
    const QStringList masks = mask.isEmpty() ? QStringList{QStringLiteral("*")} : QStringList{mask};
    const QFileInfoList entries = dir.entryInfoList(masks, filters, QDir::Name);
    QStringList names;
    for (const QFileInfo &e : entries)
        names << (e.isDir() ? QLatin1Char('[') + e.fileName() + QLatin1Char(']') : e.fileName());
    return names.join(QStringLiteral("\r\n"));
}

QString QuotedForMessage(const QString &value)
{
    constexpr qsizetype Keep = 200;
    // Values of up to 201 characters stay whole. Cutting one of 201 to 200 plus the ellipsis would
    // make it no shorter, so only longer values keep 200 characters and the ellipsis.
    if (value.size() <= Keep + 1)
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    return QLatin1Char('\'') + value.left(Keep) + QStringLiteral("…'");
}

QString VisibleText(QStringView text, bool keepLineBreaks)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // C0 (below 0x20), DEL and C1 (0x7F to 0x9F) are all below 0x100, so u >> 4 and u & 15
        // give exactly two hex digits. For example, ESC (0x1B) is written as \x1B.
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        const bool kept = keepLineBreaks && (u == u'\r' || u == u'\n' || u == u'\t');
        if (control && !kept) {
            static const char hex[] = "0123456789ABCDEF";
            out += QLatin1String("\\x");
            out += QLatin1Char(hex[u >> 4]);
            out += QLatin1Char(hex[u & 15]);
        } else {
            out += c;
        }
    }
    return out;
}
