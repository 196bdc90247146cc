// SPDX-License-Identifier: MIT
// Song files as .xlsx: the first sheet of a workbook, read within fixed bounds.
#include "catalogue/SongTransfer.h"

#include "store/Utils.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cmath>
#include <zip.h>

namespace SongTransfer {

namespace {

// A song list unpacks to a few hundred KB; a zip bomb does not get far.
constexpr qint64 MaxPartBytes = 16 * 1024 * 1024;
// Unlike the per-part bound, this one is the sum over every part a single Workbook reads, because
// the counter lives in the object.
constexpr qint64 MaxUnpackedBytes = 32 * 1024 * 1024;
// Column XFD, the last a sheet has.
constexpr int MaxColumns = 16384;
// Cells kept, empty ones padding a row included.
constexpr qint64 MaxCells = 1024 * 1024;

// The parts of one workbook, each unpacked as far as the bounds allow.
class Workbook
{
public:
    // The Workbook owns the archive and closes it when destroyed; copying is deleted so it is
    // never closed twice.
    explicit Workbook(zip_t *archive) : m_archive(archive) {}
    ~Workbook() { zip_close(m_archive); }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // False with *error when the part is there but cannot be unpacked within
    // the bounds; a missing part is found = false.
    bool read(const QString &name, QByteArray &out, bool &found, QString *error)
    {
        // out and found are reset first, so a missing part leaves empty bytes and found false.
        out.clear();
        found = false;
        const QByteArray entry = name.toUtf8();
        zip_file_t *file = zip_fopen(m_archive, entry.constData(), 0);
        // Any failure to open the entry is treated as the part being absent, not as an error.
        if (!file)
            return true;
        found = true;
        // The sizes the zip directory declares are not trusted: what is
        // unpacked is counted as it comes.
        char chunk[64 * 1024];
        bool ok = true;
        for (;;) {
            // Bounds are checked per 64 KiB chunk before it is appended, so out never grows past
            // MaxPartBytes.
            const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
            if (n < 0) {
                *error = QStringLiteral("%1 cannot be unpacked: %2")
                             .arg(name, QString::fromUtf8(zip_error_strerror(zip_file_get_error(file))));
                ok = false;
                break;
            }
            if (n == 0)
                break;
            // The workbook-wide total counts this chunk even when the check below refuses it.
            m_unpacked += n;
            // The message names whichever bound was crossed, 16 MiB for the part or 32 MiB for the
            // workbook; the part's bound is named when both are crossed.
            if (out.size() + n > MaxPartBytes || m_unpacked > MaxUnpackedBytes) {
                *error = QStringLiteral("%1 unpacks to more than a song list can hold (%2 MiB)")
                             .arg(name)
                             .arg((out.size() + n > MaxPartBytes ? MaxPartBytes : MaxUnpackedBytes) >> 20);
                ok = false;
                break;
            }
            out.append(chunk, qsizetype(n));
        }
        // The entry is closed on every path, and a refused part keeps nothing of what was
        // unpacked.
        zip_fclose(file);
        if (!ok)
            out.clear();
        return ok;
    }

private:
    zip_t *m_archive;
    qint64 m_unpacked = 0;
};

QString xmlError(const QString &part, const QXmlStreamReader &xml)
{
    return QStringLiteral("%1 is not well-formed XML: %2 (line %3)")
        .arg(part, xml.errorString())
        .arg(xml.lineNumber());
}

// "BC12" → column 54 (from 0); -1 when it names no column; -2 past XFD.
int columnOf(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    // Letters are read regardless of case until the first non-letter, so "bc12" is also column 54:
    // B gives 2, then 2*26 + 3 = 55, less one.
    for (; i < reference.size(); ++i) {
        const char16_t c = reference.at(i).unicode();
        const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
        if (upper < u'A' || upper > u'Z')
            break;
        // Three letters at most: no overflow, and XFD is the last.
        if (i == 3)
            return -2;
        column = column * 26 + (upper - u'A' + 1);
    }
    if (i == 0)
        return -1;
    // XFD gives 24*676 + 6*26 + 4 = 16384, the last accepted, returned as 16383; XFE gives 16385
    // and so -2. A reference that starts without a letter, an empty one included, gives -1.
    return column > MaxColumns ? -2 : column - 1;
}

// The text of a <si> or <is> element: its <t>, or all the <t> of its runs.
QString richText(QXmlStreamReader &xml)
{
    // Called with the reader on the opening element; it reads up to that element's end tag,
    // joining every <t> met on the way, so rich-text runs come out as one string.
    const QString endName = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == endName)
            break;
    }
    return text;
}

