// SPDX-License-Identifier: MIT
#include "store/DateFormat.h"

namespace DateFormat {

namespace {

// Literal text waits here until the next pattern letter, then goes out as one
// quoted run when Qt could read any of it as a pattern letter.
struct Literal
{
    QString text;
    void flush(QString &out)
    {
        if (text.isEmpty())
            return;
        // Any letter or apostrophe forces quoting, since Qt might read it as a pattern;
        // apostrophes inside are doubled, so "o'c" goes out as 'o''c', while " - " goes out bare.
        bool quote = false;
        for (QChar c : std::as_const(text))
            quote = quote || c.isLetter() || c == QLatin1Char('\'');
        if (quote)
            out += QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        else
            out += text;
        text.clear();
    }
};

QString repeat(QChar c, qsizetype n)
{
    return QString(n, c);
}

} // namespace

QString toQtPattern(const QString &catalogPattern)
{
    QString out;
    Literal literal;
    QChar lastToken; // last pattern letter seen, upper case; separators do not reset it
    const qsizetype n = catalogPattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = catalogPattern.at(i);
        // Quoted text is copied as it stands.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Text between matching quotes joins the pending literal; an unclosed quote takes the
            // rest of the pattern, and i then lands one past the end.
            qsizetype j = i + 1;
            while (j < n && catalogPattern.at(j) != c)
                literal.text += catalogPattern.at(j++);
            i = j + 1;
            continue;
        }
        // "am/pm" in any case becomes Qt's AP or ap, chosen by the case of its first letter only.
        if (catalogPattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            literal.flush(out);
            out += catalogPattern.at(i).isUpper() ? QStringLiteral("AP") : QStringLiteral("ap");
            i += 5;
            continue;
        }
        const QChar up = c.toUpper();
        // The run counts neighbouring letters equal ignoring case, so "MMM" is one token of length
        // 3.
        qsizetype run = 1;
        while (i + run < n && catalogPattern.at(i + run).toUpper() == up)
            ++run;
        QChar token = up;
        // An M run right after an H run means minutes: in "hh:mm" the ':' leaves lastToken at H,
        // so "mm" becomes N and goes out as "mm".
        if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
            token = QLatin1Char('N');
        const bool patternLetter = QStringLiteral("YMDHNSZ").contains(token);
        // A letter that is no pattern letter (such as T) stays literal but still becomes
        // lastToken, so in "hhTmm" the "mm" is read as the month.
        if (!patternLetter) {
            literal.text += catalogPattern.mid(i, run);
            if (up >= QLatin1Char('A') && up <= QLatin1Char('Z'))
                lastToken = up;
            i += run;
            continue;
        }
        literal.flush(out);
        switch (token.unicode()) {
        case 'Y':
            // One or two Y give a two-digit year, three or more the full year: "yyy" becomes
            // "yyyy".
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case 'M':
            // Qt knows at most four M, so "MMMMM" becomes "MMMM"; days are capped the same way,
            // hours, minutes and seconds at two.
            out += repeat(QLatin1Char('M'), qMin<qsizetype>(run, 4));
            break;
        case 'D':
            out += repeat(QLatin1Char('d'), qMin<qsizetype>(run, 4));
            break;
        case 'H':
            out += repeat(QLatin1Char('h'), qMin<qsizetype>(run, 2));
            break;
        case 'N':
            out += repeat(QLatin1Char('m'), qMin<qsizetype>(run, 2));
            break;
        case 'S':
            out += repeat(QLatin1Char('s'), qMin<qsizetype>(run, 2));
            break;
        case 'Z':
            // Three or more Z give milliseconds with three digits, one or two the unpadded form.
            out += run >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
            break;
        default:
            break;
        }
        lastToken = token;
        i += run;
    }
    // Literal text at the end of the pattern is flushed here, as nothing follows to flush it.
    literal.flush(out);
    return out;
}

QString format(const QDateTime &dt, const QString &catalogPattern)
{
    return dt.toString(toQtPattern(catalogPattern));
}

QDateTime parseStored(const QString &text)
{
    const QString t = text.trimmed();
    // Tried in order, the first that reads the whole text wins; the date-only form gives midnight,
    // and text none of them reads gives an invalid QDateTime.
    static const char *const patterns[] = {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-ddThh:mm:ss",
                                           "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd"};
    for (const char *p : patterns) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(p));
        if (dt.isValid())
            return dt;
    }
    return {};
}

QString toStored(const QDateTime &dt)
{
    // Milliseconds are dropped; the result reads back through the first pattern of parseStored.
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace DateFormat
