// SPDX-License-Identifier: MIT
#include "playlists/PlaylistRows.h"

#include "playlists/SetLength.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <memory>

namespace {

// Matches only an integer value: the text "5" or null does not equal 5, so such a stored value
// counts as changed and is rewritten.
bool isInteger(const QVariant &v, qint64 value)
{
    return v.typeId() == QMetaType::LongLong && v.toLongLong() == value;
}

bool isText(const QVariant &v, const QString &value)
{
    return v.typeId() == QMetaType::QString && v.toString() == value;
}

// A location never set is saved as an empty text, so it compares equal with the empty text stored
// for it.
QString locationOf(const PlaylistOps::PlaylistInput &input)
{
    return input.location.isNull() ? QStringLiteral("") : input.location;
}

bool sameEntry(const PlaylistRows::Entry &e, int songId, const QString &dispNumber)
{
    return isInteger(e.songId, songId) && isText(e.dispNumber, dispNumber);
}

// Runs one statement with its values; the engine's message when it fails.
Result run(Statement &st, const QVariantList &values)
{
    // A statement that failed to prepare is reported with its own error and never run.
    if (!st.isValid())
        return Result::failed(st.error());
    st.bindAll(values);
    return st.exec() ? Result::done() : Result::failed(st.error());
}

// Prepared on first use: a save that needs no such write prepares nothing.
class Lazy
{
public:
    Lazy(TDBMaint &db, const char *sql) : m_db(db), m_sql(sql) {}
    Result run(const QVariantList &values)
    {
        if (!m_st)
            m_st = std::make_unique<Statement>(m_db, QLatin1String(m_sql));
        return ::run(*m_st, values);
    }

private:
    TDBMaint &m_db;
    const char *m_sql;
    std::unique_ptr<Statement> m_st;
};

// The entries: the first stored row at each position is kept or rewritten,
// positions without one get a new row, every other stored row goes.
Result writeEntries(TDBMaint &db, int programmeId, const QList<PlaylistRows::Entry> &stored,
                    const QList<int> &songIds)
{
    const QStringList numbers = PlaylistOps::displayNumbers(songIds);
    // Stored rows come sorted by number, then rowid, so the lowest rowid claims each position; a
    // non-integer number, one outside 0 to count−1, or a second row at a taken position is
    // surplus. E.g. numbers 0, 1, 1, 5 for three songs keep two rows, drop two and insert one at
    // 2.
    QList<const PlaylistRows::Entry *> at(songIds.size(), nullptr);
    QList<qint64> surplus;
    for (const PlaylistRows::Entry &e : stored) {
        const qint64 n = e.number.toLongLong();
        if (e.number.typeId() == QMetaType::LongLong && n >= 0 && n < songIds.size() && !at.at(n))
            at[n] = &e;
        else
            surplus << e.rowid;
    }
    Lazy update(db, "update lists set song_id=?, disp_number=? where rowid=?");
    // Values follow the table's column order: song, playlist, position, display number.
    Lazy insert(db, "insert into Lists Values(?,?,?,?)");
    Lazy remove(db, "delete from lists where rowid=?");
    for (int i = 0; i < songIds.size(); ++i) {
        Result r = Result::done();
        if (!at.at(i))
            r = insert.run({songIds.at(i), programmeId, i, numbers.at(i)});
        else if (!sameEntry(*at.at(i), songIds.at(i), numbers.at(i)))
            r = update.run({songIds.at(i), numbers.at(i), at.at(i)->rowid});
        if (!r.ok())
            return r;
    }
    // Surplus rows go last, after every position holds its entry.
    for (qint64 rowid : std::as_const(surplus)) {
        if (const Result r = remove.run({rowid}); !r.ok())
            return r;
    }
    return Result::done();
}

} // namespace

