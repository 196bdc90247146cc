// SPDX-License-Identifier: MIT
#include "lyrics/ui/LyricsPreview.h"

#include "lyrics/ChordPro.h"
#include "lyrics/SongLayout.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {

// One average character of the widget's font, used as the margin on each side of the song.
int margin(const QWidget &widget)
{
    return widget.fontMetrics().averageCharWidth();
}

} // namespace

LyricsPreview::LyricsPreview(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("lyricsPreview"));
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The layout wraps to the viewport's width, so nothing reaches past it sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made at once so m_layout exists before the first paint or contentHeight(), which both use it
    // unchecked.
    relayout();
}

LyricsPreview::~LyricsPreview() = default;

void LyricsPreview::setLyrics(const QString &lyrics)
{
    m_song = Lyrics::readChordPro(lyrics);
    relayout();
}

void LyricsPreview::setLabels(const Lyrics::Labels &labels)
{
    m_labels = labels;
    relayout();
}

void LyricsPreview::setTarget(int targetKey, Lyrics::Notation notation)
{
    m_targetKey = targetKey;
    m_notation = notation;
    relayout();
}

int LyricsPreview::contentHeight() const
{
    return int(std::ceil(m_layout->height()));
}

void LyricsPreview::relayout()
{
    Lyrics::PaintStyle style;
    style.words = font();
    style.chords = font();
    style.chords.setBold(true);
    style.comments = font();
    style.comments.setItalic(true);
    style.title = font();
    style.title.setBold(true);
    style.title.setPointSizeF(style.title.pointSizeF() * 1.3);
    style.mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // pointSizeF() is not positive when the font is sized in pixels; the fixed font then keeps its
    // own size.
    style.mono.setPointSizeF(font().pointSizeF() > 0 ? font().pointSizeF() : style.mono.pointSizeF());
    style.problemColour = QColor(0xc0, 0x39, 0x2b);
    style.labels = m_labels;
    style.text = palette().color(QPalette::Text);
    style.chordColour = palette().color(QPalette::Link);
    style.commentColour = palette().color(QPalette::PlaceholderText);
    style.chorusIndent = 3 * fontMetrics().averageCharWidth();
    // At least one pixel, even when the viewport is narrower than its two margins.
    const qreal width = qMax(1, viewport()->width() - 2 * margin(*this));
    // The width cache outlives layouts; only a font change drops it.
    if (!m_widths)
        m_widths = std::make_unique<Lyrics::TextWidths>(style, viewport());
    // A whole new layout each time, with a transposer for the current song, key and notation.
    m_layout = std::make_unique<Lyrics::SongLayout>(
        m_song, Lyrics::Transposer::forSong(m_song, m_targetKey, m_notation), style, width, viewport(), m_widths.get());
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(fontMetrics().lineSpacing());
    // Content plus top and bottom margins, less the view: 1000 high, margin 7, view 400 gives a
    // range up to 614.
    verticalScrollBar()->setRange(0, qMax(0, contentHeight() + 2 * margin(*this) - viewport()->height()));
    viewport()->update();
}

void LyricsPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int m = margin(*this);
    // At value 0, top is -m, so the song is drawn one margin down from the viewport's edge.
    const qreal top = verticalScrollBar()->value() - m; // layout y at the viewport's top
    const qreal bottom = top + viewport()->height();
    const QPointF origin(m, -top);
    // Starts at the row holding top and stops at the first row that begins below the view.
    for (int row = m_layout->rowAt(top); row < m_layout->rowCount() && m_layout->rowTop(row) < bottom; ++row)
        m_layout->paintRow(painter, row, origin);
}

void LyricsPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void LyricsPreview::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_widths.reset();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        relayout();
}

// The offsets are not used: paintEvent() reads the scroll bar's value itself.
void LyricsPreview::scrollContentsBy(int, int)
{
    viewport()->update();
}
