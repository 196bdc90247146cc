// SPDX-License-Identifier: MIT
#include "catalogue/SongTransfer.h"

#include "catalogue/ArtistOps.h"
#include "catalogue/SongOps.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>
#include <csv.h>
#include <zip.h>

namespace SongTransfer {

namespace {

// The song dialog's limits.
constexpr int MaxTitle = 35;
constexpr int MaxArtist = 35;
constexpr int MaxLink = 350;

const QStringList Columns = {QStringLiteral("code"), QStringLiteral("title"), QStringLiteral("artist"),
                             QStringLiteral("duration"), QStringLiteral("link")};

// ---- CSV ------------------------------------------------------------------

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
};

void onField(void *data, size_t size, void *sink)
{
    auto *s = static_cast<CsvSink *>(sink);
    const QString field = QString::fromUtf8(static_cast<const char *>(data), qsizetype(size));
    s->record << field;
    s->nextLine += int(field.count(QLatin1Char('\n')));
}

void onRecord(int, void *sink)
{
    auto *s = static_cast<CsvSink *>(sink);
    // A line with nothing on it is no row.
    if (!(s->record.size() == 1 && s->record.first().isEmpty()) && !s->record.isEmpty()) {
        s->records << s->record;
        s->lines << s->line;
    }
    s->record.clear();
    ++s->nextLine;
    s->line = s->nextLine;
}

// ---- xlsx -----------------------------------------------------------------

QByteArray zipEntry(zip_t *archive, const char *name, bool *found)
{
    *found = false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, name, 0, &st) != 0)
        return {};
    zip_file_t *file = zip_fopen(archive, name, 0);
    if (!file)
        return {};
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_fread(file, bytes.data(), st.size);
    zip_fclose(file);
    if (n != zip_int64_t(st.size))
        return {};
    *found = true;
    return bytes;
}

// "BC12" → column 54 (from 0); -1 when it is no cell reference.
int columnOf(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference.at(i).isLetter(); ++i)
        column = column * 26 + (reference.at(i).toUpper().unicode() - 'A' + 1);
    return i == 0 ? -1 : column - 1;
}

// The text of a <si> or <is> element: its <t>, or all the <t> of its runs.
QString richText(QXmlStreamReader &xml)
{
    const QStringView end = xml.name();
    const QString endName = end.toString();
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
    if (ok && std::floor(d) == d && std::abs(d) < 1e15)
        return QString::number(qlonglong(d));
    return value;
}

// ---- checks ---------------------------------------------------------------

// "m:ss" or "mm:ss" with seconds below 60, as "mm:ss"; empty when it is not one.
QString durationOf(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch() || m.captured(2).toInt() >= 60)
        return {};
    return QStringLiteral("%1:%2").arg(m.captured(1).toInt(), 2, 10, QLatin1Char('0')).arg(m.captured(2));
}

// A sheet stores a typed "03:10" as a fraction of a day (3 h 10 min): read it
// back as the minutes and seconds the user meant.
QString durationFromDayFraction(const QString &text)
{
    bool ok = false;
    const double day = text.toDouble(&ok);
    if (!ok || day < 0 || day >= 1)
        return {};
    const int seconds = int(std::lround(day * 86400));
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0 && s == 0)
        return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    if (h == 0)
        return QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return {};
}

QString csvField(const QString &value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char(';')))
        return value;
    return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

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

