// SPDX-License-Identifier: MIT
#include "stage/StageQueries.h"

#include "catalogue/DeviceOps.h"
#include "catalogue/MemberOps.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

namespace StageQueries {

namespace {

// A switch as stored: 0/1, or the text of an older writer.
bool isOn(const Statement &st, int column)
{
    const QString text = st.columnText(column).trimmed();
    return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
           || text == QLatin1String("-1");
}

// The seven switches from `first` on, in the table's order.
Fields fieldsAt(const Statement &st, int first)
{
    Fields f;
    f.code = isOn(st, first);
    f.singer = isOn(st, first + 2);
    f.tempo = isOn(st, first + 3);
    f.measure = isOn(st, first + 4);
    f.key = isOn(st, first + 5);
    f.info = isOn(st, first + 6);
    return f;
}

const char *const Switches = "d.song_id, d.song_title, d.singer_name, d.tempo, d.measure, d.keyof, d.info";

// Fixed texts: the notation picks one of two key tables, never user input.
QString entriesSql(Lyrics::Notation notation)
{
    return QStringLiteral(
               "SELECT l.disp_number, l.song_id, s.title, s.duration, mb.nname, sc.tempo, me.value, k.\"key\", "
               "sc.key_id, sc.info, (s.lyrics IS NOT NULL AND s.lyrics <> '') "
               "FROM Lists l "
               "LEFT JOIN Songs s ON s.id = l.song_id "
               "LEFT JOIN Songcfg sc ON sc.repcfg_id = ? AND sc.song_id = l.song_id "
               "LEFT JOIN Members mb ON mb.id = sc.singer_id "
               "LEFT JOIN Measure me ON me.id = sc.measure_id "
               "LEFT JOIN %1 k ON k.id = sc.key_id "
               "WHERE l.prog_id = ? ORDER BY l.number")
        .arg(notation == Lyrics::Notation::German ? QLatin1String("KeysGer") : QLatin1String("KeysEn"));
}

} // namespace

Device deviceByAddress(TDBMaint &db, const QString &hexDigits)
{
    Device device;
    if (hexDigits.size() != 12)
        return device;
    // Few rows, and the stored addresses may be written with any separators.
    Statement st(db, QStringLiteral("SELECT ds.net_id, d.id, d.member_id, d.name, %1 FROM Dev_Settings ds "
                                    "JOIN Devices d ON d.id = ds.device_id ORDER BY ds.connectivity, d.id")
                         .arg(QLatin1String(Switches)));
    while (st.step() == Statement::Row) {
        if (DeviceOps::hexDigits(st.columnText(0)) != hexDigits)
            continue;
        device.found = true;
        device.id = int(st.columnInt(1));
        device.memberId = int(st.columnInt(2));
        device.name = st.columnText(3);
        device.fields = fieldsAt(st, 4);
        break;
    }
    return device;
}

Fields memberFields(TDBMaint &db, int memberId)
{
    Fields all;
    Statement st(db, QStringLiteral("SELECT %1 FROM Devices d WHERE d.member_id=?").arg(QLatin1String(Switches)));
    st.bindAll({memberId});
    while (st.step() == Statement::Row) {
        const Fields f = fieldsAt(st, 0);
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
    return memberId >= 0
           && db.RecordCount(QStringLiteral("select member_id from memberof where band_id=? and member_id=?"),
                             {bandId, memberId}).value
                  > 0;
}

QString memberName(TDBMaint &db, int memberId)
{
    const ResultOf<MemberOps::MemberNames> names = MemberOps::names(db, memberId);
    return names.ok() ? (names.value.sname + QLatin1Char(' ') + names.value.fname).trimmed() : QString();
}

bool entries(TDBMaint &db, int programmeId, int repcfgId, Lyrics::Notation notation, QList<Entry> &out, QString *error)
{
    out.clear();
    Statement st(db, entriesSql(notation));
    st.bindAll({repcfgId, programmeId});
    Statement::Step step;
    while ((step = st.step()) == Statement::Row) {
        Entry e;
        e.position = int(out.size());
        e.number = st.columnText(0);
        e.songId = int(st.columnInt(1));
        e.title = st.columnText(2);
        e.duration = st.columnText(3);
        e.singer = st.columnText(4);
        e.tempo = int(st.columnInt(5));
        e.measure = st.columnText(6);
        e.key = st.columnText(7);
        e.keyId = st.isNull(8) ? -1 : int(st.columnInt(8));
        e.info = st.columnText(9);
        e.hasLyrics = st.columnInt(10) != 0;
        out.append(e);
    }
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
    return st.step() == Statement::Row ? int(st.columnInt(0)) : -1;
}

QString lyrics(TDBMaint &db, int songId)
{
    return db.FirstRowText(QStringLiteral("select lyrics from songs where id=?"), {songId}).value;
}

} // namespace StageQueries
