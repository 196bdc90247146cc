// SPDX-License-Identifier: MIT
#include "lyrics/ChordPro.h"

#include <QRegularExpression>

namespace Lyrics {

namespace {

// One directive as readDirective splits it. The name is lower-cased so Reader::directive can
// compare it against lower-case lists, and `written` keeps the body so a directive the reader does
// not use can be shown as typed.
struct Directive
{
    QString name; // lower case
    QString value;
    QString written; // the directive as written, without its braces
};

// The brace closing the one at the start of `s`: nested pairs ("%{key}") are
// skipped; a line that ends in "}" ends there.
qsizetype closingBrace(QStringView s)
{
    // Depth counts every brace, so the brace that brings it back to zero closes the first one. In
    // "{c: Key is %{key}}" the inner pair takes the depth to 2 and back to 1, and the final brace
    // ends the directive.
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'{') {
            ++depth;
        } else if (s.at(i) == u'}' && --depth == 0) {
            // Text after the balanced close, on a line that ends in "}", means the last brace is
            // taken instead: "{c: a} b}" gives the body "c: a} b". Without a final "}",
            // readDirective drops the trailing text.
            if (!s.mid(i + 1).trimmed().isEmpty() && s.endsWith(u'}'))
                return s.size() - 1;
            return i;
        }
    }
    // With unbalanced braces, a line ending in "}" still closes at its end ("{c: {x}"); otherwise
    // -1 means the line is not a directive.
    return s.endsWith(u'}') ? s.size() - 1 : -1;
}

// "{name}", "{name:value}" or "{name value}", alone on its line.
bool readDirective(QStringView line, Directive &directive)
{
    const QStringView s = line.trimmed();
    if (!s.startsWith(u'{'))
        return false;
    const qsizetype close = closingBrace(s);
    if (close < 0)
        return false;
    const QStringView body = s.mid(1, close - 1).trimmed();
    qsizetype split = 0;
    // The name ends at the first colon or blank: "{Title: Song}" gives "title" and "Song", and
    // "{key G}" gives "key" and "G".
    while (split < body.size() && body.at(split) != u':' && !body.at(split).isSpace())
        ++split;
    directive.name = body.left(split).toString().toLower();
    QStringView value = body.mid(split).trimmed();
    if (value.startsWith(u':'))
        value = value.mid(1);
    directive.value = value.trimmed().toString();
    directive.written = body.toString();
    // A body with no name, such as "{}" or "{: x}", is no directive, so Reader::line reads that
    // line as words.
    return !directive.name.isEmpty();
}

// A section's label, written plain or as label="...".
QString labelOf(const QString &value)
{
    // The backreference makes both quotes the same kind: label="Verse 1" gives Verse 1, while any
    // other value comes back whole. The match is case-sensitive on "label".
    static const QRegularExpression quoted(QStringLiteral("^label\\s*=\\s*([\"'])(.*)\\1$"));
    const QRegularExpressionMatch m = quoted.match(value);
    return m.hasMatch() ? m.captured(2) : value;
}

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        if (name == QLatin1String(n))
            return true;
    }
    return false;
}

// Directives of page layout, fonts, colours and chord diagrams: nothing of the song itself.
bool isLayout(const QString &name)
{
    // The pattern is anchored only at the end, so any name ending in font, size, color or colour,
    // such as "textfont" or "chordcolour", counts as layout.
    static const QRegularExpression styling(QStringLiteral("(font|size|colou?r)$"));
    return isOneOf(name, {"new_page", "np", "new_physical_page", "npp", "column_break", "colb", "pagetype",
                          "titles", "grid", "g", "no_grid", "ng", "define", "chord", "image", "diagrams",
                          "new_song", "ns", "sorttitle", "sortartist"})
           || name.startsWith(QLatin1String("x_")) || styling.match(name).hasMatch();
}

// Builds a Song from lines that readChordPro feeds in file order, then calls finish() once. Lines
// always go to the last section, so opening a section only appends one. The transposition stack
// and the chord flag carry state from line to line.
class Reader
{
public:
    Song song;

