// SPDX-License-Identifier: MIT
#include "playlists/PlaylistReport.h"

#include "playlists/PlaylistOps.h"
#include "playlists/SetLength.h"
#include "store/PdfFile.h"
#include "store/TDataset.h"

#include <QFont>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace PlaylistReport {

namespace {

// The layout in inches.
constexpr double RegionLeft = 0.2;
constexpr double RegionTop = 0.2;
constexpr double RegionHeight = 11.3;
constexpr double TitleBlock = 0.6;
constexpr double HeadingBlock = 0.42;
constexpr double RowBand = 0.32;
constexpr double RuleWidth = 8.1;

// The first page loses the title block as well as the headings, and the quotient is cut to whole
// bands: (11.3 − 0.6 − 0.42) / 0.32 = 32.125 gives 32 rows.
int rowsOnFirstPage()
{
    return int((RegionHeight - TitleBlock - HeadingBlock) / RowBand);
}

// Later pages hold only the headings above their rows, so they take more rows than the first; a
// partial band left at the bottom is dropped.
int rowsOnOtherPages()
{
    return int((RegionHeight - HeadingBlock) / RowBand);
}

QFont reportFont(int points)
{
    // Arial where installed; fontconfig offers its metric twin otherwise.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    return font;
}

// Draws in inches on a device of any resolution.
class Pen
{
public:
    // Keeps the device's logical resolution per axis, so every coordinate handed in as inches
    // becomes device units by one multiplication.
    Pen(QPainter &painter, double dpiX, double dpiY) : m_p(painter), m_dx(dpiX), m_dy(dpiY) {}

    // One line of text in a box given in inches, always aligned to the box's top; text wider than
    // the box is cut with an ellipsis at the right, so a long title never spills into the next
    // column.
    void text(double x, double y, double width, double height, int points, Qt::Alignment align, const QString &text)
    {
        m_p.setFont(reportFont(points));
        const QRectF box(x * m_dx, y * m_dy, width * m_dx, height * m_dy);
        m_p.drawText(box, int(align | Qt::AlignTop) | Qt::TextSingleLine, m_p.fontMetrics().elidedText(text, Qt::ElideRight, int(box.width())));
    }
    // Text that keeps its full length: from x, or ending at `rightEdge` when it
    // would run past it.
    void whole(double x, double y, double rightEdge, int points, const QString &text)
    {
        m_p.setFont(reportFont(points));
        // The text's advance in device units, turned back into inches so it can be compared with
        // rightEdge.
        const double width = m_p.fontMetrics().horizontalAdvance(text) / m_dx;
        const double left = x + width > rightEdge ? rightEdge - width : x;
        // drawText at a point puts the baseline there, so the ascent is added to make y the top of
        // the text, as in text().
        m_p.drawText(QPointF(left * m_dx, y * m_dy + m_p.fontMetrics().ascent()), text);
    }
    void rule(double x, double y, double width)
    {
        m_p.drawLine(QPointF(x * m_dx, y * m_dy), QPointF((x + width) * m_dx, y * m_dy));
    }

private:
    QPainter &m_p;
    double m_dx;
    double m_dy;
};

// Page numbers read total, slash, current: the total ends right-aligned at 3.81 inches, the slash
// follows and the current page starts after it; the column labels sit below and a rule 0.4 inches
// down closes the block inside HeadingBlock.
void heading(Pen &pen, double top, int page, int pages)
{
    const double x = RegionLeft;
    pen.text(x + 3.81 - 1.0, top, 1.0, 0.2, 10, Qt::AlignRight, QString::number(pages));
    pen.text(x + 3.83, top, 0.06, 0.2, 10, Qt::AlignLeft, QStringLiteral("/"));
    pen.text(x + 3.89, top, 1.0, 0.2, 10, Qt::AlignLeft, QString::number(page));
    const double y = top + 0.2;
    pen.text(x + 0.01, y, 0.44, 0.22, 12, Qt::AlignLeft, QStringLiteral("Nr."));
    pen.text(x + 0.45, y, 4.0, 0.22, 12, Qt::AlignLeft, QStringLiteral("Title"));
    pen.text(x + 4.51, y, 0.5, 0.22, 12, Qt::AlignHCenter, QStringLiteral("ID."));
    pen.text(x + 5.1, y, 0.8, 0.22, 12, Qt::AlignLeft, QStringLiteral("Singer"));
    pen.text(x + 5.9, y, 0.6, 0.22, 12, Qt::AlignLeft, QStringLiteral("Key"));
    pen.text(x + 6.5, y, 1.3, 0.22, 12, Qt::AlignHCenter, QStringLiteral("Info"));
    pen.rule(x, top + 0.4, RuleWidth);
}

// Columns line up under heading()'s labels; the rule at 0.3 inches stays inside the 0.32-inch
// band, so consecutive rows never overlap.
void dataBand(Pen &pen, double top, const Row &row)
{
    const double x = RegionLeft;
    pen.text(x + 0.01, top, 0.4, RowBand, 10, Qt::AlignRight, row.number);
    pen.text(x + 0.47, top, 4.0, RowBand, 18, Qt::AlignLeft, row.title);
    pen.text(x + 4.47, top, 0.5, RowBand, 16, Qt::AlignHCenter, row.id);
    pen.text(x + 5.06, top, 0.9, RowBand, 18, Qt::AlignLeft, row.singer);
    pen.text(x + 5.98, top, 0.6, RowBand, 18, Qt::AlignHCenter, row.key);
    pen.text(x + 6.59, top, 1.2, RowBand, 12, Qt::AlignLeft, row.info);
    pen.rule(x, top + 0.3, RuleWidth);
}

} // namespace

