// SPDX-License-Identifier: MIT
#include "lyrics/Rendering.h"

namespace Lyrics {

namespace {

const char *sectionClass(Section::Kind kind)
{
    switch (kind) {
    case Section::Verse: return "verse";
    case Section::Chorus: return "chorus";
    case Section::Bridge: return "bridge";
    case Section::Plain: break;
    }
    return "plain";
}

void element(QString &out, const char *tag, const char *cls, const QString &text)
{
    out += QStringLiteral("<%1 class=\"%2\">").arg(QLatin1String(tag), QLatin1String(cls)) + text.toHtmlEscaped()
           + QStringLiteral("</%1>\n").arg(QLatin1String(tag));
}

// Every segment an inline block: the chord over its syllable, the chord row
// kept by a blank where a segment has no chord.
void segmentsOut(QString &out, const Line &line, const Transposer &transposer, bool words)
{
    out += QStringLiteral("<div class=\"line\">");
    for (const Segment &s : line.segments) {
        if (!words && s.chord.isEmpty())
            continue;
        out += QStringLiteral("<span class=\"seg\"><span class=\"chord\">");
        out += s.chord.isEmpty() ? QStringLiteral("&nbsp;") : transposer.chord(s.chord).toHtmlEscaped();
        out += QStringLiteral("</span>");
        if (words)
            out += QStringLiteral("<span class=\"words\">") + s.text.toHtmlEscaped() + QStringLiteral("</span>");
        out += QStringLiteral("</span>");
    }
    out += QStringLiteral("</div>\n");
}

void lineOut(QString &out, const Line &line, const Transposer &transposer, const RenderOptions &options)
{
    if (line.kind == Line::Comment) {
        element(out, "div", "comment", line.comment);
        return;
    }
    if (line.isBlank()) {
        out += QStringLiteral("<div class=\"line blank\">&nbsp;</div>\n");
        return;
    }
    const bool chords = options.chords && line.hasChords();
    const bool words = options.words && line.hasWords();
    if (chords)
        segmentsOut(out, line, transposer, words);
    else if (words)
        element(out, "div", "line", line.text());
}

} // namespace

QString html(const Song &song, const Transposer &transposer, const RenderOptions &options)
{
    QString out = QStringLiteral("<div class=\"song\">\n");
    if (options.titles && !song.title.isEmpty())
        element(out, "h1", "title", song.title);
    if (options.titles && !song.subtitle.isEmpty())
        element(out, "h2", "subtitle", song.subtitle);
    for (const Section &section : song.sections) {
        out += QStringLiteral("<div class=\"section %1\">\n").arg(QLatin1String(sectionClass(section.kind)));
        if (!section.label.isEmpty())
            element(out, "div", "label", section.label);
        for (const Line &line : section.lines)
            lineOut(out, line, transposer, options);
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</div>\n");
    return out;
}

QString htmlStyleSheet()
{
    return QStringLiteral(
        ".song .title { font-size: 1.4em; margin: 0 0 0.2em; }\n"
        ".song .subtitle { font-size: 1.1em; font-weight: normal; margin: 0 0 0.6em; }\n"
        ".song .section { margin: 0 0 0.8em; }\n"
        ".song .chorus { border-left: 3px solid #888; padding-left: 0.8em; margin-left: 0.2em; }\n"
        ".song .label, .song .comment { font-style: italic; color: #555; }\n"
        ".song .seg { display: inline-block; vertical-align: top; white-space: pre-wrap; }\n"
        ".song .chord { display: block; font-weight: bold; color: #1f4e9c; padding-right: 0.3em; }\n"
        ".song .words { display: block; }\n");
}

} // namespace Lyrics