namespace PlaylistRows {

Result read(TDBMaint &db, int programmeId, Stored &stored)
{
    // Cleared first so nothing of an earlier read survives a failure or a missing playlist.
    stored = Stored();
    Statement header(db, QStringLiteral("select progname_id, Locdate, location from programme where id=?"));
    header.bindAll({programmeId});
    switch (header.step()) {
    case Statement::Row:
        stored.titleId = header.columnValue(0);
        stored.locdate = header.columnValue(1);
        stored.location = header.columnValue(2);
        break;
    // No programme row: the header stays null, which matches no input, and the entries are still
    // read.
    case Statement::Done:
        break;
    case Statement::Error:
        return Result::failed(header.error());
    }
    Statement entries(db, QStringLiteral("select rowid, number, song_id, disp_number from lists where prog_id=? "
                                         "order by number, rowid"));
    entries.bindAll({programmeId});
    Statement::Step step;
    while ((step = entries.step()) == Statement::Row)
        stored.entries.append({entries.columnInt(0), entries.columnValue(1), entries.columnValue(2),
                               entries.columnValue(3)});
    if (step == Statement::Error)
        return Result::failed(entries.error());
    stored.targetMinutes = SetLength::target(db, programmeId);
    return Result::done();
}

bool headerMatches(const Stored &stored, const PlaylistOps::PlaylistInput &input)
{
    // Compares the stored Locdate with the full text storedWhen() gives, and an unset location as
    // an empty text.
    return isInteger(stored.titleId, input.titleId) && isText(stored.locdate, PlaylistOps::storedWhen(input.when))
           && isText(stored.location, locationOf(input));
}

bool entriesMatch(const Stored &stored, const QList<int> &songIds)
{
    if (stored.entries.size() != songIds.size())
        return false;
    const QStringList numbers = PlaylistOps::displayNumbers(songIds);
    for (int i = 0; i < songIds.size(); ++i) {
        const Entry &e = stored.entries.at(i);
        // Each position must also carry its own number, so stored numbers 0, 2, 3 fail at index 1
        // even with the right songs.
        if (!isInteger(e.number, i) || !sameEntry(e, songIds.at(i), numbers.at(i)))
            return false;
    }
    return true;
}

bool matches(const Stored &stored, const PlaylistOps::PlaylistInput &input)
{
    return headerMatches(stored, input) && stored.targetMinutes == input.targetMinutes
           && entriesMatch(stored, input.songIds);
}

Result write(TDBMaint &db, int programmeId, const Stored &stored, const PlaylistOps::PlaylistInput &input)
{
    const QString when = PlaylistOps::storedWhen(input.when);
    // A target is kept by the playlist's date and time: it leaves the old one before the playlist does.
    const bool moved = stored.locdate.toString().left(16) != when.left(16);
    const bool retarget = stored.targetMinutes != input.targetMinutes || (moved && stored.targetMinutes >= 0);
    // The old target is forgotten while the programme row still holds the old date, since forget()
    // finds it through that row; after the header update it would look at the new date.
    if (retarget && moved && stored.targetMinutes >= 0) {
        if (const Result forgotten = SetLength::forget(db, programmeId); !forgotten.ok())
            return forgotten;
    }
    if (!headerMatches(stored, input)) {
        Statement update(db, QStringLiteral("update programme set progname_id=?, Locdate=?, location=? where id=?"));
        if (const Result r = run(update, {input.titleId, when, locationOf(input), programmeId}); !r.ok())
            return r;
    }
    if (!entriesMatch(stored, input.songIds)) {
        if (const Result r = writeEntries(db, programmeId, stored.entries, input.songIds); !r.ok())
            return r;
    }
    // Runs after the header update, so the target is stored under the new date; -1 clears it. E.g.
    // target 90 unchanged but the time moved: forgotten above, written again here.
    if (retarget)
        return SetLength::write(db, programmeId, input.targetMinutes);
    return Result::done();
}

Result insertEntries(TDBMaint &db, int programmeId, const QList<int> &songIds)
{
    // With nothing stored, every position is inserted and nothing is deleted.
    return writeEntries(db, programmeId, {}, songIds);
}

} // namespace PlaylistRows