Table readXlsx(const QString &path)
{
    Table table;
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        table.error = path + QStringLiteral(": ") + QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return table;
    }
    bool found = false;
    // The first sheet: the workbook names it, its relations give its part.
    QString sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
    {
        QString firstId;
        QXmlStreamReader xml(zipEntry(archive, "xl/workbook.xml", &found));
        while (found && !xml.atEnd() && firstId.isEmpty()) {
            if (xml.readNextStartElement() && xml.name() == QLatin1String("sheet")) {
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == QLatin1String("id"))
                        firstId = a.value().toString();
            }
        }
        QXmlStreamReader rels(zipEntry(archive, "xl/_rels/workbook.xml.rels", &found));
        while (found && !firstId.isEmpty() && !rels.atEnd()) {
            if (rels.readNextStartElement() && rels.name() == QLatin1String("Relationship")
                && rels.attributes().value(QLatin1String("Id")) == firstId) {
                const QString target = rels.attributes().value(QLatin1String("Target")).toString();
                sheetPart = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            }
        }
    }
    QStringList shared;
    {
        QXmlStreamReader xml(zipEntry(archive, "xl/sharedStrings.xml", &found));
        while (found && !xml.atEnd()) {
            if (xml.readNextStartElement() && xml.name() == QLatin1String("si"))
                shared << richText(xml);
        }
    }
    const QByteArray sheetBytes = zipEntry(archive, sheetPart.toUtf8().constData(), &found);
    zip_close(archive);
    if (!found) {
        table.error = path + QStringLiteral(": no worksheet in the workbook");
        return table;
    }

    QList<QStringList> rows;
    QList<int> numbers;
    QXmlStreamReader xml(sheetBytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            rows << QStringList();
            numbers << xml.attributes().value(QLatin1String("r")).toInt();
        } else if (xml.name() == QLatin1String("c") && !rows.isEmpty()) {
            const int column = columnOf(xml.attributes().value(QLatin1String("r")));
            const QString type = xml.attributes().value(QLatin1String("t")).toString();
            QString value;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("v"))
                    value = xml.readElementText();
                else if (xml.isStartElement() && xml.name() == QLatin1String("is"))
                    value = richText(xml);
                else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
            }
            if (type == QLatin1String("s"))
                value = shared.value(value.toInt());
            else if (type.isEmpty() || type == QLatin1String("n"))
                value = numberText(value);
            QStringList &row = rows.last();
            const int at = column < 0 ? int(row.size()) : column;
            while (row.size() <= at)
                row << QString();
            row[at] = value;
        }
    }
    if (xml.hasError()) {
        table.error = path + QStringLiteral(": ") + xml.errorString();
        return table;
    }
    while (!rows.isEmpty() && rows.first().join(QString()).trimmed().isEmpty()) {
        rows.removeFirst();
        numbers.removeFirst();
    }
    if (rows.isEmpty()) {
        table.error = QStringLiteral("the sheet is empty");
        return table;
    }
    table.header = rows.takeFirst();
    numbers.removeFirst();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).join(QString()).trimmed().isEmpty())
            continue;
        table.rows << rows.at(i);
        table.lines << numbers.at(i);
    }
    return table;
}

Table readFile(const QString &path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return readXlsx(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Table table;
        table.error = path + QStringLiteral(": ") + file.errorString();
        return table;
    }
    return readCsv(file.readAll());
}

int Plan::count(Outcome outcome) const
{
    return int(std::count_if(rows.cbegin(), rows.cend(), [outcome](const Row &r) { return r.outcome == outcome; }));
}

Plan plan(TDBMaint &db, const Table &table)
{
    Plan result;
    if (!table.error.isEmpty()) {
        result.error = table.error;
        return result;
    }
    // Where each column stands.
    QHash<QString, int> at;
    for (int i = 0; i < table.header.size(); ++i)
        at.insert(table.header.at(i).trimmed().toLower(), i);
    for (const QString &needed : {Columns[0], Columns[1], Columns[2], Columns[3]}) {
        if (!at.contains(needed)) {
            result.error = QStringLiteral("the column \"%1\" is missing from the header row").arg(needed);
            return result;
        }
    }

    // The catalogue as it stands, then each planned row on top of it.
    QSet<int> codes;
    QHash<QString, int> artists; // upper-cased name → id (-1 for one this import adds)
    QSet<QString> songs;         // upper-cased artist + "\n" + title
    {
        Statement st(db, QStringLiteral("select Songs.id, Songs.title, Artists.name from Songs left join Artists on "
                                        "Artists.id = Songs.artist_id"));
        while (st.step() == Statement::Row) {
            codes.insert(int(st.columnInt(0)));
            songs.insert(st.columnText(2).toUpper() + QLatin1Char('\n') + st.columnText(1).trimmed().toUpper());
        }
        Statement names(db, QStringLiteral("select id, name from Artists"));
        while (names.step() == Statement::Row)
            artists.insert(names.columnText(1).toUpper(), int(names.columnInt(0)));
    }

    for (int i = 0; i < table.rows.size(); ++i) {
        const QStringList &cells = table.rows.at(i);
        auto cell = [&](const QString &name) { return at.contains(name) ? cells.value(at.value(name)).trimmed() : QString(); };
        Row row;
        row.line = table.lines.value(i, i + 2);
        row.code = cell(QStringLiteral("code"));
        // A name is one line: a line break in a cell becomes a blank.
        static const QRegularExpression breaks(QStringLiteral("[\r\n]+"));
        row.title = SongOps::capitalizeTitle(cell(QStringLiteral("title")).replace(breaks, QStringLiteral(" ")));
        row.artist = cell(QStringLiteral("artist")).replace(breaks, QStringLiteral(" "));
        row.link = cell(QStringLiteral("link"));
        const QString duration = cell(QStringLiteral("duration"));
        row.duration = durationOf(duration);
        if (row.duration.isEmpty() && !duration.contains(QLatin1Char(':')))
            row.duration = durationFromDayFraction(duration);

        bool isNumber = false;
        const int code = row.code.toInt(&isNumber);
        if (!isNumber || code < 1 || code > 999)
            row.reason = QStringLiteral("code out of 1-999");
        else if (row.title.isEmpty())
            row.reason = QStringLiteral("title missing");
        else if (row.title.size() > MaxTitle)
            row.reason = QStringLiteral("title longer than %1 characters").arg(MaxTitle);
        else if (row.artist.isEmpty())
            row.reason = QStringLiteral("artist missing");
        else if (row.artist.size() > MaxArtist)
            row.reason = QStringLiteral("artist longer than %1 characters").arg(MaxArtist);
        else if (row.duration.isEmpty())
            row.reason = QStringLiteral("duration not mm:ss");
        else if (row.link.size() > MaxLink)
            row.reason = QStringLiteral("link longer than %1 characters").arg(MaxLink);

        // A song the catalogue already has is skipped, whatever its code; a new
        // song needs a free code.
        const QString songKey = row.artist.toUpper() + QLatin1Char('\n') + row.title.toUpper();
        if (row.reason.isEmpty() && !songs.contains(songKey) && codes.contains(code))
            row.reason = QStringLiteral("code in use");
        if (!row.reason.isEmpty()) {
            row.outcome = Refused;
        } else if (songs.contains(songKey)) {
            row.outcome = AlreadyThere;
        } else {
            row.outcome = artists.contains(row.artist.toUpper()) ? NewSong : NewSongNewArtist;
            artists.insert(row.artist.toUpper(), -1);
            songs.insert(songKey);
            codes.insert(code);
        }
        result.rows << row;
    }
    return result;
}