// A number as a sheet stores it: whole numbers without a fraction.
QString numberText(const QString &value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    // Only whole values below 1e15 in magnitude are rewritten: "12.0" and "1E+2" become "12" and
    // "100", while 0.131944 or a non-number is kept as written.
    if (ok && std::floor(d) == d && std::abs(d) < 1e15)
        return QString::number(qlonglong(d));
    return value;
}

// The part of the first sheet, as the workbook and its relations name it.
bool firstSheetPart(Workbook &book, QString &sheetPart, QString *error)
{
    // The sheet1 default stands when the workbook part is missing, names no sheet id, or no
    // relation matches that id.
    sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
    QByteArray bytes;
    bool found = false;
    if (!book.read(QStringLiteral("xl/workbook.xml"), bytes, found, error))
        return false;
    QString firstId;
    QXmlStreamReader xml(bytes);
    // A missing part skips the loop, leaving the reader empty and without error. Only the first
    // <sheet> is taken, and its id is the attribute whose local name is id, whatever its prefix.
    while (found && !xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")
            && firstId.isEmpty()) {
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("id"))
                    firstId = a.value().toString();
        }
    }
    if (xml.hasError()) {
        *error = xmlError(QStringLiteral("xl/workbook.xml"), xml);
        return false;
    }
    if (firstId.isEmpty())
        return true;
    // bytes is reused here; read clears it first.
    if (!book.read(QStringLiteral("xl/_rels/workbook.xml.rels"), bytes, found, error))
        return false;
    QXmlStreamReader rels(bytes);
    bool named = false;
    while (found && !rels.atEnd()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship") && !named
            && rels.attributes().value(QLatin1String("Id")) == firstId) {
            const QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // A target starting with a slash is relative to the package root and loses the slash;
            // any other is relative to xl/, so "worksheets/sheet2.xml" becomes
            // "xl/worksheets/sheet2.xml".
            sheetPart = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            named = true;
        }
    }
    if (rels.hasError()) {
        *error = xmlError(QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
        return false;
    }
    return true;
}

// Each <si> is one entry, in document order, so an entry's position is the index a cell of type s
// refers to; a missing part leaves the list empty, and then any such cell refuses the file.
bool sharedStrings(Workbook &book, QStringList &shared, QString *error)
{
    QByteArray bytes;
    bool found = false;
    if (!book.read(QStringLiteral("xl/sharedStrings.xml"), bytes, found, error))
        return false;
    QXmlStreamReader xml(bytes);
    while (found && !xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            shared << richText(xml);
    }
    if (xml.hasError()) {
        *error = xmlError(QStringLiteral("xl/sharedStrings.xml"), xml);
        return false;
    }
    return true;
}

