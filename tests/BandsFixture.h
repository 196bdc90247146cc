// SPDX-License-Identifier: MIT
// Two bands sharing a member, a song group and a playlist title; a member and a
// device in each band alone; a person in no band. Included by the bands tests.
#pragma once

#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QStringList>

namespace BandsFixture {

// Members (id, fname, sname, nname): 0 Ádám Kovács in both bands, 1 Béla Nagy in
// Alpha only, 2 Cecil Szabó in Beta only, 4 Dóra Tóth in none. Each has one
// device (1 AAA, 2 BBB, 3 CCC, 4 DDD) with an address ending in its id.
// Member 0 sings song 7 in both bands' base configurations, member 1 in Alpha live.
inline const QStringList Statements = {
    "insert into bands values (0, 'Alpha'), (1, 'Beta')",
    "insert into artists (id, name) values (1, 'Artist')",
    "insert into songs values (7, 'Seven', 1, '', '', '00:03:00')",
    "insert into members values (0, 'Ádám', 'Kovács', 'Ádi'), (1, 'Béla', 'Nagy', 'Bé'), "
    "(2, 'Cecil', 'Szabó', 'Ci'), (4, 'Dóra', 'Tóth', 'Dó')",
    "insert into memberof values (0, 0), (1, 0), (0, 1), (1, 2)",
    "insert into devices values (1, 0, 'AAA', 1, 0, 1, 0, 1, 0, 1, 'shared', null), "
    "(2, 1, 'BBB', 1, 1, 1, 1, 1, 1, 1, 'alpha', null), (3, 2, 'CCC', 1, 1, 1, 1, 1, 1, 1, 'beta', null), "
    "(4, 4, 'DDD', 1, 1, 1, 1, 1, 1, 1, 'nobody', null)",
    "insert into dev_settings values (1, 1, '00:00:00:00:00:01', '/a', 0), (2, 2, '00:00:00:00:00:02', '/b', 0), "
    "(3, 3, '00:00:00:00:00:03', '', 0), (4, 4, '00:00:00:00:00:04', '', 0)",
    "insert into repertoire values (0, 0, -1, -1), (0, 7, 1, 1), (1, 0, -1, -1), (1, 7, 2, 1)",
    "insert into repcfg values (0, 0, 'Alpha base', 0), (1, 1, 'Beta base', 0), (2, 0, 'Alpha live', 1)",
    "insert into songcfg values (0, 7, 0, 120, 0, 1, 'a'), (1, 7, 0, 100, 0, 1, 'b'), (2, 7, 1, 90, 0, 1, 'c')",
    "insert into songgroups values (1, 'Shared'), (2, 'Beta own'), (3, 'Alpha own')",
    "insert into songgroupsof values (0, 1), (1, 1), (1, 2), (0, 3)",
    "insert into programname values (1, 'Alpha gig'), (2, 'Beta gig'), (3, 'Shared gig')",
    "insert into programme values (1, 0, 1, '2024-01-01 20:00:00', 'Here', 1, 0), "
    "(2, 1, 2, '2024-01-02 20:00:00', 'There', 1, 0), (3, 0, 3, '2024-01-03 20:00:00', 'Both', 0, 0), "
    "(4, 1, 3, '2024-01-04 20:00:00', 'Both', 0, 0)",
    "insert into lists values (7, 1, 0, '1.'), (7, 2, 0, '1.'), (7, 3, 0, '1.'), (7, 4, 0, '1.')",
    "insert into profiles values (0, 0, 'Base profile', 0), (1, 1, 'Base profile', 0), (2, 0, 'Alpha set', 1), "
    "(3, 1, 'Beta set', 1)",
    "insert into songprofile values (7, 2), (7, 3)",
};

inline bool fill(TDBMaint &db, const QStringList &extra = {})
{
    for (const QString &sql : Statements + extra) {
        if (const Result r = db.ExecSql(sql); !r.ok()) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(r.error));
            return false;
        }
    }
    return true;
}

// Every row of the exchanged tables, sorted: equal dumps mean an unchanged database.
inline QStringList dump(TDBMaint &db)
{
    static const char *const Tables[] = {"Bands", "Artists", "Songs", "Lists", "Programme", "ProgramName",
                                         "Repertoire", "SongGroups", "SongGroupsOf", "MemberOf", "Devices",
                                         "Dev_Settings", "SongProfile", "Profiles", "Members", "Repcfg", "Songcfg"};
    QStringList out;
    for (const char *table : Tables) {
        Statement st(db, QStringLiteral("select * from ") + QLatin1String(table));
        QStringList rows;
        while (st.step() == Statement::Row) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c)
                cells << (st.isNull(c) ? QStringLiteral("<null>") : st.columnText(c));
            rows << QLatin1String(table) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
        rows.sort();
        out << rows;
    }
    return out;
}

// The first column of every row, joined with ",".
inline QString column(TDBMaint &db, const QString &sql)
{
    Statement st(db, sql);
    QStringList values;
    while (st.step() == Statement::Row)
        values << (st.isNull(0) ? QStringLiteral("<null>") : st.columnText(0));
    return values.join(QLatin1Char(','));
}

} // namespace BandsFixture