QList<Row> rowsOf(const TDataset &dataset)
{
    QList<Row> rows;
    const int n = dataset.recordCount();
    rows.reserve(n);
    // Values are read by column name and as text, so the report does not depend on the grid's
    // column order.
    auto field = [&](int row, const char *name) { return dataset.value(row, QLatin1String(name)).toString(); };
    for (int r = 0; r < n; ++r) {
        Row row{field(r, "disp_number_"), field(r, "title"), field(r, "id"),
                field(r, "singer_name"),  field(r, "key"),   field(r, "info")};
        // A break prints its title and code 0 only: its singer is a reserved
        // member, whose name the grid leaves blank on a break too.
        if (row.id == QLatin1String("0")) {
            row.singer.clear();
            row.key.clear();
        }
        rows << row;
    }
    return rows;
}

QString timingOf(TDBMaint &db, const TDataset &dataset, int programmeId, const Texts &texts)
{
    QStringList durations;
    for (int r = 0; r < dataset.recordCount(); ++r)
        durations << dataset.value(r, QStringLiteral("duration")).toString();
    const PlaylistOps::RunningTime time = PlaylistOps::sumDurations(durations);
    // Folds the running time back into minutes, the unit SetLength compares and prints in; e.g. 1
    // hour 25 minutes becomes 85, printed 1:25.
    const int minutes = time.hours * 60 + time.minutes;
    const SetLength::Comparison target = SetLength::compare(minutes, SetLength::target(db, programmeId), texts);
    // The parentheses appear only when compare() returned a text, that is when the playlist has a
    // target.
    return SetLength::clock(minutes) + (target.text.isEmpty() ? QString() : QStringLiteral(" (") + target.text + QLatin1Char(')'));
}

int pageCount(int rows)
{
    // With 32 rows on the first page, 32 rows take 1 page and 33 take 2: the rows left over are
    // rounded up to whole later pages.
    if (rows <= rowsOnFirstPage())
        return 1;
    const int rest = rows - rowsOnFirstPage();
    return 1 + (rest + rowsOnOtherPages() - 1) / rowsOnOtherPages();
}

void render(QPagedPaintDevice &device, const Data &data)
{
    // Set before the painter opens the device so the first page already has the A4 layout without
    // margins; every position below is measured from the paper's edge.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&device);
    // When the device cannot be painted on, nothing is drawn and no error is reported.
    if (!painter.isActive())
        return;
    // Width 0 makes the rules cosmetic: one device pixel thick at any resolution.
    painter.setPen(QPen(Qt::black, 0));
    Pen pen(painter, device.logicalDpiX(), device.logicalDpiY());
    const int pages = pageCount(int(data.rows.size()));
    int row = 0;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            device.newPage();
        double top = RegionTop;
        if (page == 1) {
            pen.text(RegionLeft, top, 6.6, 0.25, 12, Qt::AlignLeft, data.band);
            // A long date is not cut off at the paper's edge: it then ends at the region's edge.
            pen.whole(RegionLeft + 6.8, top, RegionLeft + RuleWidth, 12,
                      QLocale().toString(data.printDate, QLocale::LongFormat));
            pen.text(RegionLeft, top + 0.25, 7.9, 0.35, 20, Qt::AlignHCenter, data.listName);
            // The running time (and the target) under the date, at the right.
            if (!data.timing.isEmpty())
                pen.whole(RegionLeft + 6.8, top + 0.22, RegionLeft + RuleWidth, 9, data.timing);
            top += TitleBlock;
        }
        heading(pen, top, page, pages);
        top += HeadingBlock;
        const int capacity = page == 1 ? rowsOnFirstPage() : rowsOnOtherPages();
        // Stops at the page's capacity or at the last row, whichever comes first; the row index
        // carries over, so the last page may be partly filled.
        for (int n = 0; n < capacity && row < data.rows.size(); ++n, ++row) {
            dataBand(pen, top, data.rows.at(row));
            top += RowBand;
        }
    }
}

QString writePdf(const QString &path, const Data &data)
{
    // render() draws on the PDF writer PdfFile supplies; the caption is handed over with it.
    return PdfFile::write(path, data.listName, [&data](QPdfWriter &writer) { render(writer, data); });
}

} // namespace PlaylistReport