// The rows of the sheet that hold something, and their row numbers.
bool sheetRows(const QByteArray &sheet, const QString &part, const QStringList &shared, Table &table)
{
    QList<QStringList> rows;
    QList<int> numbers;
    QStringList row;
    int number = 0;
    qint64 cells = 0;
    bool inRow = false;
    // A row that holds something is kept; the first is the header.
    auto closeRow = [&] {
        // Called at </row>, at the next <row> and after the last element; inRow makes a second
        // call for the same row do nothing.
        if (!inRow)
            return true;
        inRow = false;
        // A row whose cells join to blanks only is dropped, while later rows keep their own
        // numbers from the r attribute.
        if (row.join(QString()).trimmed().isEmpty())
            return true;
        // rows still holds the header, so the header plus 999 rows under it pass and the next
        // nonblank row refuses the sheet.
        if (rows.size() > MaxSongRows) {
            table.error = QStringLiteral("the sheet has more than %1 rows under its header, more songs than a "
                                         "catalogue holds")
                              .arg(MaxSongRows);
            return false;
        }
        cells += row.size();
        rows << row;
        numbers << number;
        return true;
    };
    QXmlStreamReader xml(sheet);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("row") && !closeRow())
            return false;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            if (!closeRow())
                return false;
            inRow = true;
            row.clear();
            // The row number comes from r; without that attribute it is 0.
            number = xml.attributes().value(QLatin1String("r")).toInt();
        } else if (xml.name() == QLatin1String("c") && inRow) {
            const QStringView reference = xml.attributes().value(QLatin1String("r"));
            const int column = columnOf(reference);
            if (column == -2) {
                table.error = QStringLiteral("%1: the cell %2 lies past the last column, XFD")
                                  .arg(part, QuotedForMessage(reference.toString()));
                return false;
            }
            const QString type = xml.attributes().value(QLatin1String("t")).toString();
            QString value;
            // The cell's value is its <v>, or the joined text of an inline <is>; reading stops at
            // the cell's end tag.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("v"))
                    value = xml.readElementText();
                else if (xml.isStartElement() && xml.name() == QLatin1String("is"))
                    value = richText(xml);
                else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
            }
            if (type == QLatin1String("s")) {
                bool isIndex = false;
                const int index = value.toInt(&isIndex);
                // With an XML error pending, the index is not judged here; the error is reported
                // after the loop instead.
                if (!xml.hasError() && (!isIndex || index < 0 || index >= shared.size())) {
                    table.error = QStringLiteral("%1: a cell refers to shared string %2, which the workbook lacks")
                                      .arg(part, QuotedForMessage(value));
                    return false;
                }
                value = shared.value(index);
            } else if (type.isEmpty() || type == QLatin1String("n")) {
                value = numberText(value);
            }
            // A cell without a usable reference is placed after the row's last cell.
            const int at = column < 0 ? int(row.size()) : column;
            // cells counts the cells of rows already kept, and at is how far this row would be
            // padded: a cell at XFD in every row stops the sheet after about 64 rows.
            if (cells + at >= MaxCells) {
                table.error = QStringLiteral("%1: the sheet spreads over more cells than a song list needs").arg(part);
                return false;
            }
            while (row.size() <= at)
                row << QString();
            row[at] = value;
        }
    }
    if (xml.hasError()) {
        table.error = xmlError(part, xml);
        return false;
    }
    if (!closeRow())
        return false;
    if (rows.isEmpty()) {
        table.error = QStringLiteral("the sheet is empty");
        return false;
    }
    // The first nonblank row is the header; its row number is dropped with it, so lines and rows
    // stay in step.
    table.header = rows.takeFirst();
    numbers.removeFirst();
    table.rows = rows;
    table.lines = numbers;
    return true;
}

} // namespace

Table readXlsx(const QString &path)
{
    Table table;
    int code = 0;
    // The path is passed in the local file name encoding; a failed open turns the library's error
    // code into its message.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        table.error = path + QStringLiteral(": ") + QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return table;
    }
    Workbook book(archive);
    QString sheetPart;
    QStringList shared;
    QString error;
    QByteArray sheet;
    bool found = false;
    // Shared strings are read before the sheet so that indices resolve while its cells are read;
    // the first failing step ends the chain, and its error gets the path in front.
    if (!firstSheetPart(book, sheetPart, &error) || !sharedStrings(book, shared, &error)
        || !book.read(sheetPart, sheet, found, &error)) {
        table.error = path + QStringLiteral(": ") + error;
        return table;
    }
    // A sheet part that is not in the archive leaves nothing to read.
    if (!found) {
        table.error = path + QStringLiteral(": no worksheet in the workbook");
        return table;
    }
    if (!sheetRows(sheet, sheetPart, shared, table))
        table.error = path + QStringLiteral(": ") + table.error;
    return table;
}

} // namespace SongTransfer
