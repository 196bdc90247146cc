// SPDX-License-Identifier: MIT
#include "lyrics/SongLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>

namespace Lyrics {

namespace {

// A word of a segment with the blanks after it; the first word of a segment
// carries the segment's chord.
struct Atom
{
    QString chord;
    QString text;
};

// Songs repeat their chords and words: each is named and measured once.
class Measure
{
public:
    Measure(const QFont &font, const QPaintDevice *device) : m_metrics(font, device) {}
    qreal operator()(const QString &text)
    {
        if (text.isEmpty())
            return 0;
        auto it = m_widths.constFind(text);
        if (it == m_widths.cend())
            it = m_widths.insert(text, m_metrics.horizontalAdvance(text));
        return *it;
    }

private:
    QFontMetricsF m_metrics;
    QHash<QString, qreal> m_widths;
};

QList<Atom> atomsOf(const Line &line, const Transposer &transposer, QHash<QString, QString> &names)
{
    QList<Atom> atoms;
    for (const Segment &s : line.segments) {
        QString chord;
        if (!s.chord.isEmpty()) {
            auto it = names.constFind(s.chord);
            if (it == names.cend())
                it = names.insert(s.chord, transposer.chord(s.chord));
            chord = *it;
        }
        qsizetype i = 0;
        do {
            qsizetype end = i;
            while (end < s.text.size() && !s.text.at(end).isSpace())
                ++end;
            while (end < s.text.size() && s.text.at(end).isSpace())
                ++end;
            atoms << Atom{chord, s.text.mid(i, end - i)};
            chord.clear();
            i = end;
        } while (i < s.text.size());
    }
    return atoms;
}

bool blank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

// What every line of one layout shares.
struct SongLayout::Measures
{
    const Transposer &transposer;
    Measure chords;
    Measure words;
    QHash<QString, QString> names; // chords as written, as named
};

SongLayout::SongLayout(const Song &song, const Transposer &transposer, const PaintStyle &style, qreal width,
                       const QPaintDevice *device)
    : m_style(style), m_width(width), m_device(device)
{
    const QFontMetricsF chords(m_style.chords, m_device);
    const QFontMetricsF words(m_style.words, m_device);
    m_chordAscent = chords.ascent();
    m_chordLine = chords.lineSpacing();
    m_wordsAscent = words.ascent();
    m_wordsLine = words.lineSpacing();
    if (m_style.titles && !song.title.isEmpty())
        addText(Row::Title, song.title, 0, false);
    if (m_style.titles && !song.subtitle.isEmpty())
        addText(Row::Subtitle, song.subtitle, 0, false);
    const qreal gap = m_wordsLine / 2;
    Measures measures{transposer, Measure(m_style.chords, m_device), Measure(m_style.words, m_device), {}};
    for (const Section &section : song.sections) {
        if (!m_rows.isEmpty())
            add(Row{Row::Space, 0, gap, 0, 0, false, {}, {}});
        const bool chorus = section.kind == Section::Chorus;
        const qreal indent = chorus ? m_style.chorusIndent : 0;
        if (!section.label.isEmpty())
            addText(Row::Label, section.label, indent, chorus);
        for (const Line &line : section.lines) {
            if (line.kind == Line::Comment)
                addText(Row::Comment, line.comment, indent, chorus);
            else if (line.isBlank())
                add(Row{Row::Space, 0, gap, 0, indent, chorus, {}, {}});
            else
                addLine(line, measures, indent, chorus);
        }
    }
}

void SongLayout::add(Row row)
{
    row.top = m_rows.isEmpty() ? 0 : m_rows.last().top + m_rows.last().height;
    m_rows << row;
}

void SongLayout::addText(Row::Kind kind, const QString &text, qreal indent, bool chorus)
{
    const QFont &font = kind == Row::Title ? m_style.title : kind == Row::Subtitle ? m_style.words : m_style.comments;
    const QFontMetricsF metrics(font, m_device);
    const QRectF box(0, 0, qMax<qreal>(1, m_width - indent), 1e9);
    const qreal height = metrics.boundingRect(box, Qt::TextWordWrap, text).height();
    add(Row{kind, 0, qMax(height, metrics.lineSpacing()), 0, indent, chorus, text, {}});
}

void SongLayout::addLine(const Line &line, Measures &measures, qreal indent, bool chorus)
{
    const qreal chordGap = measures.chords(QStringLiteral(" "));
    const qreal room = m_width - indent;

    Row row{Row::Words, 0, 0, 0, indent, chorus, {}, {}};
    bool rowChords = false;
    bool rowWords = false;
    qreal wordsEnd = 0; // where the next syllable may start
    qreal chordsEnd = 0; // where the next chord may start
    auto flush = [&] {
        if (row.items.isEmpty())
            return;
        row.chordBand = rowChords ? m_chordLine : 0;
        row.height = row.chordBand + (rowWords || !rowChords ? m_wordsLine : 0);
        add(row);
        row.items.clear();
        rowChords = rowWords = false;
        wordsEnd = chordsEnd = 0;
    };
    for (const Atom &atom : atomsOf(line, measures.transposer, measures.names)) {
        const qreal chordWidth = measures.chords(atom.chord);
        const qreal textWidth = measures.words(atom.text);
        qreal at = atom.chord.isEmpty() ? wordsEnd : qMax(wordsEnd, chordsEnd);
        if (at + qMax(chordWidth, textWidth) > room && !row.items.isEmpty()) {
            flush();
            at = 0;
        }
        row.items << Item{at, atom.chord, atom.text};
        if (!atom.chord.isEmpty()) {
            rowChords = true;
            chordsEnd = at + chordWidth + chordGap;
        }
        rowWords = rowWords || !blank(atom.text);
        wordsEnd = at + textWidth;
    }
    flush();
}

qreal SongLayout::height() const
{
    return m_rows.isEmpty() ? 0 : m_rows.last().top + m_rows.last().height;
}

int SongLayout::rowAt(qreal y) const
{
    const auto it = std::upper_bound(m_rows.cbegin(), m_rows.cend(), y,
                                     [](qreal value, const Row &row) { return value < row.top + row.height; });
    return int(it - m_rows.cbegin());
}

void SongLayout::paintRow(QPainter &painter, int index, const QPointF &origin) const
{
    const Row &row = m_rows.at(index);
    const qreal left = origin.x() + row.indent;
    const qreal top = origin.y() + row.top;
    if (row.chorus && m_style.chorusIndent > 0) {
        const qreal x = origin.x() + m_style.chorusIndent / 3;
        painter.setPen(QPen(m_style.commentColour, m_style.chorusIndent / 10));
        painter.drawLine(QPointF(x, top), QPointF(x, top + row.height));
    }
    switch (row.kind) {
    case Row::Space:
        return;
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
    // All chords, then all words: one font change each.
    if (row.chordBand > 0) {
        painter.setFont(m_style.chords);
        painter.setPen(m_style.chordColour);
        const qreal base = top + m_chordAscent;
        for (const Item &item : row.items) {
            if (!item.chord.isEmpty())
                painter.drawText(QPointF(left + item.x, base), item.chord);
        }
    }
    painter.setFont(m_style.words);
    painter.setPen(m_style.text);
    const qreal base = top + row.chordBand + m_wordsAscent;
    for (const Item &item : row.items) {
        if (!blank(item.text))
            painter.drawText(QPointF(left + item.x, base), item.text);
    }
}

} // namespace Lyrics
