// SPDX-License-Identifier: MIT
#include "lyrics/SongLayout.h"

#include "lyrics/SongMeta.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace Lyrics {

namespace {

// How a written chord is shown.
struct Named
{
    QString text;
    // Set when the Transposer does not understand the written chord; paintRow then underlines it
    // in problemColour, if that colour is valid.
    bool problem = false;
    bool annotation = false;
};

// A word of a segment with the blanks after it; the first word of a segment
// carries the segment's chord. `joins`: the word goes on in the next segment.
struct Atom
{
    Named chord;
    QString text;
    bool joins = false;
};

bool blank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

QFont scaled(QFont font, qreal factor)
{
    // Only shrinks: a factor of 1 or more returns the font unchanged. A pixel-sized font is
    // floored, with a minimum of 1, so 10 px at 0.75 gives 7 px.
    if (factor >= 1)
        return font;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qMax(1, int(font.pixelSize() * factor)));
    return font;
}

} // namespace

TextWidths::TextWidths(const PaintStyle &style, const QPaintDevice *device)
    : m_chords(style.chords, device), m_words(style.words, device)
{
    // Measured once; words() counts trailing blanks at this width.
    m_blank = m_words(QStringLiteral(" "));
}

qreal TextWidths::words(QStringView text)
{
    // Trailing blanks are split off, so "go  " measures as "go" plus two blanks, and the cache
    // holds one entry per word whatever blanks follow it.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return m_words(text.left(end)) + qreal(text.size() - end) * m_blank;
}

qreal TextWidths::Measure::operator()(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // The font metrics are asked only the first time a text is seen; a later call for the same
    // text returns the stored width.
    auto it = m_widths.find(view(text));
    if (it == m_widths.end())
        it = m_widths.emplace(std::u16string(view(text)), m_metrics.horizontalAdvance(text.toString())).first;
    return it->second;
}

// What every line of one layout shares.
struct SongLayout::Measures
{
    const Transposer &transposer;
    TextWidths &widths;
    // Chords as shown, by the transposition they stand under and as written.
    std::unordered_map<int, std::unordered_map<std::u16string, Named, TextWidths::ViewHash, std::equal_to<>>> names;

    // Cached by transposition, then by written chord, so one chord under two {transpose:} values
    // gets two entries.
    const Named &named(const QString &chord, int transpose)
    {
        auto &shown = names[transpose];
        auto it = shown.find(TextWidths::view(chord));
        if (it == shown.end())
            it = shown.emplace(std::u16string(TextWidths::view(chord)),
                               Named{transposer.chord(chord, transpose), !transposer.understands(chord),
                                     chord.startsWith(u'*')})
                     .first;
        return it->second;
    }

    QList<Atom> atomsOf(const Line &line)
    {
        QList<Atom> atoms;
        for (qsizetype n = 0; n < line.segments.size(); ++n) {
            const Segment &s = line.segments.at(n);
            Named chord = s.chord.isEmpty() ? Named{} : named(s.chord, line.transpose);
            qsizetype i = 0;
            // The do-while means a segment with empty text still yields one atom, so its chord is
            // kept and atoms.last() below always exists.
            do {
                qsizetype end = i;
                while (end < s.text.size() && !s.text.at(end).isSpace())
                    ++end;
                // Each atom is a word with the blanks after it; text that starts with blanks gives
                // an atom of blanks alone.
                while (end < s.text.size() && s.text.at(end).isSpace())
                    ++end;
                atoms << Atom{chord, s.text.mid(i, end - i), false};
                chord = Named{};
                i = end;
            } while (i < s.text.size());
            const QString &next = n + 1 < line.segments.size() ? line.segments.at(n + 1).text : QString();
            // Only the last atom of a segment can join. For [Am]Hal[F]le lu the atoms are {Am,
            // "Hal", joins}, {F, "le "} and {"lu"}, and the last one joins only if the next
            // segment starts with a letter.
            atoms.last().joins = !s.text.isEmpty() && s.text.back().isLetter() && !next.isEmpty() && next.front().isLetter();
        }
        return atoms;
    }
};

