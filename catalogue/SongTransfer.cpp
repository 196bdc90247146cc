// SPDX-License-Identifier: MIT
#include "catalogue/SongTransfer.h"

#include "catalogue/ArtistOps.h"
#include "catalogue/SongOps.h"
#include "store/FieldLimits.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"
#include "store/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace SongTransfer {

namespace {

// The song dialog's limits.
constexpr int MaxTitle = FieldLimits::SongTitle;
constexpr int MaxArtist = FieldLimits::ArtistName;
constexpr int MaxLink = FieldLimits::SongLink;

// The export header and column order; an import requires the first four by name and reads link
// only when the header names it, so a file without a link column imports with empty links.
const QStringList Columns = {QStringLiteral("code"), QStringLiteral("title"), QStringLiteral("artist"),
                             QStringLiteral("duration"), QStringLiteral("link")};

// ---- checks ---------------------------------------------------------------

// "m:ss" or "mm:ss" with seconds below 60, as "mm:ss"; empty when it is not one.
QString durationOf(const QString &text)
{
    // One or two digits of minutes and exactly two of seconds, after outer blanks are dropped:
    // "3:05" becomes "03:05", while "3:5", "123:00" and "2:75" all give empty.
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
    // Only a number in [0, 1) can be a time of day; text that is no number, a negative value or a
    // whole day or more gives empty.
    bool ok = false;
    const double day = text.toDouble(&ok);
    if (!ok || day < 0 || day >= 1)
        return {};
    // Rounding instead of truncating absorbs the sheet's binary error: 190/1440 of a day times
    // 86400 may come out a hair under 11400 and must still count as 11400 seconds.
    const int seconds = int(std::lround(day * 86400));
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    // Traced: 11400 seconds give h 3, m 10, s 0, read back as "03:10"; with hours and leftover
    // seconds, such as 3 h 10 min 5 s, no mm:ss reading fits and the result is empty.
    if (h > 0 && s == 0)
        return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    // A value under an hour already is minutes and seconds: 190 seconds give "03:10".
    if (h == 0)
        return QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return {};
}

// A CSV file of songs is far smaller than this.
constexpr qint64 MaxCsvBytes = 16 * 1024 * 1024;

// The formula guard is applied first, then quoting when the value holds a comma, quote, CR, LF or
// semicolon; the semicolon counts because the reader also accepts it as a separator. Inner quotes
// are doubled, so a"b is written as "a""b".
QString csvField(const QString &text)
{
    const QString value = toSpreadsheetCell(text);
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char(';')))
        return value;
    return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

Table readFile(const QString &path)
{
    // The ending is compared without regard to case, so "Songs.XLSX" is read as a workbook.
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return readXlsx(path);
    QFile file(path);
    Table table;
    if (!file.open(QIODevice::ReadOnly)) {
        table.error = path + QStringLiteral(": ") + file.errorString();
        return table;
    }
    // The size is checked before anything is read, and the read itself is capped one byte past the
    // limit.
    if (file.size() > MaxCsvBytes) {
        table.error = path + QStringLiteral(": the file is larger than a song list can be (%1 MiB)").arg(MaxCsvBytes >> 20);
        return table;
    }
    return readCsv(file.read(MaxCsvBytes + 1));
}

int Plan::count(Outcome outcome) const
{
    // A plain scan of all rows; apply uses it for the refused and already-there counts.
    return int(std::count_if(rows.cbegin(), rows.cend(), [outcome](const Row &r) { return r.outcome == outcome; }));
}

