// SPDX-License-Identifier: MIT
#include "lyrics/Songbook.h"

#include "lyrics/ChordPro.h"
#include "lyrics/SongLayout.h"
#include "lyrics/SongMeta.h"
#include "store/PdfFile.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace Lyrics {

namespace {

// Millimetres, turned into device units by `mm()` or by the DPI.
constexpr double MarginMm = 15;
constexpr double ColumnGapMm = 8;

// Arial and Courier New where installed; fontconfig offers their metric twins otherwise.
QFont font(double points, bool bold = false, bool italic = false, bool mono = false)
{
    QFont f(mono ? QStringLiteral("Courier New") : QStringLiteral("Arial"));
    f.setStyleHint(mono ? QFont::TypeWriter : QFont::SansSerif);
    f.setFixedPitch(mono);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// The header's lines under the title: the configuration's settings, the
// song's own metadata, and the note on chords left as written.
QStringList headerLines(const SongbookEntry &entry, const Song &song, const Transposer &transposer, const Words &words)
{
    // The entry's tempo and measure win unless blank; when blank, the song's {tempo:} and {time:}
    // are used.
    const QString tempo = entry.tempo.trimmed().isEmpty() ? song.metaValue(u"tempo") : entry.tempo;
    const QString measure = entry.measure.trimmed().isEmpty() ? song.metaValue(u"time") : entry.measure;
    QStringList parts;
    // Adds "Label: value" with the value trimmed, and skips a blank value.
    auto part = [&parts](const QString &label, const QString &value) {
        if (!value.trimmed().isEmpty())
            parts << label + QStringLiteral(": ") + value.trimmed();
    };
    // Only the key the chords are in: none when the song names none.
    part(words.labels.key, transposer.keyName());
    part(words.labels.tempo, tempo);
    part(words.measure, measure);
    part(words.singer, entry.singer);
    QList<MetaItem> meta = metaItems(song, transposer, words.labels);
    // The key, tempo and time are already on the first line, so each is removed here to be shown
    // once.
    meta.removeIf([](const MetaItem &m) {
        return m.name == QLatin1String("key") || m.name == QLatin1String("tempo") || m.name == QLatin1String("time");
    });
    QStringList lines{parts.join(QStringLiteral("    ")), metaLine(meta)};
    if (transposer.asWritten() && song.hasChords())
        lines << words.labels.asWritten;
    // Drops empty lines, such as the first line when the entry has no settings or the metadata
    // line when the song has none.
    lines.removeAll(QString());
    return lines;
}

// One song's pages, from the page the painter stands on.
class SongPages
{
public:
    // The widths are measured in the fonts `style()` gives every song, which `draw` also lays out
    // in, so one cache serves all the songs.
    SongPages(QPagedPaintDevice &device, QPainter &painter, const QRectF &area)
        : m_device(device), m_painter(painter), m_area(area), m_widths(style({}), &device)
    {
    }

    int draw(const SongbookEntry &entry, const Words &words, int columns)
    {
        const Song song = readChordPro(entry.lyrics);
        const QString title = entry.title.trimmed().isEmpty() ? song.title : entry.title;
        const Transposer transposer = Transposer::forSong(song, entry.targetKey, entry.notation);
        PaintStyle style = SongPages::style(words.labels);
        style.chorusIndent = mm(8);
        // Zero or less means the song's own {columns:}, or one column when it says nothing.
        if (columns <= 0)
            columns = song.columns > 0 ? song.columns : 1;
        const qreal gap = mm(ColumnGapMm);
        // On A4 with 15 mm margins the area is 180 mm wide. With two columns and an 8 mm gap, each
        // column is (180 − 8) / 2 = 86 mm.
        const qreal columnWidth = (m_area.width() - gap * (columns - 1)) / columns;
        const SongLayout layout(song, transposer, style, columnWidth, &m_device, &m_widths);

        int pages = 1;
        int column = 0;
        // The full header is drawn only on the song's first page; `top` is where the lyrics start
        // below it.
        qreal top = header(title, headerLines(entry, song, transposer, words), style);
        // Adding `shift` to a layout y gives the device y.
        qreal shift = top; // device y of the layout's top in this column
        for (int row = 0; row < layout.rowCount(); ++row) {
            // A row that would pass the bottom moves on, unless it already starts at the column's
            // top. A row taller than the column is then painted anyway, instead of breaking
            // endlessly.
            if (shift + layout.rowTop(row) + layout.rowHeight(row) > m_area.bottom() && shift + layout.rowTop(row) > top) {
                // Past the last column, a new page starts with the continuation line in place of
                // the header.
                if (++column == columns) {
                    m_device.newPage();
                    ++pages;
                    column = 0;
                    top = continuation(words.continued.arg(title));
                }
                // Shifts the layout so that this row starts at the column's top.
                shift = top - layout.rowTop(row);
            }
            layout.paintRow(m_painter, row, QPointF(m_area.left() + column * (columnWidth + gap), shift));
        }
        return pages;
    }

private:
    // The fonts of every song; the header has the title and the metadata.
    static PaintStyle style(const Labels &labels)
    {
        PaintStyle style;
        style.words = font(12);
        style.chords = font(12, true);
        style.comments = font(11, false, true);
        style.title = font(18, true);
        style.mono = font(10, false, false, true);
        // The header draws the title and metadata, so the layout leaves them out.
        style.titles = false;
        style.meta = false;
        style.labels = labels;
        return style;
    }

    // At 25.4 mm to the inch. For example, 15 mm at 1200 dpi is 15 × 1200 / 25.4 ≈ 708.7 units.
    qreal mm(double millimetres) const { return millimetres * m_device.logicalDpiY() / 25.4; }

    // The title, the lines under it, a rule; where the lyrics start.
    qreal header(const QString &title, const QStringList &details, const PaintStyle &style)
    {
        qreal y = m_area.top();
        m_painter.setPen(Qt::black);
        m_painter.setFont(style.title);
        const QRectF titleBox(m_area.left(), y, m_area.width(), m_area.height());
        // Measures the wrapped title before drawing it, so `y` moves down by as many lines as the
        // title takes.
        const QRectF used = m_painter.boundingRect(titleBox, Qt::TextWordWrap, title);
        m_painter.drawText(titleBox, Qt::TextWordWrap, title);
        y += used.height();
        const QFont detailsFont = font(10);
        m_painter.setFont(detailsFont);
        const QFontMetricsF metrics(detailsFont, &m_device);
        for (const QString &line : details) {
            const QRectF box(m_area.left(), y, m_area.width(), m_area.height());
            const QRectF lineUsed = m_painter.boundingRect(box, Qt::TextWordWrap, line);
            m_painter.drawText(box, Qt::TextWordWrap, line);
            // Each detail line advances by at least one line spacing of the details font.
            y += qMax(lineUsed.height(), metrics.lineSpacing());
        }
        return rule(y + mm(1.5));
    }

    qreal continuation(const QString &title)
    {
        const QFont small = font(9, false, true);
        m_painter.setFont(small);
        m_painter.setPen(Qt::black);
        const QFontMetricsF metrics(small, &m_device);
        m_painter.drawText(QPointF(m_area.left(), m_area.top() + metrics.ascent()), title);
        // Under the small italic title, a rule; the lyrics continue below it.
        return rule(m_area.top() + metrics.lineSpacing() + mm(1));
    }

    qreal rule(qreal y)
    {
        m_painter.setPen(QPen(Qt::black, mm(0.2)));
        m_painter.drawLine(QPointF(m_area.left(), y), QPointF(m_area.right(), y));
        // The lyrics start 4 mm under the rule.
        return y + mm(4);
    }

    QPagedPaintDevice &m_device;
    QPainter &m_painter;
    QRectF m_area;
    TextWidths m_widths; // the songs share their words' and chords' widths
};

} // namespace

int renderSongbook(QPagedPaintDevice &device, const QList<SongbookEntry> &entries, const Words &words,
                   const SongbookOptions &options)
{
    // Zero page margins: the margin is kept by the drawing area instead.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&device);
    // When the painter cannot start, no page is drawn and 0 is returned.
    if (!painter.isActive())
        return 0;
    // The horizontal DPI's margin is used on all four sides.
    const double margin = MarginMm * device.logicalDpiX() / 25.4;
    const QRectF area(margin, margin, device.width() - 2 * margin, device.height() - 2 * margin);
    SongPages pages(device, painter, area);
    int count = 0;
    for (const SongbookEntry &entry : entries) {
        // Every song after the first starts on a new page.
        if (count > 0)
            device.newPage();
        // The column count is clamped to 0..2: 3 becomes 2, and −1 becomes 0, meaning each song's
        // own.
        count += pages.draw(entry, words, qBound(0, options.columns, 2));
    }
    return count;
}

QString writeSongbook(const QString &path, const QString &title, const QList<SongbookEntry> &entries,
                      const Words &words, const SongbookOptions &options)
{
    // The page count is dropped; the result of `PdfFile::write` is returned.
    return PdfFile::write(path, title, [&](QPdfWriter &writer) { renderSongbook(writer, entries, words, options); });
}

} // namespace Lyrics