SongLayout::SongLayout(const Song &song, const Transposer &transposer, const PaintStyle &style, qreal width,
                       const QPaintDevice *device, TextWidths *widths)
    : m_style(style), m_width(width), m_device(device)
{
    std::optional<TextWidths> own;
    // A TextWidths passed in keeps its cache across layouts; without one, the cache lives only as
    // long as this constructor.
    if (!widths)
        widths = &own.emplace(m_style, m_device);
    const QFontMetricsF chords(m_style.chords, m_device);
    const QFontMetricsF words(m_style.words, m_device);
    m_chordAscent = chords.ascent();
    m_chordLine = chords.lineSpacing();
    m_wordsAscent = words.ascent();
    m_wordsLine = words.lineSpacing();
    if (m_style.titles && !song.title.isEmpty())
        addText(Row::Title, expandMeta(song.title, song, transposer), 0, false);
    if (m_style.titles && !song.subtitle.isEmpty())
        addText(Row::Subtitle, expandMeta(song.subtitle, song, transposer), 0, false);
    if (m_style.meta) {
        const QString meta = metaLine(metaItems(song, transposer, m_style.labels));
        if (!meta.isEmpty())
            addText(Row::Comment, meta, 0, false);
        if (transposer.asWritten() && song.hasChords())
            addText(Row::Comment, m_style.labels.asWritten, 0, false);
    }
    const qreal gap = m_wordsLine / 2;
    Measures measures{transposer, *widths, {}};
    for (const Section &section : song.sections) {
        if (!m_rows.isEmpty())
            add(Row{Row::Space, 0, gap, 0, 0, false, {}, {}, 1});
        const bool chorus = section.kind == Section::Chorus;
        const qreal indent = chorus ? m_style.chorusIndent : 0;
        const QString label = section.recalled && section.label.isEmpty() ? m_style.labels.chorus : section.label;
        if (!label.isEmpty())
            addText(Row::Label, expandMeta(label, song, transposer), indent, chorus);
        // Tab and grid sections skip the word flow, and addMono lays out their lines together.
        if (section.kind == Section::Tab || section.kind == Section::Grid) {
            addMono(section, song, transposer, indent, chorus);
            continue;
        }
        for (const Line &line : section.lines) {
            if (line.kind == Line::Comment || line.kind == Line::KeyChange)
                addText(Row::Comment, noteOf(line, song, transposer, m_style.labels), indent, chorus);
            else if (line.isBlank())
                add(Row{Row::Space, 0, gap, 0, indent, chorus, {}, {}, 1});
            else
                addLine(line, measures, indent, chorus);
        }
    }
}

void SongLayout::add(Row row)
{
    // The 0 given for top is replaced here, since each row starts where the last one ends. Rows
    // must therefore be added in order, with their heights already set.
    row.top = m_rows.isEmpty() ? 0 : m_rows.last().top + m_rows.last().height;
    m_rows << row;
}

void SongLayout::addText(Row::Kind kind, const QString &text, qreal indent, bool chorus)
{
    // Chooses the same font as paintRow for each kind, so the wrapped height measured here matches
    // the painted text.
    const QFont &font = kind == Row::Title ? m_style.title : kind == Row::Subtitle ? m_style.words : m_style.comments;
    const QFontMetricsF metrics(font, m_device);
    const QRectF box(0, 0, qMax<qreal>(1, m_width - indent), 1e9);
    const qreal height = metrics.boundingRect(box, Qt::TextWordWrap, text).height();
    add(Row{kind, 0, qMax(height, metrics.lineSpacing()), 0, indent, chorus, text, {}, 1});
}

