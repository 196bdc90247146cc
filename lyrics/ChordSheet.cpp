// SPDX-License-Identifier: MIT
#include "lyrics/ChordSheet.h"

#include "lyrics/Chord.h"

#include <QList>
#include <QRegularExpression>

namespace Lyrics {

namespace {

struct Placed
{
    qsizetype column;
    QStringView chord;
};

QString expandTabs(QStringView line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == u'\t')
            out += QString(8 - out.size() % 8, u' ');
        else
            out += c;
    }
    return out;
}

// The chords of a chord line with their columns; empty when it is no chord line.
QList<Placed> chordsOf(QStringView line)
{
    QList<Placed> chords;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line.at(i).isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < line.size() && !line.at(end).isSpace())
            ++end;
        const QStringView word = line.mid(i, end - i);
        if (!isChord(word))
            return {};
        chords << Placed{i, word};
        i = end;
    }
    return chords;
}

// The words with the chords inserted at their columns, from the right so that
// the columns on the left stay true; short words are padded out to the chord.
QString merge(const QList<Placed> &chords, QString words)
{
    for (auto c = chords.crbegin(); c != chords.crend(); ++c) {
        qsizetype column = c->column;
        if (column > words.size())
            words += QString(column - words.size(), u' ');
        if (column < words.size() && words.at(column).isLowSurrogate())
            --column;
        words.insert(column, QLatin1Char('[') + c->chord.toString() + QLatin1Char(']'));
    }
    return words;
}

bool takesChords(QStringView line)
{
    const QStringView s = line.trimmed();
    return !s.isEmpty() && !s.startsWith(u'{') && !line.startsWith(u'#') && !isChordLine(line);
}

} // namespace

bool isChordLine(QStringView line)
{
    return !chordsOf(line).isEmpty();
}

QString chordSheetToChordPro(const QString &text, bool *converted)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression label(QStringLiteral("^\\s*\\[([^\\[\\]{}]+)\\]\\s*$"));
    const QList<QStringView> lines = QStringView(text).split(lineBreak);
    QStringList out;
    bool found = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = expandTabs(lines.at(i));
        const QList<Placed> chords = chordsOf(line);
        if (!chords.isEmpty()) {
            found = true;
            if (i + 1 < lines.size() && takesChords(lines.at(i + 1))) {
                out << merge(chords, expandTabs(lines.at(++i)));
            } else {
                out << merge(chords, QString());
            }
            continue;
        }
        const QRegularExpressionMatch m = label.match(line);
        if (m.hasMatch() && !isChord(m.capturedView(1)))
            out << QStringLiteral("{c:") + m.captured(1).trimmed() + QLatin1Char('}');
        else
            out << lines.at(i).toString();
    }
    if (converted)
        *converted = found;
    return found ? out.join(QLatin1Char('\n')) : text;
}

} // namespace Lyrics
