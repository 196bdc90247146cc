// SPDX-License-Identifier: MIT
#include "lyrics/ChordPro.h"

#include <QRegularExpression>

namespace Lyrics {

namespace {

struct Directive
{
    QString name; // lower case
    QString value;
};

// "{name}", "{name:value}" or "{name value}", alone on its line.
bool readDirective(QStringView line, Directive &directive)
{
    const QStringView s = line.trimmed();
    if (!s.startsWith(u'{'))
        return false;
    const qsizetype close = s.indexOf(u'}');
    if (close < 0)
        return false;
    const QStringView body = s.mid(1, close - 1).trimmed();
    qsizetype split = 0;
    while (split < body.size() && body.at(split) != u':' && !body.at(split).isSpace())
        ++split;
    directive.name = body.left(split).toString().toLower();
    QStringView value = body.mid(split);
    if (value.startsWith(u':'))
        value = value.mid(1);
    directive.value = value.trimmed().toString();
    return !directive.name.isEmpty();
}

class Reader
{
public:
    Song song;

    void line(QStringView text)
    {
        if (text.startsWith(u'#'))
            return;
        Directive d;
        if (readDirective(text, d)) {
            directive(d);
            return;
        }
        Line line;
        line.segments = segmentsOf(text);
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
        song.sections.removeIf([](const Section &s) { return s.lines.isEmpty(); });
        return song;
    }

private:
    Section &current()
    {
        if (song.sections.isEmpty())
            song.sections << Section{};
        return song.sections.last();
    }

    void start(Section::Kind kind, const QString &label)
    {
        song.sections << Section{kind, label, {}};
    }

    void directive(const Directive &d)
    {
        const QString &n = d.name;
        auto is = [&n](std::initializer_list<const char *> names) {
            for (const char *name : names) {
                if (n == QLatin1String(name))
                    return true;
            }
            return false;
        };
        if (is({"title", "t"})) {
            song.title = d.value;
        } else if (is({"subtitle", "st"})) {
            song.subtitle = d.value;
        } else if (is({"key"})) {
            // A later {key:} is a change of key within the song; the written key is the first.
            if (song.key.isEmpty())
                song.key = d.value;
        } else if (is({"tempo"})) {
            song.tempo = d.value;
        } else if (is({"comment", "c", "comment_italic", "ci", "comment_box", "cb"})) {
            Line line;
            line.kind = Line::Comment;
            line.comment = d.value;
            current().lines << line;
        } else if (is({"start_of_chorus", "soc"})) {
            start(Section::Chorus, d.value);
        } else if (is({"start_of_verse", "sov"})) {
            start(Section::Verse, d.value);
        } else if (is({"start_of_bridge", "sob"})) {
            start(Section::Bridge, d.value);
        } else if (is({"end_of_chorus", "eoc", "end_of_verse", "eov", "end_of_bridge", "eob"})) {
            start(Section::Plain, {});
        }
    }
};

} // namespace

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
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QStringView line : QStringView(text).split(lineBreak))
        reader.line(line);
    return reader.finish();
}

} // namespace Lyrics