Result apply(TDBMaint &db, const Plan &plan, bool skipRefused)
{
    Result result;
    if (!plan.ok()) {
        result.error = plan.error;
        return result;
    }
    result.refused = plan.count(Refused);
    result.skipped = plan.count(AlreadyThere);
    if (result.refused > 0 && !skipRefused) {
        result.error = QStringLiteral("%1 row(s) refused; nothing was imported").arg(result.refused);
        return result;
    }
    TDBTransaction tx(db);
    if (!tx.isOpen()) {
        result.error = db.LastError;
        return result;
    }
    for (const Row &row : plan.rows) {
        if (row.outcome != NewSong && row.outcome != NewSongNewArtist)
            continue;
        int artistId = ArtistOps::idByName(db, row.artist);
        if (artistId < 0) {
            if (!ArtistOps::add(db, row.artist, &artistId).ok()) {
                result = Result{0, 0, result.skipped, result.refused, db.LastError};
                return result;
            }
            ++result.newArtists;
        }
        SongInput song;
        song.code = row.code.toInt();
        song.title = row.title;
        song.artistId = artistId;
        song.link = row.link;
        song.duration = row.duration;
        const CatalogueResult added = SongOps::addSong(db, song);
        if (added.outcome == CatalogueResult::Failed) {
            result = Result{0, 0, result.skipped, result.refused, added.error};
            return result;
        }
        if (added.ok())
            ++result.added;
        else
            ++result.skipped;
    }
    if (!tx.commit()) {
        result = Result{0, 0, result.skipped, result.refused, db.LastError};
        return result;
    }
    return result;
}

bool exportCsv(TDBMaint &db, QByteArray &out, QString *error)
{
    QString text = Columns.join(QLatin1Char(',')) + QLatin1String("\r\n");
    Statement st(db, QStringLiteral("select Songs.id, Songs.title, ifnull(Artists.name, ''), substr(Songs.duration,-5), "
                                    "ifnull(Songs.Link, '') from Songs left join Artists on Artists.id = Songs.artist_id "
                                    "where Songs.id>0 order by Songs.id"));
    Statement::Step step;
    while ((step = st.step()) == Statement::Row) {
        QStringList fields;
        for (int c = 0; c < 5; ++c)
            fields << csvField(st.columnText(c));
        text += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    if (step == Statement::Error) {
        if (error)
            *error = st.error();
        return false;
    }
    out = text.toUtf8();
    return true;
}

QString outcomeText(const Row &row)
{
    switch (row.outcome) {
    case NewSong:
        return QStringLiteral("new song");
    case NewSongNewArtist:
        return QStringLiteral("new song, new artist");
    case AlreadyThere:
        return QStringLiteral("already there (skipped)");
    case Refused:
        break;
    }
    return QStringLiteral("refused: ") + row.reason;
}

} // namespace SongTransfer
