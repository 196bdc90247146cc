// SPDX-License-Identifier: MIT
#include "stage/StageQueries.h"

#include "catalogue/DeviceOps.h"
#include "catalogue/MemberOps.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <algorithm>
#include <sqlite3.h>

namespace StageQueries {

namespace {

// A switch as stored: 0/1, or the text of an older writer.
bool isOn(const Statement &st, int column)
{
    // Whitespace around the stored text is ignored before comparing, so " 1 " counts as on. "true"
    // matches in any case and "-1" is also on. Anything else, including an empty or NULL value, is
    // off.
    const QString text = st.columnText(column).trimmed();
    return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
           || text == QLatin1String("-1");
}

// The device's switches, read by the names `Switches` gives them.
Fields fieldsOf(const Statement &st)
{
    // Each switch is found by its column name in whatever statement is passed, so this works for
    // any query that splices in Switches. The title is never read here and keeps its default of
    // true.
    const auto on = [&st](const char *name) { return isOn(st, st.columnIndex(QLatin1String(name))); };
    Fields f;
    f.code = on("song_id");
    f.singer = on("singer_name");
    f.tempo = on("tempo");
    f.measure = on("measure");
    f.key = on("keyof");
    f.info = on("info");
    return f;
}

// The aliases give every switch a plain column name, which is what fieldsOf looks up. The text is
// spliced into both the device lookup and memberFields, and it expects the Devices table under the
// alias d.
const char *const Switches = "d.song_id AS song_id, d.song_title AS song_title, d.singer_name AS singer_name, "
                             "d.tempo AS tempo, d.measure AS measure, d.keyof AS keyof, d.info AS info";

// Fixed texts: the notation picks one of two key tables, never user input.
// The songs and their settings are read once each (materialised), so a long
// value in a song that fills a playlist is not read again for every entry.
QString entriesSql(Lyrics::Notation notation)
{
    // The limit on e is applied before any join, so at most ?2 rows of Lists are ever joined. The
    // final ORDER BY repeats the order because the joins do not keep it. Rows are ordered by the
    // stored number, while the shown one is disp_number cut to 32 characters.
    return QStringLiteral(
               "WITH e AS MATERIALIZED (SELECT number, substr(disp_number, 1, 32) AS num, song_id FROM Lists "
               "  WHERE prog_id = ?1 ORDER BY number LIMIT ?2), "
               "s AS MATERIALIZED (SELECT id, substr(title, 1, ?3) AS title, substr(duration, 1, 16) AS duration "
               "  FROM Songs WHERE id IN (SELECT song_id FROM e)), "
               "c AS MATERIALIZED (SELECT song_id, singer_id, tempo, measure_id, key_id, substr(info, 1, ?3) AS info "
               "  FROM Songcfg WHERE repcfg_id = ?4 AND song_id IN (SELECT song_id FROM e)) "
               "SELECT e.num AS number, e.song_id AS song_id, s.title AS title, s.duration AS duration, "
               "substr(mb.nname, 1, ?3) AS singer, c.tempo AS tempo, substr(me.value, 1, 16) AS measure, "
               "substr(k.\"key\", 1, 16) AS \"key\", c.key_id AS key_id, c.info AS info "
               "FROM e "
               "LEFT JOIN s ON s.id = e.song_id "
               "LEFT JOIN c ON c.song_id = e.song_id "
               "LEFT JOIN Members mb ON mb.id = c.singer_id "
               "LEFT JOIN Measure me ON me.id = c.measure_id "
               "LEFT JOIN %1 k ON k.id = c.key_id "
               "ORDER BY e.number")
        .arg(notation == Lyrics::Notation::German ? QLatin1String("KeysGer") : QLatin1String("KeysEn"));
}

// The bytes before a UTF-8 sequence that `bytes` cuts short.
qsizetype wholeCharacters(const QByteArray &bytes)
{
    // Walks back at most four bytes to the last lead byte and checks whether its sequence fits.
    // Example: a buffer ending in 0xE2 0x82 finds the lead at size − 2 with length 3; size − 2 + 3
    // > size, so both bytes are dropped.
    qsizetype start = bytes.size();
    for (int back = 0; back < 4 && start > 0; ++back) {
        const auto b = static_cast<unsigned char>(bytes[start - 1]);
        --start;
        if ((b & 0xC0) != 0x80) {
            // The sequence length comes from the lead byte: below 0x80 one byte, 0xF0 and up four,
            // 0xE0 and up three, otherwise two.
            const int length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            return start + length <= bytes.size() ? bytes.size() : start;
        }
    }
    // An empty buffer gives 0. Four continuation bytes with no lead byte within reach leave the
    // buffer as it is.
    return bytes.size();
}

} // namespace

Device deviceByAddress(TDBMaint &db, const QString &hexDigits)
{
    Device device;
    // Anything but exactly twelve characters gives a Device with found false, without touching the
    // database.
    if (hexDigits.size() != 12)
        return device;
    // Few rows, and the stored addresses may be written with any separators.
    Statement st(db, QStringLiteral("SELECT ds.net_id AS net_id, d.id AS id, d.member_id AS member_id, d.name AS name, %1 "
                                    "FROM Dev_Settings ds "
                                    "JOIN Devices d ON d.id = ds.device_id ORDER BY ds.connectivity, d.id")
                         .arg(QLatin1String(Switches)));
    while (st.step() == Statement::Row) {
        // Each stored net_id is normalised by DeviceOps::hexDigits before comparing, so matching
        // happens here row by row. The first match in connectivity order, then id order, wins.
        if (DeviceOps::hexDigits(st.columnText(st.columnIndex(QStringLiteral("net_id")))) != hexDigits)
            continue;
        device.found = true;
        device.id = int(st.columnInt(st.columnIndex(QStringLiteral("id"))));
        device.memberId = int(st.columnInt(st.columnIndex(QStringLiteral("member_id"))));
        device.name = st.columnText(st.columnIndex(QStringLiteral("name")));
        device.fields = fieldsOf(st);
        break;
    }
    return device;
}

Fields memberFields(TDBMaint &db, int memberId)
{
    // Starts from the defaults, so a member with no devices gets only the title. Each device's
    // switches are ORed in, so a field shown on any one device is shown.
    Fields all;
    Statement st(db, QStringLiteral("SELECT %1 FROM Devices d WHERE d.member_id=?").arg(QLatin1String(Switches)));
    st.bindAll({memberId});
    while (st.step() == Statement::Row) {
        const Fields f = fieldsOf(st);
        all.code |= f.code;
        all.singer |= f.singer;
        all.tempo |= f.tempo;
        all.measure |= f.measure;
        all.key |= f.key;
        all.info |= f.info;
    }
    return all;
}

bool isMemberOf(TDBMaint &db, int memberId, int bandId)
{
    // A negative id, such as the -1 for nobody chosen, answers false without running a query.
    return memberId >= 0
           && db.RecordCount(QStringLiteral("select member_id from memberof where band_id=? and member_id=?"),
                             {bandId, memberId}).value
                  > 0;
}

QString memberName(TDBMaint &db, int memberId)
{
    const ResultOf<MemberOps::MemberNames> names = MemberOps::names(db, memberId);
    // trimmed drops the joining space when one name is empty, so "Doe" and "" give "Doe". A failed
    // lookup gives an empty string, which callers read as no member.
    return names.ok() ? (names.value.sname + QLatin1Char(' ') + names.value.fname).trimmed() : QString();
}

void limitValues(TDBMaint &db)
{
    // This must run on the connection before the other reads here for an oversized stored value to
    // fail rather than be loaded.
    sqlite3_limit(Statement::handleOf(db), SQLITE_LIMIT_LENGTH, MaxValueBytes);
}

bool entries(TDBMaint &db, int programmeId, int repcfgId, Lyrics::Notation notation, QList<Entry> &out, bool *more,
             QString *error)
{
    out.clear();
    if (more)
        *more = false;
    Statement st(db, entriesSql(notation));
    // The limit is one more than MaxEntries so that a row beyond it can be seen. With MaxEntries
    // 3, up to 4 rows return and the fourth sets more. ?3 caps title, singer and info alike.
    st.bindAll({programmeId, MaxEntries + 1, MaxFieldChars, repcfgId});
    // Each value by the name the query gives it: a column added there is read where it is named.
    const auto column = [&st](const char *name) {
        const int at = st.columnIndex(QLatin1String(name));
        // A name missing from the query's column list gives a negative index, which is caught only
        // in debug builds.
        Q_ASSERT(at >= 0);
        return at;
    };
    const int number = column("number"), songId = column("song_id"), title = column("title"),
              duration = column("duration"), singer = column("singer"), tempo = column("tempo"),
              measure = column("measure"), key = column("key"), keyId = column("key_id"), info = column("info");
    Statement::Step step;
    while ((step = st.step()) == Statement::Row) {
        if (out.size() == MaxEntries) {
            if (more)
                *more = true;
            // Leaving the loop here keeps step at Row, so the extra row is not taken for an error
            // below.
            break;
        }
        Entry e;
        // position counts the rows kept, from 0, independent of the stored list number.
        e.position = int(out.size());
        e.number = st.columnText(number);
        e.songId = int(st.columnInt(songId));
        e.title = st.columnText(title);
        e.duration = st.columnText(duration);
        e.singer = st.columnText(singer);
        e.tempo = int(st.columnInt(tempo));
        e.measure = st.columnText(measure);
        e.key = st.columnText(key);
        // A song without settings in this configuration leaves the joined columns NULL. key_id
        // maps to -1 to mark that case, while tempo reads as 0 and the texts as empty.
        e.keyId = st.isNull(keyId) ? -1 : int(st.columnInt(keyId));
        e.info = st.columnText(info);
        out.append(e);
    }
    // Only an engine error fails. A playlist with no rows, or no such playlist, returns true with
    // out empty.
    if (step == Statement::Error) {
        if (error)
            *error = st.error();
        return false;
    }
    return true;
}

int entryCount(TDBMaint &db, int bandId, int programmeId)
{
    Statement st(db, QStringLiteral("SELECT (SELECT count(*) FROM Lists WHERE prog_id = p.id) FROM Programme p "
                                    "WHERE p.id = ? AND p.band_id = ?"));
    st.bindAll({programmeId, bandId});
    // The Programme row exists only when it belongs to the band, so a wrong band gives no row and
    // -1. A playlist without entries gives 0.
    return st.step() == Statement::Row ? int(st.columnInt(0)) : -1;
}

SongLyrics lyrics(TDBMaint &db, int songId, qsizetype maxBytes)
{
    // Read as a blob: its first bytes only, never the whole value.
    SongLyrics lyrics;
    sqlite3_blob *blob = nullptr;
    // Opened read-only (flag 0) on the Songs row whose rowid is songId.
    if (sqlite3_blob_open(Statement::handleOf(db), "main", "Songs", "lyrics", songId, 0, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        return lyrics; // no such song, or no lyrics (null)
    }
    const int stored = sqlite3_blob_bytes(blob);
    // Only min(stored, maxBytes) bytes are allocated and read. For example, stored 50000 with
    // maxBytes 8192 reads 8192 bytes, and cut is set below.
    QByteArray bytes(int(std::min<qsizetype>(stored, maxBytes)), Qt::Uninitialized);
    // A zero-length buffer skips the read and counts as success, giving empty text.
    const bool read = bytes.isEmpty() || sqlite3_blob_read(blob, bytes.data(), int(bytes.size()), 0) == SQLITE_OK;
    sqlite3_blob_close(blob);
    if (!read)
        return lyrics;
    lyrics.cut = stored > bytes.size();
    // Only a cut buffer is trimmed back to whole characters; an uncut buffer holds the whole
    // stored value.
    if (lyrics.cut)
        bytes.truncate(wholeCharacters(bytes));
    lyrics.text = QString::fromUtf8(bytes);
    return lyrics;
}

} // namespace StageQueries
