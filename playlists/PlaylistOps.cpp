// SPDX-License-Identifier: MIT
#include "playlists/PlaylistOps.h"

#include "store/Transaction.h"

#include "catalogue/OpsSupport.h"

#include "playlists/PlaylistRows.h"
#include "playlists/SetLength.h"

#include "store/DateFormat.h"
#include "store/Statement.h"

namespace {

// A song entry's caption: title, a blank, the code in parentheses.
const char *const SongCaption = "ifnull(Songs.title,'') || ' (' || Songs.id || ')' as title";

QString withCaption(const char *before, const char *after)
{
    // The song caption expression goes between the caller's two SQL pieces, so each song query
    // reads it under the alias title.
    return QLatin1String(before) + QLatin1String(SongCaption) + QLatin1String(after);
}

TDBList songList(TDBMaint &db, const QString &sql, const QVariantList &binds)
{
    // The rows are read with the DURATION, ID and TITLE columns, and only the list value of the
    // result is handed back.
    return db.SelectDetailList(QString(), sql, QStringLiteral("DURATION"), QStringLiteral("ID"),
                               QStringLiteral("TITLE"), binds).value;
}

// A whole number written in decimal digits only, leading zeros dropped ("0" when nothing is left).
bool readNumber(QString text, int &value)
{
    // Leading zeros are dropped: "007" becomes "7", while "" and "00" become "0" and read as 0.
    while (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    if (text.isEmpty())
        text = QStringLiteral("0");
    for (QChar c : std::as_const(text)) {
        // Any sign, blank or other non-digit makes the text unreadable.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    // toInt also fails for a number too large for int, and that is reported as unreadable.
    value = text.toInt(&ok);
    return ok;
}

// Splits "m:s" at the first colon; without one, the whole text is the seconds.
void splitDuration(const QString &text, QString &minutes, QString &seconds)
{
    // "3:45" splits into "3" and "45". "1:2:3" gives "1" and "2:3", whose seconds do not read.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Without a colon the minutes are empty, which readNumber reads as 0. So "45" counts as 45
    // seconds.
    minutes = colon < 0 ? QString() : text.left(colon);
    seconds = text.mid(colon + 1);
}

PlaylistOps::RunningTime finish(qint64 minutes, qint64 seconds, const QStringList &unreadable)
{
    // Seconds count only in whole minutes, and the remainder is dropped. 125 minutes and 130
    // seconds make 127 minutes, which gives 2 hours and 7 minutes.
    const qint64 total = minutes + seconds / 60;
    PlaylistOps::RunningTime r;
    r.hours = int(total / 60);
    r.minutes = int(total % 60);
    r.unreadable = unreadable;
    return r;
}

// The refusal of a second playlist of the band at the same minute, inside the save's transaction.
Result checkTime(TDBMaint &db, BandId bandId, const QDateTime &when, int excludeId)
{
    // excludeId is -1 for a new playlist and the edited playlist's own id otherwise.
    const ResultOf<int> same = PlaylistOps::sameTimeCount(db, bandId, when, excludeId);
    if (!same.ok())
        return same;
    return same.value > 0 ? Result::refused() : Result::done();
}

} // namespace

namespace PlaylistOps {

// "title (date) location", the date in the format bound first.
const char *const CaptionSql =
    "ProgramName.name || ' (' || formatdate(Programme.Locdate, ?) || ') ' || ifnull(Programme.Location, '')";
// The band's (bound second) playlists that have entries, read through the
// indexes on band and playlist: the cost does not grow with other bands' playlists.
const char *const PlaylistsSql =
    " FROM ProgramName INNER JOIN Programme ON ProgramName.id = Programme.progname_id where Programme.band_id=? "
    "and exists (select 1 from Lists where Lists.prog_id = Programme.id)";

TDBList list(TDBMaint &db, BandId bandId, const QString &dateFormat)
{
    // The newest playlists (by Locdate) come first. The binds follow the SQL: the date format for
    // formatdate, then the band.
    return db.SelectList(QString(),
                         QStringLiteral("SELECT Programme.id as id, %1 as name%2 order by Programme.Locdate desc")
                             .arg(QLatin1String(CaptionSql), QLatin1String(PlaylistsSql)),
                         QStringLiteral("ID"), QStringLiteral("NAME"), {dateFormat, bandId}).value;
}

QString caption(TDBMaint &db, BandId bandId, int programmeId, const QString &dateFormat)
{
    // The extra condition follows PlaylistsSql's exists clause. A playlist of another band, or one
    // without entries, yields no row.
    return db.FirstRowText(QStringLiteral("SELECT %1%2 and Programme.id=?")
                               .arg(QLatin1String(CaptionSql), QLatin1String(PlaylistsSql)),
                           {dateFormat, bandId.value(), programmeId}).value;
}

Result removeUnusedTitles(TDBMaint &db)
{
    // Titles that no playlist uses any more are deleted.
    return db.ExecSql(QStringLiteral("delete from programName where id not in (select progName_id from programme)"));
}

const GridColumns &gridColumns()
{
    static const GridColumns columns{
        {"disp_number_", "Lists.disp_number", "colNumber", "Number"},
        {"title", "Songs.title", "colTitle", "Title"},
        {"id", "Songs.id", "colCode", "Code", true},
        {"singer_name", "Members.nname", "colSinger", "Singer", true},
        {"key", "Keys.\"key\"", "colKey", "Key"},
        {"info", "Songcfg.info", "colInfo", "Info"},
        {"duration", "substr(Songs.duration,-5)", "coldur", "Duration", true},
        {"Active", "Repertoire.active", "colStatus", "", true},
        {"number_", "Lists.number", nullptr, nullptr},
        {"Link", "Songs.Link", nullptr, nullptr},
        {"member_id", "Members.id", nullptr, nullptr},
        {"tempo", "Songcfg.tempo", nullptr, nullptr},
        {"measure", "Measure.value", nullptr, nullptr},
        {"groupname", "SongGroups.name", nullptr, nullptr},
    };
    // The list is built once, on the first call, and shared by every caller.
    return columns;
}

QString datasetSql(const GridColumns &columns)
{
    // Each list row needs a Songcfg row for the bound configuration and a Repertoire row for the
    // band, or it is not returned. The placeholders are the band, the playlist and the
    // configuration, in the order datasetParams gives them.
    return QStringLiteral("SELECT ") + Grid::selectList(columns) + QStringLiteral(
        " FROM Lists "
        "INNER JOIN Programme ON Lists.prog_id = Programme.id "
        "INNER JOIN Repcfg ON Repcfg.band_id = Programme.band_id "
        "INNER JOIN Songcfg ON Songcfg.repcfg_id = Repcfg.id AND Songcfg.song_id = Lists.song_id "
        "LEFT JOIN Members ON Members.id = Songcfg.singer_id "
        "LEFT JOIN Measure ON Measure.id = Songcfg.measure_id "
        "LEFT JOIN Keys ON Keys.id = Songcfg.key_id "
        "INNER JOIN Songs ON Songs.id = Songcfg.song_id "
        "INNER JOIN Repertoire ON Repertoire.song_id = Songs.id AND Repertoire.band_id = Repcfg.band_id "
        "LEFT JOIN SongGroups ON SongGroups.id = Repertoire.group_id "
        "WHERE Repertoire.band_id=? AND Lists.prog_id=? AND Repcfg.id=? "
        "ORDER BY Lists.number");
}

QVariantList datasetParams(BandId bandId, int programmeId, const QString &repcfgId)
{
    // The configuration id is bound as a number, and text that does not convert gives 0.
    return {bandId.value(), programmeId, repcfgId.toInt()};
}

int songCount(TDBMaint &db, int programmeId)
{
    // Only rows with song_id above 0 are counted, so breaks are left out.
    return db.RecordCount(QStringLiteral("select song_id from lists where prog_id=? and song_id>0"), {programmeId})
        .value;
}

Result select(TDBMaint &db, BandId bandId, int programmeId)
{
    // Most changes of the page keep the selection: no write (and no wait for the disk) then.
    const int wrong = db.RecordCount(QStringLiteral("select id from programme where band_id=? and "
                                                    "((id=? and ifnull(selected,0)<>1) or (id<>? and "
                                                    "ifnull(selected,0)<>0))"),
                                     {bandId.value(), programmeId, programmeId}).value;
    if (wrong == 0)
        return Result::done();
    // Clearing the band comes first; the other order would unselect the chosen playlist again.
    return OpsSupport::runAll(db, {
        {QStringLiteral("update programme set selected=0 where band_id=?"), {bandId.value()}},
        {QStringLiteral("update programme set selected=1 where id=?"), {programmeId}},
    });
}

QString RunningTime::plain() const
{
    // No padding: 1 hour 5 minutes gives "1:5".
    return QStringLiteral("%1:%2").arg(hours).arg(minutes);
}

QString RunningTime::padded() const
{
    // Minutes padded to two digits: 1 hour 5 minutes gives "1:05".
    return QStringLiteral("%1:%2").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
}

RunningTime sumDurations(const QStringList &durations)
{
    qint64 minutes = 0;
    qint64 seconds = 0;
    QStringList unreadable;
    for (const QString &d : durations) {
        QString m, s;
        splitDuration(d, m, s);
        int mv = 0, sv = 0;
        // The minutes count even when the seconds that follow do not convert.
        if (!readNumber(m, mv)) {
            // An unreadable entry is listed as it was given, so the caller can show it.
            unreadable << d;
            continue;
        }
        minutes += mv;
        if (!readNumber(s, sv)) {
            unreadable << d;
            continue;
        }
        // Seconds are summed in full and turned into minutes only once, in finish.
        seconds += sv;
    }
    return finish(minutes, seconds, unreadable);
}

RunningTime sumStoredDurations(const QStringList &stored)
{
    qint64 minutes = 0;
    qint64 seconds = 0;
    QStringList unreadable;
    for (const QString &d : stored) {
        // An empty duration is skipped without being listed as unreadable.
        if (d.isEmpty())
            continue;
        QString m, s;
        // The text is read from its fourth character for five: "00:03:45" gives "03:45", and the
        // first three characters are not read.
        splitDuration(d.mid(3, 5), m, s);
        int mv = 0, sv = 0;
        // Both parts must read, or neither is added. Unlike sumDurations, no minutes count on
        // their own here.
        if (!readNumber(m, mv) || !readNumber(s, sv)) {
            unreadable << d;
            continue;
        }
        minutes += mv;
        seconds += sv;
    }
    return finish(minutes, seconds, unreadable);
}

TDBList repertoireForNew(TDBMaint &db, BandId bandId)
{
    // Only the band's active songs are returned, and songs.id>0 keeps breaks out.
    return songList(db,
                    withCaption("SELECT Songs.id, ",
                                ", Songs.duration FROM Songs INNER JOIN Repertoire ON Songs.id = Repertoire.song_id "
                                "where Repertoire.band_id=? and Repertoire.active=1 and songs.id>0 order by title "
                                "collate LOCALE"),
                    {bandId.value()});
}

TDBList repertoireForEdit(TDBMaint &db, BandId bandId, int programmeId)
{
    // The second bind, the playlist, removes the songs that playlist already holds.
    return songList(db,
                    withCaption("SELECT Songs.id, ",
                                ", Songs.duration FROM Songs INNER JOIN Repertoire ON Songs.id = Repertoire.song_id "
                                "WHERE Repertoire.band_id=? and songs.id>0 and Repertoire.active=1 and Songs.id not in "
                                "(SELECT Lists.song_id FROM Lists WHERE Lists.song_id>0 AND Lists.prog_id=?) "
                                "order by title collate LOCALE"),
                    {bandId.value(), programmeId});
}

TDBList entries(TDBMaint &db, BandId bandId, int programmeId)
{
    // The rows come back in list order, with the display number and the title joined into the
    // caption.
    TDBList list = db.SelectJoinedList(
        QString(),
        withCaption("Select Lists.disp_number, Songs.id, ",
                    " , Songs.duration FROM (Songs INNER JOIN Lists ON Songs.id = Lists.song_id) INNER JOIN "
                    "Programme ON Lists.prog_id = Programme.id WHERE Programme.band_id=? AND Programme.id=? "
                    "order by lists.number"),
        QStringLiteral("DURATION"), QStringLiteral("TITLE"), QStringLiteral("ID"),
        {QStringLiteral("DISP_NUMBER"), QStringLiteral("TITLE")}, {bandId.value(), programmeId}).value;
    for (TDBObjlist &e : list) {
        // For a break, the caption is cut at the first '(', so the code in parentheses goes and
        // the blank before it stays.
        if (e.id.toInt() == 0) {
            const qsizetype paren = e.caption.indexOf(QLatin1Char('('));
            if (paren >= 0)
                e.caption.truncate(paren);
        }
    }
    return list;
}

ImportLists importFrom(TDBMaint &db, BandId bandId, int programmeId)
{
    ImportLists out;
    // This repertoire has no active filter: every band song outside the source playlist is
    // returned.
    out.repertoire = songList(
        db,
        withCaption("SELECT Songs.id, ",
                    ", Songs.duration FROM Songs INNER JOIN Repertoire ON Songs.id = Repertoire.song_id WHERE "
                    "Repertoire.band_id=? and Songs.id not in (SELECT Lists.song_id FROM Lists WHERE "
                    "Lists.prog_id=?) and songs.id>0 order by title collate LOCALE"),
        {bandId.value(), programmeId});
    // Only active repertoire songs of the source playlist become entries. An inactive one is in
    // neither list, because the repertoire query excludes all of that playlist's songs.
    out.entries = songList(
        db,
        withCaption("SELECT Songs.id, ",
                    " , Songs.duration FROM (Lists INNER JOIN Repertoire ON Lists.song_id = Repertoire.song_id) "
                    "INNER JOIN Songs ON Repertoire.song_id = Songs.id WHERE Repertoire.band_id=? AND "
                    "Repertoire.active=1 AND Lists.prog_id=? order by lists.number"),
        {bandId.value(), programmeId});
    // Entries are numbered from 1 in list order: the third entry becomes "3. Title (code)".
    for (int k = 0; k < out.entries.size(); ++k)
        out.entries[k].caption = QString::number(k + 1) + QStringLiteral(". ") + out.entries[k].caption;
    return out;
}

Header header(TDBMaint &db, int programmeId)
{
    Header h;
    // The LEFT JOIN still finds a playlist whose title row is missing. It then gets titleId -1 and
    // a title taken from a null column.
    Statement st(db, QStringLiteral("SELECT ProgramName.id, ProgramName.name, Programme.Locdate, Programme.location "
                                    "FROM Programme LEFT JOIN ProgramName ON ProgramName.id = Programme.progname_id "
                                    "WHERE Programme.id=?"));
    st.bindAll({programmeId});
    // No row leaves found false and every field at its default.
    if (st.step() != Statement::Row)
        return h;
    h.found = true;
    h.titleId = st.isNull(0) ? -1 : int(st.columnInt(0));
    h.title = st.columnText(1);
    h.when = DateFormat::parseStored(st.columnText(2));
    h.location = st.columnText(3);
    return h;
}

TDBList titles(TDBMaint &db, bool byName)
{
    // Only the byName branch has an ORDER BY, so the other returns rows in whatever order the
    // engine gives.
    return db.SelectList(QString(),
                         byName ? QStringLiteral("select id, name from programname order by name collate LOCALE")
                                : QStringLiteral("select id, name from programname"),
                         QStringLiteral("ID"), QStringLiteral("Name")).value;
}

Result addTitle(TDBMaint &db, const QString &name, int *newId)
{
    int id = -1;
    // The name check, the choice of id and the insert share one transaction, so the id chosen is
    // the one inserted.
    const Result r = inTransaction(db, [&] {
        const Result check =
            OpsSupport::unused(db, QStringLiteral("select * from programname where name=?"), {name});
        if (!check.ok())
            return check;
        // "select max(id) from programname" plus one: 1 for an empty table.
        const ResultOf<int> next = OpsSupport::nextId(db, "programname", 1);
        if (!next.ok())
            return Result(next);
        id = next.value;
        return db.ExecSql(QStringLiteral("insert into programName (id, name) values(?,?)"), {id, name});
    });
    // newId is written only after the whole transaction succeeded.
    if (r.ok() && newId)
        *newId = id;
    return r;
}

Result renameTitle(TDBMaint &db, int id, const QString &name)
{
    // A single update, with no check of the new name.
    return db.ExecSql(QStringLiteral("update programname set name=? where id=?"), {name, id});
}

Result deleteTitle(TDBMaint &db, int id)
{
    return inTransaction(db, [&] {
        // A failed look-up counts as "in use": nothing is deleted then.
        if (db.RecordCount(QStringLiteral("SELECT ProgramName.id FROM Programme INNER JOIN ProgramName ON "
                                          "Programme.progname_id = ProgramName.id WHERE ProgramName.id=?"),
                           {id}).value
            != 0)
            return Result::refused();
        // The programme rows go before the title they point to.
        return OpsSupport::execAll(db, {
            {QStringLiteral("delete from programme where progname_id=?"), {id}},
            {QStringLiteral("delete from programName where id=?"), {id}},
        });
    });
}

QString storedWhen(const QDateTime &when)
{
    const QTime t = when.time();
    // Seconds and milliseconds are dropped, so any time within the same minute stores the same
    // text.
    return DateFormat::toStored(QDateTime(when.date(), QTime(t.hour(), t.minute())));
}

QStringList displayNumbers(const QList<int> &songIds)
{
    QStringList out;
    int k = 0;
    for (int id : songIds)
        out << (id > 0 ? QString::number(++k) + QLatin1Char('.') : QStringLiteral(""));
    return out;
}

ResultOf<int> sameTimeCount(TDBMaint &db, BandId bandId, const QDateTime &when, int excludeId)
{
    // The first 16 characters of the stored text are compared with the first 16 of
    // storedWhen(when). Any playlist of the band other than excludeId with the same prefix counts.
    return db.RecordCount(QStringLiteral("SELECT id FROM Programme where band_id=? and id<>? and "
                                         "substr(Locdate,1,16)=?"),
                          {bandId.value(), excludeId, storedWhen(when).left(16)});
}

Result create(TDBMaint &db, BandId bandId, const PlaylistInput &input, int *newId)
{
    int id = -1;
    const Result r = inTransaction(db, [&] {
        // The time is checked inside the same transaction as the insert, so the check and the
        // write see the same rows.
        if (const Result free = checkTime(db, bandId, input.when, -1); !free.ok())
            return free;
        // "select max(id)+1 from programme": 0 for an empty table.
        const ResultOf<int> next = OpsSupport::nextId(db, "programme", 0);
        if (!next.ok())
            return Result(next);
        id = next.value;
        if (const Result inserted =
                db.ExecSql(QStringLiteral("insert into programme (id,band_id,progname_id,Locdate,location, selected, "
                                          "itempos) Values(?,?,?,?,?,0,0)"),
                           {id, bandId.value(), input.titleId, storedWhen(input.when),
                            input.location.isNull() ? QStringLiteral("") : input.location});
            !inserted.ok())
            return inserted;
        // The entries go in only after the programme row they belong to exists.
        if (const Result entries = PlaylistRows::insertEntries(db, id, input.songIds); !entries.ok())
            return entries;
        // The target is written last, and its result is the transaction's result.
        return SetLength::write(db, id, input.targetMinutes);
    });
    if (r.ok() && newId)
        *newId = id;
    return r;
}

Result edit(TDBMaint &db, BandId bandId, int programmeId, const PlaylistInput &input)
{
    return inTransaction(db, [&] {
        // The playlist's own row is excluded, so keeping its time is not refused.
        if (const Result free = checkTime(db, bandId, input.when, programmeId); !free.ok())
            return free;
        // Only what differs from the stored rows is written.
        PlaylistRows::Stored stored;
        // The stored rows are read again inside the transaction, so the write compares with the
        // current rows and not with the draft's earlier copy.
        if (const Result read = PlaylistRows::read(db, programmeId, stored); !read.ok())
            return read;
        return PlaylistRows::write(db, programmeId, stored, input);
    });
}

Result remove(TDBMaint &db, int programmeId)
{
    return inTransaction(db, [&] {
        // The steps run in order: set length, entries, the programme, then titles left unused.
        // Each runs only while the previous one succeeded, and the first failure is returned.
        Result r = SetLength::forget(db, programmeId);
        if (r.ok())
            r = db.ExecSql(QStringLiteral("delete from lists where prog_id=?"), {programmeId});
        if (r.ok())
            r = db.ExecSql(QStringLiteral("delete from programme where id=?"), {programmeId});
        if (r.ok())
            r = removeUnusedTitles(db);
        return r;
    });
}

} // namespace PlaylistOps
