// SPDX-License-Identifier: MIT
#include "lyrics/Rendering.h"

#include "lyrics/SongMeta.h"

namespace Lyrics {

namespace {

// Maps section kinds to the CSS class names that htmlStyleSheet styles; Plain and any value not
// listed give "plain".
const char *sectionClass(Section::Kind kind)
{
    switch (kind) {
    case Section::Verse: return "verse";
    case Section::Chorus: return "chorus";
    case Section::Bridge: return "bridge";
    case Section::Tab: return "tab";
    case Section::Grid: return "grid";
    case Section::Other: return "other";
    case Section::Plain: break;
    }
    return "plain";
}

// Only the text is escaped; the tag and class are inserted as given, and every caller passes
// literals.
void element(QString &out, const char *tag, const char *cls, const QString &text)
{
    out += QStringLiteral("<%1 class=\"%2\">").arg(QLatin1String(tag), QLatin1String(cls)) + text.toHtmlEscaped()
           + QStringLiteral("</%1>\n").arg(QLatin1String(tag));
}

// Holds references only, so a Context is valid only for the html() call that makes it.
struct Context
{
    const Song &song;
    const Transposer &transposer;
    const RenderOptions &options;
};

// Every segment an inline block: the chord over its syllable, the chord row
// kept by a blank where a segment has no chord.
void segmentsOut(QString &out, const Line &line, const Transposer &transposer, bool words)
{
    out += QStringLiteral("<div class=\"line\">");
    for (const Segment &s : line.segments) {
        if (!words && s.chord.isEmpty())
            continue;
        const bool annotation = s.chord.startsWith(u'*');
        out += annotation ? QStringLiteral("<span class=\"seg\"><span class=\"chord annotation\">")
                          : QStringLiteral("<span class=\"seg\"><span class=\"chord\">");
        out += s.chord.isEmpty() ? QStringLiteral("&nbsp;") : transposer.chord(s.chord, line.transpose).toHtmlEscaped();
        out += QStringLiteral("</span>");
        if (words)
            out += QStringLiteral("<span class=\"words\">") + s.text.toHtmlEscaped() + QStringLiteral("</span>");
        out += QStringLiteral("</span>");
    }
    out += QStringLiteral("</div>\n");
}

// Comments and key changes go through noteOf, grid lines through the transposer, and tab lines are
// shown untouched. A blank words line gets a placeholder so the gap shows. With chords off, the
// words come out as one plain line, and with neither shown, the line emits nothing.
void lineOut(QString &out, const Line &line, const Context &c)
{
    switch (line.kind) {
    case Line::Comment:
    case Line::KeyChange:
        element(out, "div", "comment", noteOf(line, c.song, c.transposer, c.options.labels));
        return;
    case Line::Verbatim:
        element(out, "pre", "mono", line.text);
        return;
    case Line::Grid:
        element(out, "pre", "mono", c.transposer.gridLine(line.text, line.transpose));
        return;
    case Line::Words:
        break;
    }
    if (line.isBlank()) {
        out += QStringLiteral("<div class=\"line blank\">&nbsp;</div>\n");
        return;
    }
    const bool chords = c.options.chords && line.hasChords();
    const bool words = c.options.words && line.hasWords();
    if (chords)
        segmentsOut(out, line, c.transposer, words);
    else if (words)
        element(out, "div", "line", line.words());
}

} // namespace

QString html(const Song &song, const Transposer &transposer, const RenderOptions &options)
{
    const Context c{song, transposer, options};
    QString out = QStringLiteral("<div class=\"song\">\n");
    if (options.titles && !song.title.isEmpty())
        element(out, "h1", "title", expandMeta(song.title, song, transposer));
    if (options.titles && !song.subtitle.isEmpty())
        element(out, "h2", "subtitle", expandMeta(song.subtitle, song, transposer));
    const QString meta = metaLine(metaItems(song, transposer, options.labels));
    if (!meta.isEmpty())
        element(out, "div", "meta", meta);
    // The note appears only when the transposer leaves chords as written and the song has chords
    // to show.
    if (transposer.asWritten() && options.chords && song.hasChords())
        element(out, "div", "note", options.labels.asWritten);
    for (const Section &section : song.sections) {
        // Tab and grid sections hold only chords, so they are left out whole when chords are off.
        if ((section.kind == Section::Tab || section.kind == Section::Grid) && !options.chords)
            continue;
        out += QStringLiteral("<div class=\"section %1%2\">\n")
                   .arg(QLatin1String(sectionClass(section.kind)),
                        section.recalled ? QLatin1String(" recalled") : QLatin1String());
        // A recalled chorus without its own label falls back to the chorus label from
        // `options.labels`.
        const QString label = section.recalled && section.label.isEmpty() ? options.labels.chorus : section.label;
        if (!label.isEmpty())
            element(out, "div", "label", expandMeta(label, song, transposer));
        for (const Line &line : section.lines)
            lineOut(out, line, c);
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</div>\n");
    return out;
}

QString htmlStyleSheet()
{
    // Each segment is an inline block whose chord and words are blocks, so the chord sits above
    // its syllable. pre-wrap keeps the blanks in segment text.
    return QStringLiteral(
        ".song .title { font-size: 1.4em; margin: 0 0 0.2em; }\n"
        ".song .subtitle { font-size: 1.1em; font-weight: normal; margin: 0 0 0.6em; }\n"
        ".song .meta { margin: 0 0 0.6em; color: #555; }\n"
        ".song .note { margin: 0 0 0.6em; font-style: italic; color: #8a5300; }\n"
        ".song .section { margin: 0 0 0.8em; }\n"
        ".song .chorus { border-left: 3px solid #888; padding-left: 0.8em; margin-left: 0.2em; }\n"
        ".song .label, .song .comment { font-style: italic; color: #555; }\n"
        ".song .seg { display: inline-block; vertical-align: top; white-space: pre-wrap; }\n"
        ".song .chord { display: block; font-weight: bold; color: #1f4e9c; padding-right: 0.3em; }\n"
        ".song .chord.annotation { font-weight: normal; font-style: italic; }\n"
        ".song .words { display: block; }\n"
        ".song .mono { font-family: \"Liberation Mono\", \"DejaVu Sans Mono\", monospace; margin: 0; "
        "white-space: pre; overflow-x: auto; }\n");
}

} // namespace Lyrics
