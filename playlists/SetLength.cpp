// SPDX-License-Identifier: MIT
#include "playlists/SetLength.h"

#include "base/texts/Texts.h"
#include "store/TDBMaint.h"

#include <cstdlib>

namespace SetLength {

int target(TDBMaint &db, int programmeId)
{
    // The target is found by the playlist's band and the first 16 characters of its Locdate, not
    // by its id; no row gives an empty text and so -1.
    const QString minutes = db.FirstRowText(
        QStringLiteral("select t.minutes from PlaylistTarget t join programme p on p.band_id=t.band_id and "
                       "substr(p.Locdate,1,16)=t.locdate where p.id=?"),
        {programmeId}).value;
    return minutes.isEmpty() ? -1 : minutes.toInt();
}

Result write(TDBMaint &db, int programmeId, int minutes)
{
    // Any old target is removed first; a negative value stops there with forget()'s result, so -1
    // clears.
    if (const Result forgotten = forget(db, programmeId); !forgotten.ok() || minutes < 0)
        return forgotten;
    return db.ExecSql(QStringLiteral("insert into PlaylistTarget (band_id, locdate, minutes) select band_id, "
                                     "substr(Locdate,1,16), ? from programme where id=?"),
                      {minutes, programmeId});
}

Result forget(TDBMaint &db, int programmeId)
{
    return db.ExecSql(QStringLiteral("delete from PlaylistTarget where (band_id, locdate) in (select band_id, "
                                     "substr(Locdate,1,16) from programme where id=?)"),
                      {programmeId});
}

QString clock(int minutes)
{
    // E.g. 95 gives "1:35", the minutes padded to two digits.
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

Comparison compare(int runningMinutes, int targetMinutes, const Texts &texts)
{
    Comparison c;
    // Without a target the text stays empty and over stays false.
    if (targetMinutes < 0)
        return c;
    // E.g. running 95 against target 90: difference 5, over, the "targetOver" text filled with
    // 1:30 and 0:05.
    const int difference = runningMinutes - targetMinutes;
    c.over = difference > 0;
    const char *key = difference > 0 ? "targetOver" : (difference < 0 ? "targetUnder" : "targetMet");
    c.text = texts.Text(key).arg(clock(targetMinutes), clock(std::abs(difference)));
    return c;
}

} // namespace SetLength