void SongLayout::addMono(const Section &section, const Song &song, const Transposer &transposer, qreal indent,
                         bool chorus)
{
    QStringList texts;
    // texts stays index-aligned with section.lines; comment lines get an entry too, though addText
    // draws them.
    for (const Line &line : section.lines)
        texts << (line.kind == Line::Grid ? transposer.gridLine(line.text, line.transpose) : line.text);
    // One size for the whole section, so that its columns stay in line.
    const QFontMetricsF full(m_style.mono, m_device);
    qreal widest = 0;
    for (const QString &text : texts)
        widest = qMax(widest, full.horizontalAdvance(text));
    const qreal room = qMax<qreal>(1, m_width - indent);
    // Worked case: widest 600 and room 400 give a scale of 0.667 for every line of the section;
    // when all lines fit, the scale stays 1 and scaled returns the font unchanged.
    const qreal scale = widest > room ? room / widest : 1;
    const qreal height = QFontMetricsF(scaled(m_style.mono, scale), m_device).lineSpacing();
    for (qsizetype i = 0; i < section.lines.size(); ++i) {
        const Line &line = section.lines.at(i);
        if (line.kind == Line::Comment || line.kind == Line::KeyChange)
            addText(Row::Comment, noteOf(line, song, transposer, m_style.labels), indent, chorus);
        else
            add(Row{Row::Mono, 0, height, 0, indent, chorus, texts.at(i), {}, scale});
    }
}

void SongLayout::addLine(const Line &line, Measures &measures, qreal indent, bool chorus)
{
    const qreal chordGap = measures.widths.chord(QStringLiteral(" "));
    const qreal hyphen = measures.widths.words(QStringLiteral("-"));
    const qreal room = m_width - indent;

    Row row{Row::Words, 0, 0, 0, indent, chorus, {}, {}, 1};
    bool rowChords = false;
    bool rowWords = false;
    bool joins = false;  // the last atom's word goes on in the next one
    qreal wordsEnd = 0;  // where the next syllable may start
    qreal chordsEnd = 0; // where the next chord may start
    auto flush = [&] {
        if (row.items.isEmpty())
            return;
        if (joins) // a word parted by the end of the row
            row.items << Item{wordsEnd, {}, QStringLiteral("-"), false, false, true};
        // A row with chords gets a chord band. It gets a line of words when it has words or has no
        // chords, so a row of blanks still takes one line.
        row.chordBand = rowChords ? m_chordLine : 0;
        row.height = row.chordBand + (rowWords || !rowChords ? m_wordsLine : 0);
        add(row);
        row.items.clear();
        rowChords = rowWords = false;
        wordsEnd = chordsEnd = 0;
    };
    for (const Atom &atom : measures.atomsOf(line)) {
        const qreal chordWidth = measures.widths.chord(atom.chord.text);
        const qreal textWidth = measures.widths.words(atom.text);
        // A chord may not start before the previous chord and its gap end; a word without a chord
        // just follows the words.
        qreal at = atom.chord.text.isEmpty() ? wordsEnd : qMax(wordsEnd, chordsEnd);
        // Inside a word, chords may stand a little closer rather than part it;
        // where a wide chord does part it, the gap is made wide enough for a
        // hyphen saying it goes on.
        if (joins && at > wordsEnd && wordsEnd >= chordsEnd - chordGap / 2)
            at = wordsEnd;
        const bool parted = joins && at > wordsEnd;
        if (parted)
            at = qMax(at, wordsEnd + 1.5 * hyphen);
        // An atom that does not fit starts a new row unless the row is empty, so an atom wider
        // than room is placed anyway. On a new row the hyphen inside the row is dropped, because
        // flush put one at the end of the row instead.
        if (at + qMax(chordWidth, textWidth) > room && !row.items.isEmpty()) {
            flush();
            at = 0;
        } else if (parted) {
            row.items << Item{(wordsEnd + at - hyphen) / 2, {}, QStringLiteral("-"), false, false, true};
        }
        // follows marks text that starts right where the last text ended, so paintRow can draw the
        // two as one run; the text after a hyphen always starts a new run.
        const bool follows = !row.items.isEmpty() && at == wordsEnd && !row.items.last().hyphen;
        row.items << Item{at, atom.chord.text, atom.text, atom.chord.problem, atom.chord.annotation, false, follows};
        if (!atom.chord.text.isEmpty()) {
            rowChords = true;
            chordsEnd = at + chordWidth + chordGap;
        }
        // rowWords stays false for atoms of blanks, so a row of chords over blanks gets no line of
        // words.
        rowWords = rowWords || !blank(atom.text);
        wordsEnd = at + textWidth;
        joins = atom.joins;
    }
    // Cleared so that the last flush puts no hyphen at the end of the line.
    joins = false;
    flush();
}

