// SPDX-License-Identifier: MIT
#include "lyrics/ChordSheet.h"

#include "lyrics/Chord.h"

#include <QRegularExpression>

namespace Lyrics {

namespace {

// One word of a line, classified. `text` views the line passed to tokensOf, so a token is valid
// only while that string lives.
struct Token
{
    enum Kind { Chord, Mark, Label, Other };
    Kind kind = Other;
    qsizetype column = 0;
    QStringView text;
    qsizetype end() const { return column + text.size(); }
};

// What goes into the words: a chord, or an annotation of marks.
struct Placed
{
    qsizetype column;
    QString chord;
};

// A tab pads to the next multiple of 8 of the output so far: "ab\tc" gets six blanks, putting "c"
// at column 8.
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

bool isBar(QChar c)
{
    return c == u'|' || c == u':';
}

// The checks run in order (chord, then beat mark, then label). A label needs to be the first
// token, longer than one character, ending in ":" and starting with a letter, so "Intro:"
// qualifies and ":" does not.
Token::Kind kindOf(QStringView word, bool first)
{
    if (isChord(word))
        return Token::Chord;
    if (isBeatMark(word))
        return Token::Mark;
    if (first && word.size() > 1 && word.endsWith(u':') && word.front().isLetter())
        return Token::Label;
    return Token::Other;
}

// The blank-separated words of a line, with bars split off a chord they touch ("|G", "G|").
QList<Token> tokensOf(QStringView line)
{
    QList<Token> tokens;
    auto add = [&tokens](qsizetype column, QStringView word) {
        if (!word.isEmpty())
            tokens << Token{kindOf(word, tokens.isEmpty()), column, word};
    };
    for (const LineWord &word : wordsOf(line)) {
        const qsizetype i = word.column, end = i + word.text.size();
        qsizetype from = i, to = end;
        // Bars are stripped from both ends. A word is split only when something was stripped and
        // the rest is a chord: "|G" gives "|" and "G", while "||" and "|xyz" stay whole. Empty
        // pieces are skipped by add.
        while (from < to && isBar(line.at(from)))
            ++from;
        while (to > from && isBar(line.at(to - 1)))
            --to;
        if (from == to || (from == i && to == end) || !isChord(line.mid(from, to - from))) {
            add(i, word.text);
        } else {
            add(i, line.mid(i, from - i));
            add(from, line.mid(from, to - from));
            add(to, line.mid(to, end - to));
        }
    }
    return tokens;
}

// The chords of a chord line with their columns, the marks between them as one
// annotation each; empty when it is no chord line.
QList<Placed> chordsOf(QStringView line)
{
    const QList<Token> tokens = tokensOf(line);
    QList<Placed> placed;
    bool chords = false;
    for (qsizetype t = 0; t < tokens.size(); ++t) {
        const Token &token = tokens.at(t);
        // A single word that is neither chord, mark nor label rejects the whole line.
        if (token.kind == Token::Other)
            return {};
        if (token.kind == Token::Chord) {
            chords = true;
            placed << Placed{token.column, token.text.toString()};
            continue;
        }
        // A run of marks and labels becomes one annotation, copied from the line from the run's
        // first column to its last token's end, so the spacing is kept: "| / / |" becomes "*| / /
        // |".
        qsizetype last = t;
        while (last + 1 < tokens.size() && (tokens.at(last + 1).kind == Token::Mark || tokens.at(last + 1).kind == Token::Label))
            ++last;
        placed << Placed{token.column,
                         QLatin1Char('*') + line.mid(token.column, tokens.at(last).end() - token.column).toString()};
        t = last;
    }
    return chords ? placed : QList<Placed>();
}

// The words with the chords inserted at their columns, from the right so that
// the columns on the left stay true; short words are padded out to the chord.
QString merge(const QList<Placed> &chords, QString words)
{
    // Going from the rightmost chord leaves earlier columns valid. With Am at 0 and F at 4 over
    // "Somewhere", F goes in first ("Some[F]where"), then Am gives "[Am]Some[F]where".
    for (auto c = chords.crbegin(); c != chords.crend(); ++c) {
        qsizetype column = c->column;
        if (column > words.size())
            words += QString(column - words.size(), u' ');
        // Stepping back off a low surrogate keeps the bracket from splitting a surrogate pair.
        if (column < words.size() && words.at(column).isLowSurrogate())
            --column;
        words.insert(column, QLatin1Char('[') + c->chord + QLatin1Char(']'));
    }
    return words;
}

// The next line takes the chords only when it is not blank, a directive, a # line, or itself a
// chord line.
bool takesChords(QStringView line)
{
    const QStringView s = line.trimmed();
    return !s.isEmpty() && !s.startsWith(u'{') && !line.startsWith(u'#') && !isChordLine(expandTabs(line));
}

} // namespace

QList<LineWord> wordsOf(QStringView line)
{
    QList<LineWord> words;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line.at(i).isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < line.size() && !line.at(end).isSpace())
            ++end;
        words << LineWord{i, line.mid(i, end - i)};
        i = end;
    }
    return words;
}

bool isChordLine(QStringView line)
{
    return !chordsOf(line).isEmpty();
}

ChordLineWords chordLineWords(QStringView line)
{
    ChordLineWords words;
    for (const Token &token : tokensOf(line)) {
        if (token.kind == Token::Chord)
            ++words.chords;
        else if (token.kind == Token::Mark || token.kind == Token::Label)
            ++words.marks;
        else
            words.others << token.text.toString();
    }
    return words;
}

QString chordSheetToChordPro(const QString &text, bool *converted, QList<int> *sourceLines)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression label(QStringLiteral("^\\s*\\[([^\\[\\]{}]+)\\]\\s*$"));
    const QList<QStringView> lines = QStringView(text).split(lineBreak);
    QStringList out;
    QList<int> from;
    bool found = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // One number is recorded per output line. A merged pair consumes the next line through
        // ++i, yet records only the chord line's number.
        from << int(i + 1);
        const QString line = expandTabs(lines.at(i));
        // A directive line is never read as chord line, even when its words would all be chords.
        const QList<Placed> chords = line.trimmed().startsWith(u'{') ? QList<Placed>() : chordsOf(line);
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
    if (sourceLines)
        *sourceLines = from;
    // Without chord lines the input comes back as it was, so bracketed labels are not turned into
    // comments and CR line breaks stay.
    return found ? out.join(QLatin1Char('\n')) : text;
}

} // namespace Lyrics
