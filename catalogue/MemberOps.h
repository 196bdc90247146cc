// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "catalogue/SongOps.h"
#include "store/TDBMaint.h"

// Band members: people, who may play in several bands.
namespace MemberOps {

// What the member dialog collects.
struct MemberNames
{
    QString sname; // family name
    QString fname; // given name
    QString nname; // nickname
};

// The band's members as "family given", led by "*" (id -1).
TDBList list(TDBMaint &db, BandId bandId);

// Every person (reserved rows excepted) who is not in the band, as "family given".
TDBList otherBandsList(TDBMaint &db, BandId bandId);

// The person's names; refused when there is no such row.
ResultOf<MemberNames> names(TDBMaint &db, int memberId);

// Members of the band with these family and given names, letter case ignored
// on both sides (Unicode-aware); -1 on an engine error.
ResultOf<int> countInBand(TDBMaint &db, BandId bandId, const QString &sname, const QString &fname);

// Adds a member to the band. A person (of another band or of none) with the
// same family and given names, letter case ignored, is linked instead of
// creating a second one. Refused when the band already has such a member.
// `memberId` receives the member's id.
Result add(TDBMaint &db, BandId bandId, const MemberNames &names, int *memberId = nullptr);

// Links an existing person (from "From other band") to the band. Refused when
// the band already has a member of the same names.
Result link(TDBMaint &db, BandId bandId, int memberId);

Result edit(TDBMaint &db, int memberId, const MemberNames &names);

// Removes the member from the band: his singer entries in the band's
// configurations become "removed singer" (-3); when it was his last band his
// devices and his person row go too. His other bands keep him.
Result remove(TDBMaint &db, BandId bandId, int memberId);

} // namespace MemberOps