qreal SongLayout::height() const
{
    return m_rows.isEmpty() ? 0 : m_rows.last().top + m_rows.last().height;
}

int SongLayout::rowAt(qreal y) const
{
    // Rows lie end to end in order of top, so a binary search finds the first row whose bottom
    // lies below y. With rows 0 to 20 and 20 to 35, y = 20 gives 1, and y = 40 gives 2, the row
    // count.
    const auto it = std::upper_bound(m_rows.cbegin(), m_rows.cend(), y,
                                     [](qreal value, const Row &row) { return value < row.top + row.height; });
    return int(it - m_rows.cbegin());
}

void SongLayout::paintRow(QPainter &painter, int index, const QPointF &origin) const
{
    const Row &row = m_rows.at(index);
    const qreal left = origin.x() + row.indent;
    const qreal top = origin.y() + row.top;
    // The rule is drawn at a third of the indent with a pen a tenth of the indent wide (indent 30:
    // x + 10, width 3), for every chorus row, spaces included.
    if (row.chorus && m_style.chorusIndent > 0) {
        const qreal x = origin.x() + m_style.chorusIndent / 3;
        painter.setPen(QPen(m_style.commentColour, m_style.chorusIndent / 10));
        painter.drawLine(QPointF(x, top), QPointF(x, top + row.height));
    }
    switch (row.kind) {
    case Row::Space:
        return;
    case Row::Mono: {
        const QFont font = scaled(m_style.mono, row.scale);
        painter.setFont(font);
        painter.setPen(m_style.text);
        painter.drawText(QPointF(left, top + QFontMetricsF(font, painter.device()).ascent()), row.text);
        return;
    }
    case Row::Title:
    case Row::Subtitle:
    case Row::Label:
    case Row::Comment: {
        const bool comment = row.kind == Row::Label || row.kind == Row::Comment;
        painter.setFont(row.kind == Row::Title ? m_style.title : comment ? m_style.comments : m_style.words);
        painter.setPen(comment ? m_style.commentColour : m_style.text);
        painter.drawText(QRectF(left, top, m_width - row.indent, row.height), Qt::TextWordWrap, row.text);
        return;
    }
    case Row::Words:
        break;
    }
    // All chords, then all words: few font changes, and each run of words that
    // no chord pushes apart in one piece (a PDF pays for every piece).
    if (row.chordBand > 0) {
        const qreal base = top + m_chordAscent;
        painter.setFont(m_style.chords);
        painter.setPen(m_style.chordColour);
        for (const Item &item : row.items) {
            if (item.chord.isEmpty())
                continue;
            // Without a valid problemColour, a chord the Transposer does not understand is drawn
            // like any other.
            const bool flagged = item.problem && m_style.problemColour.isValid();
            if (!flagged && !item.annotation) {
                painter.drawText(QPointF(left + item.x, base), item.chord);
                continue;
            }
            QFont font = item.annotation ? m_style.comments : m_style.chords;
            font.setUnderline(flagged);
            painter.setFont(font);
            painter.setPen(flagged ? m_style.problemColour : m_style.commentColour);
            painter.drawText(QPointF(left + item.x, base), item.chord);
            painter.setFont(m_style.chords);
            painter.setPen(m_style.chordColour);
        }
    }
    painter.setFont(m_style.words);
    painter.setPen(m_style.text);
    const qreal base = top + row.chordBand + m_wordsAscent;
    QString run;
    qreal runX = 0;
    const auto drawRun = [&] {
        if (!blank(run))
            painter.drawText(QPointF(left + runX, base), run);
        run.clear();
    };
    for (const Item &item : row.items) {
        // An item that does not follow the last one ends the current run. Blank runs are not
        // drawn, and each run is drawn from its first item's x.
        if (!item.follows) {
            drawRun();
            runX = item.x;
        }
        run += item.text;
    }
    drawRun();
}

} // namespace Lyrics
