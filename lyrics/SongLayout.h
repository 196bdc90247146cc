// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Song.h"
#include "lyrics/Transposer.h"
#include "lyrics/Words.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>

class QPaintDevice;
class QPainter;
class QPointF;

namespace Lyrics {

// Fonts, colours and spacing of a painted song; lengths in the device's units.
struct PaintStyle
{
    QFont words;
    QFont chords;   // bold by custom
    QFont comments; // italic by custom
    QFont title;
    QFont mono;     // tabs and grids, whose columns must stay true
    QColor text = Qt::black;
    QColor chordColour = QColor(0x1f, 0x4e, 0x9c);
    QColor commentColour = QColor(0x55, 0x55, 0x55);
    QColor problemColour; // a chord not understood; invalid: drawn like the others
    qreal chorusIndent = 0; // the chorus moves right by this, a rule in the space
    bool titles = true;     // the song's {title:} and {subtitle:} at the top
    bool meta = true;       // its metadata line and the note on chords left as written
    Labels labels;
};

// Widths of chords and words in a style's chord and words fonts on one device,
// each measured once and kept: across a songbook's songs, which share most of
// their words and chords, and across a preview's layouts of one text.
class TextWidths
{
public:
    TextWidths(const PaintStyle &style, const QPaintDevice *device);
    qreal chord(QStringView text) { return m_chords(text); }
    // A word's blanks after it count as blanks: "so " is "so" and a blank.
    qreal words(QStringView text);

    // Looked up by view, so that a word is copied only the first time it is measured.
    struct ViewHash
    {
        using is_transparent = void;
        size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
    };
    static std::u16string_view view(QStringView s) { return {s.utf16(), size_t(s.size())}; }

private:
    class Measure
    {
    public:
        Measure(const QFont &font, const QPaintDevice *device) : m_metrics(font, device) {}
        qreal operator()(QStringView text);

    private:
        QFontMetricsF m_metrics;
        std::unordered_map<std::u16string, qreal, ViewHash, std::equal_to<>> m_widths;
    };
    Measure m_chords;
    Measure m_words;
    qreal m_blank = 0;
};

// A song laid out for painting: rows of chords over their syllables, wrapped
// at the given width (between words, a chord staying with its syllable). Where
// a chord wider than its syllable parts a word, a hyphen stands in the gap.
// Tab and grid lines keep their columns in the fixed-pitch font, which shrinks
// where a section's widest line would not fit.
// A row is the unit a page break or a repaint works with; the layout is built
// once and painted row by row, so only what is seen is drawn.
class SongLayout
{
public:
    // Measures with `device`'s font metrics (nullptr: the screen's), keeping the
    // widths in `widths` where given (made for the same style and device).
    SongLayout(const Song &song, const Transposer &transposer, const PaintStyle &style, qreal width,
               const QPaintDevice *device = nullptr, TextWidths *widths = nullptr);

    int rowCount() const { return int(m_rows.size()); }
    qreal rowTop(int row) const { return m_rows.at(row).top; }
    qreal rowHeight(int row) const { return m_rows.at(row).height; }
    qreal height() const;
    qreal width() const { return m_width; }
    // The first row reaching below `y` (rowCount() when none).
    int rowAt(qreal y) const;

    // Draws `row` with the layout's top left corner at `origin`.
    void paintRow(QPainter &painter, int row, const QPointF &origin) const;

private:
    struct Item
    {
        qreal x = 0;
        QString chord; // as named by the transposer
        QString text;
        bool problem = false;    // the chord is not understood
        bool annotation = false; // not a chord: marks, a label
        bool hyphen = false;     // text is a hyphen in the gap of a parted word
        bool follows = false;    // the text starts where the one before ends: drawn with it
    };
    struct Row
    {
        enum Kind { Title, Subtitle, Label, Comment, Words, Space, Mono };
        Kind kind = Space;
        qreal top = 0;
        qreal height = 0;
        qreal chordBand = 0; // height of the chord band above the words
        qreal indent = 0;
        bool chorus = false;
        QString text;       // Title, Subtitle, Label, Comment, Mono
        QList<Item> items;  // Words
        qreal scale = 1;    // Mono: the font's size against the style's
    };

    struct Measures;
    void addLine(const Line &line, Measures &measures, qreal indent, bool chorus);
    void addText(Row::Kind kind, const QString &text, qreal indent, bool chorus);
    void addMono(const Section &section, const Song &song, const Transposer &transposer, qreal indent, bool chorus);
    void add(Row row);

    PaintStyle m_style;
    qreal m_width = 0;
    const QPaintDevice *m_device = nullptr;
    qreal m_chordAscent = 0;
    qreal m_chordLine = 0; // line spacing
    qreal m_wordsAscent = 0;
    qreal m_wordsLine = 0;
    QList<Row> m_rows;
};

} // namespace Lyrics