    void line(QStringView text, int number)
    {
        if (text.startsWith(u'#'))
            return;
        Directive d;
        if (readDirective(text, d)) {
            directive(d, number);
            return;
        }
        Line line;
        line.source = number;
        // Each line keeps the transposition in effect when it was read, so a later {transpose}
        // does not move lines already read.
        line.transpose = transpose();
        const Section::Kind kind = current().kind;
        // A blank line is still added, with only its number and transposition set, so blank lines
        // inside a section survive until finish() trims the edges.
        if (text.trimmed().isEmpty()) {
        } else if (kind == Section::Tab) {
            line.kind = Line::Verbatim;
            line.text = text.toString();
        } else if (kind == Section::Grid) {
            line.kind = Line::Grid;
            line.text = text.toString();
            chordsStart();
        } else {
            line.segments = segmentsOf(text);
            if (line.hasChords())
                chordsStart();
        }
        current().lines << line;
    }

    Song finish()
    {
        for (Section &s : song.sections) {
            while (!s.lines.isEmpty() && s.lines.first().isBlank())
                s.lines.removeFirst();
            while (!s.lines.isEmpty() && s.lines.last().isBlank())
                s.lines.removeLast();
        }
        // A recalled chorus is kept even with no lines, as after a {chorus} with no chorus before
        // it. This also drops the empty Plain sections opened after an end_of_ directive or a
        // recall when nothing followed.
        song.sections.removeIf([](const Section &s) { return s.lines.isEmpty() && !s.recalled; });
        return song;
    }

private:
    // Works as a stack: {transpose: 2} then {transpose: 5} gives 5, and a bare {transpose} pops
    // back to 2.
    QList<int> m_transpose; // the {transpose:} values in effect, the last one counting
    bool m_chords = false;  // a chord has been read

    int transpose() const { return m_transpose.isEmpty() ? 0 : m_transpose.last(); }

    // song.transpose is set once, from the transposition in effect at the first line with chords;
    // later {transpose} directives leave it alone.
    void chordsStart()
    {
        if (!m_chords)
            song.transpose = transpose();
        m_chords = true;
    }

    Section &current()
    {
        if (song.sections.isEmpty())
            song.sections << Section{};
        return song.sections.last();
    }

    void start(Section::Kind kind, const QString &label)
    {
        song.sections << Section{kind, label, false, {}};
    }

    void addLine(Line::Kind kind, const QString &text, int number)
    {
        Line line;
        line.kind = kind;
        line.text = text;
        line.source = number;
        line.transpose = transpose();
        current().lines << line;
    }

    // {chorus}: the last chorus again, moved by the transposition in effect here.
    void recallChorus(const QString &label)
    {
        // Searching from the end and skipping recalled copies finds the last chorus written out;
        // with none, the copy stays empty. A label given to {chorus} wins over the copied one.
        Section again{Section::Chorus, label, true, {}};
        for (auto s = song.sections.crbegin(); s != song.sections.crend(); ++s) {
            if (s->kind == Section::Chorus && !s->recalled) {
                again.lines = s->lines;
                if (again.label.isEmpty())
                    again.label = s->label;
                break;
            }
        }
        // The copy is re-stamped with the transposition at the point of recall, so a {transpose}
        // between a chorus and its {chorus} shifts only the repeat.
        for (Line &line : again.lines)
            line.transpose = transpose();
        song.sections << again;
        start(Section::Plain, {});
    }

