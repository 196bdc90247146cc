// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "catalogue/SongOps.h"
#include "store/TDBMaint.h"

// What the repertoire dialog collects for one song of a band.
struct RepertoireInput
{
    int songId = -1;
    int groupId = -1;
    int singerId = -1;
    int tempo = 0;
    int measureId = -1;
    int keyId = -1;
    QString info;
    bool active = true;
};

// A band's repertoire, its song groups and the performance settings of each
// configuration. Every user text is a bound parameter; an operation of several
// statements runs in one transaction.
namespace RepertoireOps {

// The Repertoire page's grid: id, title, duration (mm:ss), groupname,
// singer_name, key, tempo, measure, info, active shown; Link and member_id for
// the program.
const GridColumns &gridColumns();
// Its dataset, bound with the band id and the configuration id. Ordered by
// group name and title. A song without singer, key or measure is listed with
// that column empty. A song whose group row is missing is not listed, and so
// neither is the break song (code 0, group -1: a negative group is no group).
QString datasetSql(const GridColumns &columns = gridColumns());

// The song groups the band uses, by name, led by "*" (id -1).
TDBList groupList(TDBMaint &db, BandId bandId);
// The same without the "*" entry: the choices of the repertoire dialog.
TDBList groupChoices(TDBMaint &db, BandId bandId);
// Catalogue songs (the break excluded) not yet in the band's repertoire, by title.
TDBList songsToJoin(TDBMaint &db, BandId bandId);
// The songs of the band's repertoire, by title.
TDBList repertoireSongs(TDBMaint &db, BandId bandId);
// The singer choices: the reserved ones (by family name) and the band's members
// ("family given"), highest id first.
TDBList singerChoices(TDBMaint &db, BandId bandId);
// Keys in id order, in the notation the key table holds.
TDBList keyList(TDBMaint &db);
// Measures in id order.
TDBList measureList(TDBMaint &db);

// Tempo 0 (none) or 20 to 280 beats per minute.
bool tempoAccepted(int tempo);

// Joins a catalogue song: one repertoire row, one performance row with the same
// settings in every configuration of the band, and a row in its base profile.
Result join(TDBMaint &db, BandId bandId, const RepertoireInput &input);
// Group and active flag for every configuration; singer, tempo, measure, key
// and info in configuration `repcfgId` only. Refused for the break song.
Result edit(TDBMaint &db, BandId bandId, const QString &repcfgId, const RepertoireInput &input);
// Takes the song out of every playlist, configuration and profile of the band
// and out of its repertoire; the catalogue keeps it. Refused for the break song.
Result remove(TDBMaint &db, BandId bandId, int songId);

// Code of the first song of the band's repertoire (the break excluded, lowest
// code first) whose title contains `text`, letter case ignored; empty when none.
QString findTitle(TDBMaint &db, BandId bandId, const QString &text);

// Song groups. Names are unique over all bands (the name dialog checks that).
// Adds the group and offers it to the band; `newId` receives its id when given.
Result addGroup(TDBMaint &db, BandId bandId, const QString &name, int *newId = nullptr);
Result renameGroup(TDBMaint &db, int groupId, const QString &name);
// Refused while any band's repertoire uses the group (or when that look-up fails).
Result deleteGroup(TDBMaint &db, int groupId);

} // namespace RepertoireOps
