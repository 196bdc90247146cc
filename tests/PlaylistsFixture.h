// SPDX-License-Identifier: MIT
// Two bands with their base configurations, a small repertoire and two
// playlists, written with SQL (bands and repertoires are built elsewhere).
#pragma once

#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QStringList>
#include <QtTest>

namespace PlaylistsFixture {

// Band 0 "Band": songs 7 Seven 3:30, 8 Eight 4:45, 9 Nine (inactive), 10 Apple,
// 11 Zulu (no duration), 12 Hidden (no settings in the base configuration).
// Playlist 0 "Gala" 2026-03-14 20:30 at "Club": Seven, break, Eight, Hidden
// (selected). Playlist 1 "Wedding" 2026-01-10 18:00 at "Hall": Eight, Nine.
// Band 1 "Other" has only its base rows and a playlist "Gala" of its own at
// the same time as playlist 0. Title 3 "Unused" belongs to no playlist.
inline const QStringList Rows = {
    "insert into bands values (0, 'Band'), (1, 'Other')",
    "insert into artists (id, name) values (1, 'Alpha')",
    "insert into songs values (7, 'Seven', 1, 'http://seven.example', '', '00:03:30')",
    "insert into songs values (8, 'Eight', 1, '', '', '00:04:45')",
    "insert into songs values (9, 'Nine', 1, '', '', '00:02:00')",
    "insert into songs values (10, 'Apple', 1, '', '', '00:05:00')",
    "insert into songs values (11, 'Zulu', 1, '', '', '')",
    "insert into songs values (12, 'Hidden', 1, '', '', '00:10:00')",
    "insert into members values (1, 'John', 'Smith', 'Johnny')",
    "insert into memberof values (0, 1)",
    "insert into songgroups values (1, 'Rock')",
    "insert into songgroupsof values (0, 1)",
    // Base rows of both bands.
    "insert into repcfg values (0, 0, 'Base config', 0), (1, 1, 'Base config 1', 0), (2, 0, 'Acoustic', 1)",
    "insert into profiles values (0, 0, 'Base profile', 0), (1, 1, 'Base profile', 0)",
    "insert into repertoire values (0, 0, -1, -1), (1, 0, -1, -1)",
    "insert into songcfg values (0, 0, -1, 0, -1, -1, ''), (1, 0, -1, 0, -1, -1, ''), (2, 0, -1, 0, -1, -1, '')",
    // Band 0's repertoire and its settings in the base configuration.
    "insert into repertoire values (0, 7, 1, 1), (0, 8, 1, 1), (0, 9, -1, 0), (0, 10, -1, 1), (0, 11, -1, 1), "
    "(0, 12, -1, 1)",
    "insert into songcfg values (0, 7, 1, 120, 0, 3, 'intro'), (0, 8, -1, 96, 1, -1, ''), "
    "(0, 9, -1, 0, -1, -1, ''), (0, 10, -1, 0, -1, -1, ''), (0, 11, -1, 0, -1, -1, '')",
    "insert into songcfg values (2, 7, -1, 100, 2, 9, 'unplugged')",
    // Titles and playlists.
    "insert into programname values (1, 'Gala'), (2, 'Wedding'), (3, 'Unused')",
    "insert into programme values (0, 0, 1, '2026-03-14 20:30:00', 'Club', 1, 0)",
    "insert into programme values (1, 0, 2, '2026-01-10 18:00:00', 'Hall', 0, 0)",
    "insert into programme values (2, 1, 1, '2026-03-14 20:30:00', 'Elsewhere', 1, 0)",
    "insert into lists values (7, 0, 0, '1.'), (0, 0, 1, ''), (8, 0, 2, '2.'), (12, 0, 3, '3.')",
    "insert into lists values (8, 1, 0, '1.'), (9, 1, 1, '2.')",
    "insert into lists values (0, 2, 0, '')",
};

inline bool fill(TDBMaint &db, const QStringList &extra = {})
{
    for (const QString &sql : Rows + extra) {
        if (const Result r = db.ExecSql(sql); !r.ok()) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(r.error));
            return false;
        }
    }
    return true;
}

// The rows of a query joined as "a|b|c;" per row.
inline QString rows(TDBMaint &db, const QString &sql)
{
    Statement q(db, sql);
    QString out;
    Statement::Step step;
    while ((step = q.step()) == Statement::Row) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i)
            cells << q.columnValue(i).toString();
        out += cells.join(QLatin1Char('|')) + QLatin1Char(';');
    }
    return step == Statement::Error ? QStringLiteral("error") : out;
}

// A playlist's stored entries: "song/number/disp;" in list order.
inline QString entries(TDBMaint &db, int programmeId)
{
    return rows(db, QStringLiteral("select song_id, number, disp_number from lists where prog_id=%1 order by number")
                        .arg(programmeId));
}

// Everything a playlist save may touch.
inline QString playlistTables(TDBMaint &db)
{
    return rows(db, QStringLiteral("select * from programme order by id")) + QLatin1Char('#')
           + rows(db, QStringLiteral("select * from lists order by prog_id, number")) + QLatin1Char('#')
           + rows(db, QStringLiteral("select * from programname order by id"));
}

} // namespace PlaylistsFixture