Plan plan(TDBMaint &db, const Table &table)
{
    Plan result;
    // An unreadable file becomes a plan error with no rows at all.
    if (!table.error.isEmpty()) {
        result.error = table.error;
        return result;
    }
    // Where each column stands.
    QHash<QString, int> at;
    // Header names are trimmed and lower-cased, so " Title " finds the title column; a name given
    // twice keeps its last position.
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
        // The left join reserves every code in use, even one whose song has no artist row; stored
        // titles are trimmed for the key, stored artist names are only upper-cased.
        Statement st(db, QStringLiteral("select Songs.id, Songs.title, Artists.name from Songs left join Artists on "
                                        "Artists.id = Songs.artist_id"));
        while (st.step() == Statement::Row) {
            codes.insert(int(st.columnInt(0)));
            songs.insert(st.columnText(2).toUpper() + QLatin1Char('\n') + st.columnText(1).trimmed().toUpper());
        }
        // Artist names match without regard to case through the upper-cased key.
        Statement names(db, QStringLiteral("select id, name from Artists"));
        while (names.step() == Statement::Row)
            artists.insert(names.columnText(1).toUpper(), int(names.columnInt(0)));
    }

    for (int i = 0; i < table.rows.size(); ++i) {
        const QStringList &cells = table.rows.at(i);
        // A column missing from the header, or a cell past the row's end, gives empty text; the
        // apostrophe guarding a formula-like cell is taken off after trimming.
        auto cell = [&](const QString &name) {
            return at.contains(name) ? fromSpreadsheetCell(cells.value(at.value(name)).trimmed()) : QString();
        };
        Row row;
        row.line = table.lines.value(i, i + 2);
        row.code = cell(QStringLiteral("code"));
        // A name is one line: a line break in a cell becomes a blank.
        static const QRegularExpression breaks(QStringLiteral("[\r\n]+"));
        row.title = SongOps::capitalizeTitle(cell(QStringLiteral("title")).replace(breaks, QStringLiteral(" ")));
        row.artist = cell(QStringLiteral("artist")).replace(breaks, QStringLiteral(" "));
        row.link = cell(QStringLiteral("link"));
        const QString duration = cell(QStringLiteral("duration"));
        // Text with a colon that fails mm:ss stays refused; only colon-free text, such as 0.131944
        // from a sheet, is tried as a fraction of a day.
        row.duration = durationOf(duration);
        if (row.duration.isEmpty() && !duration.contains(QLatin1Char(':')))
            row.duration = durationFromDayFraction(duration);

        bool isNumber = false;
        // toInt accepts only a whole number, so "12a" or an empty code fails the code check below.
        const int code = row.code.toInt(&isNumber);
        // A NUL would cut the text short on its way to the database or a device.
        const bool nul = std::any_of(cells.cbegin(), cells.cend(), [](const QString &c) { return c.contains(QChar()); });
        // The checks run in this order and only the first failure becomes the reason.
        if (nul)
            row.reason = QStringLiteral("a cell holds a NUL character");
        else if (!isNumber || code < 1 || code > MaxSongCode)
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
        // Only a song that would be new needs a free code: a row repeating a known artist and
        // title is already there even when its code is taken.
        if (row.reason.isEmpty() && !songs.contains(songKey) && codes.contains(code))
            row.reason = QStringLiteral("code in use");
        if (!row.reason.isEmpty()) {
            row.outcome = Refused;
        } else if (songs.contains(songKey)) {
            row.outcome = AlreadyThere;
        } else {
            // Each accepted row joins the sets, so later rows see it: a second row with the same
            // artist and title is already there, one reusing its code is refused as code in use,
            // and a later row by the same new artist plans as NewSong; -1 marks an artist this
            // import creates.
            row.outcome = artists.contains(row.artist.toUpper()) ? NewSong : NewSongNewArtist;
            artists.insert(row.artist.toUpper(), -1);
            songs.insert(songKey);
            codes.insert(code);
        }
        result.rows << row;
    }
    return result;
}

Applied apply(TDBMaint &db, const Plan &plan, bool skipRefused)
{
    Applied applied;
    // A plan with a whole-file error imports nothing and passes that error on.
    if (!plan.ok()) {
        applied.outcome = ::Result::Failed;
        applied.error = plan.error;
        return applied;
    }
    // Both counts come from the plan before writing; skipped grows further below when the
    // catalogue refuses a planned song.
    applied.refused = plan.count(Refused);
    applied.skipped = plan.count(AlreadyThere);
    // By default a single refused row stops the import before the transaction starts.
    if (applied.refused > 0 && !skipRefused) {
        applied.outcome = ::Result::Refused;
        applied.error = QStringLiteral("%1 row(s) refused; nothing was imported").arg(applied.refused);
        return applied;
    }
    // Every write runs inside one transaction; the first result that is not ok ends the loop and
    // is returned from it.
    const ::Result written = inTransaction(db, [&]() -> ::Result {
        for (const Row &row : plan.rows) {
            if (row.outcome != NewSong && row.outcome != NewSongNewArtist)
                continue;
            // The artist is looked up at write time, so an artist added by an earlier row of this
            // loop is found instead of being added twice.
            int artistId = ArtistOps::idByName(db, row.artist);
            if (artistId < 0) {
                if (const ::Result r = ArtistOps::add(db, row.artist, &artistId); !r.ok())
                    return r;
                ++applied.newArtists;
            }
            SongInput song;
            song.code = row.code.toInt();
            song.title = row.title;
            song.artistId = artistId;
            song.link = row.link;
            song.duration = row.duration;
            const ::Result added = SongOps::addSong(db, song);
            // Only a Failed result aborts; any other refusal from addSong counts the row as
            // skipped and the loop goes on.
            if (added.outcome == ::Result::Failed)
                return added;
            if (added.ok())
                ++applied.added;
            else
                ++applied.skipped;
        }
        return ::Result::done();
    });
    if (!written.ok()) {
        // Nothing was imported: the counts of what was written go with it.
        applied.added = applied.newArtists = 0;
        applied.outcome = written.outcome;
        applied.error = written.error;
    }
    return applied;
}

bool exportCsv(TDBMaint &db, QByteArray &out, QString *error)
{
    // The header follows the select's column order, with CR LF after every line.
    QString text = Columns.join(QLatin1Char(',')) + QLatin1String("\r\n");
    // substr(..., -5) keeps the last five characters, turning a stored "00:03:10" into "03:10"; id
    // > 0 leaves out the break song, and ifnull writes an empty cell for a missing artist or link.
    Statement st(db, QStringLiteral("select Songs.id, Songs.title, ifnull(Artists.name, ''), substr(Songs.duration,-5), "
                                    "ifnull(Songs.Link, '') from Songs left join Artists on Artists.id = Songs.artist_id "
                                    "where Songs.id>0 order by Songs.id"));
    // The last step is kept so that a loop ending on an error can be told apart from reaching the
    // end of the rows.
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
    // out is assigned only on success, as UTF-8 without a byte order mark.
    out = text.toUtf8();
    return true;
}

QString outcomeText(const Row &row)
{
    // Refused leaves the switch so that its reason is appended, e.g. "refused: title missing".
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
