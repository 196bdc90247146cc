// SPDX-License-Identifier: MIT
#include "lyrics/Songbook.h"

#include "lyrics/ChordPro.h"
#include "lyrics/SongLayout.h"
#include "store/PdfFile.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace Lyrics {

namespace {

constexpr double MarginMm = 15;

// Arial where installed; fontconfig offers its metric twin otherwise.
QFont font(double points, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QString headerLine(const SongbookEntry &entry, const Words &words)
{
    QStringList parts;
    auto part = [&parts](const QString &label, const QString &value) {
        if (!value.trimmed().isEmpty())
            parts << label + QStringLiteral(": ") + value.trimmed();
    };
    part(words.key, entry.keyName);
    part(words.tempo, entry.tempo);
    part(words.measure, entry.measure);
    part(words.singer, entry.singer);
    return parts.join(QStringLiteral("    "));
}

// One song's pages, from the page the painter stands on.
class SongPages
{
public:
    SongPages(QPagedPaintDevice &device, QPainter &painter, const QRectF &area)
        : m_device(device), m_painter(painter), m_area(area)
    {
    }

    int draw(const SongbookEntry &entry, const Words &words)
    {
        const Song song = readChordPro(entry.lyrics);
        const QString title = entry.title.trimmed().isEmpty() ? song.title : entry.title;
        PaintStyle style;
        style.words = font(12);
        style.chords = font(12, true);
        style.comments = font(11, false, true);
        style.title = font(18, true);
        style.titles = false; // the header has the title
        style.chorusIndent = mm(8);
        const SongLayout layout(song, Transposer::forSong(song, entry.targetKey, entry.notation), style,
                                m_area.width(), &m_device);

        int pages = 1;
        qreal top = header(title, headerLine(entry, words), style);
        qreal shift = top; // device y of the layout's top on this page
        for (int row = 0; row < layout.rowCount(); ++row) {
            if (shift + layout.rowTop(row) + layout.rowHeight(row) > m_area.bottom() && shift + layout.rowTop(row) > top) {
                m_device.newPage();
                ++pages;
                top = continuation(words.continued.arg(title));
                shift = top - layout.rowTop(row);
            }
            layout.paintRow(m_painter, row, QPointF(m_area.left(), shift));
        }
        return pages;
    }

private:
    qreal mm(double millimetres) const { return millimetres * m_device.logicalDpiY() / 25.4; }

    // The title, the line of key, tempo, measure and singer, a rule; where the lyrics start.
    qreal header(const QString &title, const QString &details, const PaintStyle &style)
    {
        qreal y = m_area.top();
        m_painter.setPen(Qt::black);
        m_painter.setFont(style.title);
        const QRectF titleBox(m_area.left(), y, m_area.width(), m_area.height());
        const QRectF used = m_painter.boundingRect(titleBox, Qt::TextWordWrap, title);
        m_painter.drawText(titleBox, Qt::TextWordWrap, title);
        y += used.height();
        if (!details.isEmpty()) {
            const QFont detailsFont = font(10);
            m_painter.setFont(detailsFont);
            const QFontMetricsF metrics(detailsFont, &m_device);
            m_painter.drawText(QPointF(m_area.left(), y + metrics.ascent()), details);
            y += metrics.lineSpacing();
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
        return rule(m_area.top() + metrics.lineSpacing() + mm(1));
    }

    qreal rule(qreal y)
    {
        m_painter.setPen(QPen(Qt::black, mm(0.2)));
        m_painter.drawLine(QPointF(m_area.left(), y), QPointF(m_area.right(), y));
        return y + mm(4);
    }

    QPagedPaintDevice &m_device;
    QPainter &m_painter;
    QRectF m_area;
};

} // namespace

int renderSongbook(QPagedPaintDevice &device, const QList<SongbookEntry> &entries, const Words &words)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&device);
    if (!painter.isActive())
        return 0;
    const double margin = MarginMm * device.logicalDpiX() / 25.4;
    const QRectF area(margin, margin, device.width() - 2 * margin, device.height() - 2 * margin);
    SongPages pages(device, painter, area);
    int count = 0;
    for (const SongbookEntry &entry : entries) {
        if (count > 0)
            device.newPage();
        count += pages.draw(entry, words);
    }
    return count;
}

QString writeSongbook(const QString &path, const QString &title, const QList<SongbookEntry> &entries,
                      const Words &words)
{
    return PdfFile::write(path, title, [&](QPdfWriter &writer) { renderSongbook(writer, entries, words); });
}

} // namespace Lyrics
