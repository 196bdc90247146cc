// SPDX-License-Identifier: MIT
// Song files as CSV: the reader, and the cells a spreadsheet must not take for formulas.
#include "catalogue/SongTransfer.h"

#include <csv.h>

namespace SongTransfer {

namespace {

// The delimiter the header row uses: the one of comma and semicolon that
// occurs more often outside quotes.
char delimiterOf(const QByteArray &bytes)
{
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (char c : bytes) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

struct CsvSink
{
    QStringList record;
    QList<QStringList> records;
    QList<int> lines;
    int line = 1;      // the line the current record started on
    int nextLine = 1;  // lines consumed so far
    bool tooMany = false;
};

void onField(void *data, size_t size, void *sink)
{
    auto *s = static_cast<CsvSink *>(sink);
    const QString field = QString::fromUtf8(static_cast<const char *>(data), qsizetype(size));
    s->nextLine += int(field.count(QLatin1Char('\n')));
    if (!s->tooMany)
        s->record << field;
}

void onRecord(int, void *sink)
{
    auto *s = static_cast<CsvSink *>(sink);
    // A line with nothing on it is no row; rows past what a catalogue holds are not kept.
    if (!(s->record.size() == 1 && s->record.first().isEmpty()) && !s->record.isEmpty()) {
        if (s->records.size() > MaxSongRows) {
            s->tooMany = true;
        } else {
            s->records << s->record;
            s->lines << s->line;
        }
    }
    s->record.clear();
    ++s->nextLine;
    s->line = s->nextLine;
}

// What a spreadsheet reads as the start of a formula.
bool startsFormula(QStringView value)
{
    qsizetype i = 0;
    while (i < value.size() && value.at(i) == QLatin1Char('\''))
        ++i;
    if (i == value.size())
        return false;
    const char16_t c = value.at(i).unicode();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

} // namespace

QString toSpreadsheetCell(const QString &value)
{
    // Apostrophes already in front get one more, so the import takes off only ours.
    return startsFormula(value) ? QLatin1Char('\'') + value : value;
}

QString fromSpreadsheetCell(const QString &cell)
{
    return cell.startsWith(QLatin1Char('\'')) && startsFormula(cell) ? cell.mid(1) : cell;
}

Table readCsv(const QByteArray &input)
{
    Table table;
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        table.error = QStringLiteral("cannot read CSV");
        return table;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(delimiterOf(bytes)));
    CsvSink sink;
    const size_t used = csv_parse(&parser, bytes.constData(), size_t(bytes.size()), onField, onRecord, &sink);
    const bool complete = used == size_t(bytes.size()) && csv_fini(&parser, onField, onRecord, &sink) == 0;
    if (!complete)
        table.error = QStringLiteral("not a valid CSV file (%1), near line %2")
                          .arg(QString::fromUtf8(csv_strerror(csv_error(&parser))))
                          .arg(sink.nextLine);
    csv_free(&parser);
    if (!table.error.isEmpty())
        return table;
    if (sink.tooMany) {
        table.error = QStringLiteral("the file has more than %1 rows under its header, more songs than a catalogue "
                                     "holds")
                          .arg(MaxSongRows);
        return table;
    }
    if (sink.records.isEmpty()) {
        table.error = QStringLiteral("the file is empty");
        return table;
    }
    table.header = sink.records.takeFirst();
    sink.lines.removeFirst();
    table.rows = sink.records;
    table.lines = sink.lines;
    return table;
}

} // namespace SongTransfer
