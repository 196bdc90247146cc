// SPDX-License-Identifier: MIT
#include "playlists/LiveEntries.h"

#include "store/Statement.h"

Result LiveEntries::load(TDBMaint &db, int programmeId, LiveEntries &out)
{
    // Cleared first, so a reused object holds only this playlist's positions.
    out.positions.clear();
    Statement st(db, QStringLiteral("select number from lists where prog_id = ? order by number"));
    st.bindInt(0, programmeId);
    Statement::Step step;
    while ((step = st.step()) == Statement::Row)
        out.positions << int(st.columnInt(0));
    // The loop stops at the first step that is not a row, and only Done counts as success.
    return step == Statement::Done ? Result::done() : Result::failed(st.error());
}