    void directive(const Directive &d, int number)
    {
        const QString &n = d.name;
        if (isOneOf(n, {"title", "t"})) {
            song.title = d.value;
        } else if (isOneOf(n, {"subtitle", "st"})) {
            song.subtitle = d.value;
        } else if (n == QLatin1String("key")) {
            // A later {key:} is a change of key within the song; the written key is the first.
            if (song.key.isEmpty())
                song.key = d.value;
            else
                addLine(Line::KeyChange, d.value, number);
        } else if (isOneOf(n, {"artist", "composer", "lyricist", "arranger", "album", "year", "copyright",
                               "duration", "capo", "tempo", "time"})) {
            song.meta << Meta{n, d.value};
        } else if (n == QLatin1String("meta")) {
            // {meta: key G} splits at the first blank into "key" and "G" and is handled again as
            // {key: G}. Only key, title and subtitle are re-dispatched.
            const qsizetype blank = d.value.indexOf(u' ');
            const QString name = d.value.left(blank).toLower();
            if (name == QLatin1String("key") || name == QLatin1String("title") || name == QLatin1String("subtitle"))
                directive(Directive{name, blank < 0 ? QString() : d.value.mid(blank + 1).trimmed(), d.written}, number);
            else if (!name.isEmpty())
                song.meta << Meta{name, blank < 0 ? QString() : d.value.mid(blank + 1).trimmed()};
        } else if (isOneOf(n, {"comment", "c", "comment_italic", "ci", "comment_box", "cb", "highlight"})) {
            addLine(Line::Comment, d.value, number);
        } else if (isOneOf(n, {"start_of_chorus", "soc"})) {
            start(Section::Chorus, labelOf(d.value));
        } else if (isOneOf(n, {"start_of_verse", "sov"})) {
            start(Section::Verse, labelOf(d.value));
        } else if (isOneOf(n, {"start_of_bridge", "sob"})) {
            start(Section::Bridge, labelOf(d.value));
        } else if (isOneOf(n, {"start_of_tab", "sot"})) {
            start(Section::Tab, labelOf(d.value));
        } else if (isOneOf(n, {"start_of_grid", "sog"})) {
            // A grid's value may give its shape ("4x4"): no label then.
            static const QRegularExpression shape(QStringLiteral("^[0-9+x ]*$"));
            start(Section::Grid, shape.match(d.value).hasMatch() ? QString() : labelOf(d.value));
        } else if (n.startsWith(QLatin1String("start_of_"))) {
            QString name = n.mid(9).replace(u'_', u' ');
            if (!name.isEmpty())
                name[0] = name[0].toUpper();
            start(Section::Other, d.value.isEmpty() ? name : labelOf(d.value));
        } else if (n.startsWith(QLatin1String("end_of_")) || isOneOf(n, {"eoc", "eov", "eob", "eot", "eog"})) {
            start(Section::Plain, {});
        } else if (n == QLatin1String("chorus")) {
            recallChorus(labelOf(d.value));
        } else if (n == QLatin1String("transpose")) {
            transposeTo(d, number);
        } else if (isOneOf(n, {"columns", "col"})) {
            bool ok = false;
            const int columns = d.value.toInt(&ok);
            if (ok && columns >= 1)
                song.columns = qMin(columns, 2);
        } else if (!isLayout(n)) {
            // Not read, never lost: shown as written.
            addLine(Line::Comment, d.written, number);
        }
    }

    // {transpose: N} for the lines after it (N may carry a letter, "2s"); {transpose} ends it.
    void transposeTo(const Directive &d, int number)
    {
        if (d.value.isEmpty()) {
            if (!m_transpose.isEmpty())
                m_transpose.removeLast();
            return;
        }
        // The pattern takes an optional sign, one or two digits and one optional letter s, f or k,
        // which is dropped. "+2", "-11" and "2s" are read, while "123" or "2b" become a comment
        // line as written.
        static const QRegularExpression semitones(QStringLiteral("^([+-]?\\d{1,2})[sfk]?$"));
        const QRegularExpressionMatch m = semitones.match(d.value);
        if (m.hasMatch())
            m_transpose << m.captured(1).toInt();
        else
            addLine(Line::Comment, d.written, number);
    }
};

} // namespace

// Each "[...]" ends the running segment and starts a new one from its trimmed contents, and the
// words after it gather into that segment. "Oh [G]yes" gives a chordless "Oh " and G over "yes".
// An empty running segment is not kept, so no empty segment leads a line that opens with a chord.
QList<Segment> segmentsOf(QStringView line)
{
    QList<Segment> segments;
    Segment segment;
    qsizetype i = 0;
    while (i < line.size()) {
        const qsizetype open = line.indexOf(u'[', i);
        const qsizetype close = open < 0 ? -1 : line.indexOf(u']', open + 1);
        if (open < 0 || close < 0) {
            segment.text += line.mid(i);
            break;
        }
        segment.text += line.mid(i, open - i);
        if (!segment.text.isEmpty() || !segment.chord.isEmpty())
            segments << segment;
        segment = Segment{line.mid(open + 1, close - open - 1).trimmed().toString(), {}};
        i = close + 1;
    }
    if (!segment.text.isEmpty() || !segment.chord.isEmpty())
        segments << segment;
    return segments;
}

Song readChordPro(const QString &text)
{
    Reader reader;
    // CR LF is listed first so it counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    int number = 0;
    for (const QStringView line : QStringView(text).split(lineBreak))
        reader.line(line, ++number);
    return reader.finish();
}

} // namespace Lyrics
