// SPDX-License-Identifier: MIT
#include "store/Workbook.h"

#include "store/OutputFile.h"
#include "store/TDataset.h"
#include "store/Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace Workbook {

namespace {

// The border colour of the block: the classic palette's index 17.
constexpr lxw_color_t BorderColour = 0x9999FF;

QString lxwError(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

// Column width in character units for text of `chars` characters in `points`.
double fittedWidth(qsizetype chars, int points, bool bold)
{
    // The width scales with the point size against 11-point text, adds 10% for bold and 2 for
    // padding, and is capped at 255. For example, 10 characters at 11 pt bold give 10 * 1.1 + 2 =
    // 13.
    const double scale = points / 11.0 * (bold ? 1.1 : 1.0);
    return std::min(255.0, std::ceil(double(chars) * scale + 2.0));
}

// The locale's long time pattern without its time-zone name (Qt's "t"): the
// long time of the file name is hours, minutes and seconds only.
QString longTimeWithoutZone(const QLocale &locale)
{
    const QString pattern = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    // The loop tracks quoted literal text and drops each unquoted 't'. simplified() then removes
    // the space that was left, so "HH:mm:ss t" becomes "HH:mm:ss".
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}

} // namespace

QString cleanPrefix(const QString &caption)
{
    // After SafeFileName's replacements, spaces become underscores too.
    return SafeFileName(caption).replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString fileName(const QString &prefix, const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    QString stamp = locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                    + locale.toString(when.time(), longTimeWithoutZone(locale));
    // Dots and colons are removed before cleanPrefix would turn them into underscores, so a time
    // of 12:05:09 reads 120509. Spaces and other unsafe characters of the stamp become
    // underscores.
    stamp.remove(QLatin1Char('.')).remove(QLatin1Char(':'));
    const QString name = (prefix.isEmpty() ? QString() : prefix + QLatin1Char(' ')) + cleanPrefix(stamp);
    // Spaces inside the prefix also become underscores, as does the one that joins the prefix to
    // the stamp.
    return QString(name).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".xlsx");
}

Result ExportToWorkbook(const TDataset &dataset, const QString &folder, const QString &prefix,
                        const QString &sheetName, int fontSize, bool bold, const QString &title, const QString &target)
{
    Result result;
    // Without a target, the file goes into folder under the name fileName builds from the prefix.
    const QString path = target.isEmpty() ? QDir(folder).filePath(fileName(prefix)) : target;
    // Standard output has no folder to create. For any other target, the folder is made when it is
    // missing.
    if (!OutputFile::isStandardOutput(path) && !QDir().mkpath(QFileInfo(path).absolutePath())) {
        result.outcome = Result::Failed;
        result.error = QStringLiteral("cannot create the folder %1").arg(QFileInfo(path).absolutePath());
        return result;
    }
    // The writer fills a temporary file; it reaches the target once complete.
    OutputFile out(path);
    if (!out.open()) {
        result.outcome = Result::Failed;
        result.error = out.errorString();
        return result;
    }
    const QByteArray tempName = QFile::encodeName(out.temporaryName());
    lxw_workbook *book = workbook_new(tempName.constData());
    if (!book) {
        result.outcome = Result::Failed;
        result.error = QStringLiteral("cannot create the workbook %1").arg(out.temporaryName());
        return result;
    }
    const QByteArray sheetUtf8 = sheetName.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetUtf8.constData());

    // Thin inner borders only: a cell has a top line below the first row and a
    // left line right of the first column.
    lxw_format *formats[2][2];
    // There are four formats, indexed by [row > 0][column > 0]. The first row has no top line and
    // the first column no left line, so lines appear only between rows and between columns, never
    // along the outer edge.
    for (int top = 0; top < 2; ++top) {
        for (int left = 0; left < 2; ++left) {
            lxw_format *f = workbook_add_format(book);
            format_set_font_size(f, fontSize);
            if (bold)
                format_set_bold(f);
            if (top) {
                format_set_top(f, LXW_BORDER_THIN);
                format_set_top_color(f, BorderColour);
            }
            if (left) {
                format_set_left(f, LXW_BORDER_THIN);
                format_set_left_color(f, BorderColour);
            }
            formats[top][left] = f;
        }
    }

    // recordCount fetches every row and counts the filtered ones. A closed dataset gives 0 rows
    // and 0 columns, so only the workbook's frame is written.
    const int rows = dataset.recordCount();
    const int columns = dataset.isOpen() ? dataset.fieldCount() : 0;
    QList<qsizetype> widths(columns, 0);
    lxw_error error = LXW_NO_ERROR;
    auto put = [&](int row, int column, const QVariant &value) {
        lxw_format *f = formats[row > 0][column > 0];
        lxw_error e = LXW_NO_ERROR;
        // A null or invalid value is written as a blank cell so that it still carries its border
        // format.
        if (value.isNull() || !value.isValid()) {
            e = worksheet_write_blank(sheet, lxw_row_t(row), lxw_col_t(column), f);
        } else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int
                   || value.typeId() == QMetaType::Double) {
            // Int, LongLong and Double are written as numbers, and every other type as text. The
            // width counts the characters of the value's text form.
            e = worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value.toDouble(), f);
            widths[column] = std::max(widths[column], value.toString().size());
        } else {
            const QString text = value.toString();
            const QByteArray utf8 = text.toUtf8();
            // An empty text is written blank, like a null value.
            e = text.isEmpty() ? worksheet_write_blank(sheet, lxw_row_t(row), lxw_col_t(column), f)
                               : worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), f);
            widths[column] = std::max(widths[column], text.size());
        }
        // Only the first writer error is kept. Later cells are still written, and their errors are
        // ignored.
        if (e != LXW_NO_ERROR && error == LXW_NO_ERROR)
            error = e;
    };
    for (int c = 0; c < columns; ++c)
        put(0, c, c == 1 && !title.isEmpty() ? QVariant(title) : QVariant());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            put(r + 1, c, dataset.value(r, c));
    }
    // Column widths are set only while no error has occurred so far.
    for (int c = 0; c < columns && error == LXW_NO_ERROR; ++c)
        error = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), fittedWidth(widths[c], fontSize, bold), nullptr);

    // The workbook is closed even after an error, since closing also frees it. A close error is
    // reported only when no earlier error was.
    const lxw_error closed = workbook_close(book);
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        result.outcome = Result::Failed;
        result.error = lxwError(error);
        return result;
    }
    // Only a workbook that was written without error is committed to the target.
    if (!out.commit()) {
        result.outcome = Result::Failed;
        result.error = out.errorString();
        return result;
    }
    result.path = out.shownName();
    return result;
}

} // namespace Workbook
