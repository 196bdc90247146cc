// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "catalogue/SongOps.h"
#include "store/TDBMaint.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Playlists (programmes) of a band: the page's dataset and summary, the
// editor's lists, the shared performance titles, and create / edit / delete.
// User text reaches the engine only as bound parameters; every save of a
// playlist (header and entries) is one transaction.
namespace PlaylistOps {

// The band's playlists that have entries, newest first, captioned
// "title (date) location" with the date in `dateFormat` (the catalogue's pattern).
TDBList list(TDBMaint &db, BandId bandId, const QString &dateFormat);
// The caption list() gives the band's playlist `programmeId`; empty when the
// band has no such playlist with entries.
QString caption(TDBMaint &db, BandId bandId, int programmeId, const QString &dateFormat);

// Removes the playlist titles that no playlist uses.
Result removeUnusedTitles(TDBMaint &db);

// --- the Playlists page ------------------------------------------------------

// The page's grid: disp_number_, title, id, singer_name, key, info, duration
// (mm:ss), Active shown (a break row blank in singer, code, duration and
// Active); number_, Link, member_id, tempo, measure (the measure's text),
// groupname for the program (link button, metronome, printing, workbook).
const GridColumns &gridColumns();
// Its dataset: the playlist's entries in list order (breaks included), each
// with its song, the band's repertoire row and the song's settings in the
// configuration; singer, key and measure optional. Binds: band id, playlist
// id, configuration id.
QString datasetSql(const GridColumns &columns = gridColumns());
QVariantList datasetParams(BandId bandId, int programmeId, const QString &repcfgId);

// Songs of the playlist counted from its entries, breaks excluded; -1 on an engine error.
int songCount(TDBMaint &db, int programmeId);

// Marks the playlist as the band's selected one (and no other); all or nothing.
Result select(TDBMaint &db, BandId bandId, int programmeId);

// A running time to the minute; leftover seconds are dropped.
struct RunningTime
{
    int hours = 0;
    int minutes = 0;
    // Durations whose minutes or seconds are not whole numbers (skipped).
    QStringList unreadable;

    // "1:5": both parts without leading zeros (the page's summary).
    QString plain() const;
    // "1:05": minutes always two digits (the editor's labels).
    QString padded() const;
};

// Sums "mm:ss" texts: split at the first colon, leading zeros dropped, an empty
// part counts 0. A text that does not convert adds what converted before the
// failure (the minutes) and is reported in `unreadable`.
RunningTime sumDurations(const QStringList &durations);
// Sums stored durations ("00:mm:ss"): characters 4 to 8 of each non-empty text;
// a text that does not convert adds nothing and is reported.
RunningTime sumStoredDurations(const QStringList &stored);

// --- the playlist editor's lists ---------------------------------------------

// Song entries: id = song code, captionValue = caption = "title (code)",
// extra = stored duration ("00:mm:ss").

// The band's active repertoire songs, break excluded (a new playlist).
TDBList repertoireForNew(TDBMaint &db, BandId bandId);
// The band's active repertoire songs that the playlist does not hold yet.
TDBList repertoireForEdit(TDBMaint &db, BandId bandId, int programmeId);
// The playlist's entries in order, captioned "1. title (code) "; a break keeps
// only its title with a blank on each side (" BREAK ").
TDBList entries(TDBMaint &db, BandId bandId, int programmeId);

// What the import of another playlist puts into the editor's two lists.
struct ImportLists
{
    // Every repertoire song of the band (inactive ones too) but the break and
    // the songs of the imported playlist.
    TDBList repertoire;
    // The imported playlist's songs active in the repertoire, in order,
    // numbered "1. ", "2. ", …; no breaks.
    TDBList entries;
};
ImportLists importFrom(TDBMaint &db, BandId bandId, int programmeId);

// The header of a stored playlist.
struct Header
{
    bool found = false;
    int titleId = -1;
    QString title;
    QDateTime when;
    QString location;
};
Header header(TDBMaint &db, int programmeId);

// --- performance titles (shared by every band) ------------------------------

// Every title (id, name); by name when `byName`, else in the table's own order.
TDBList titles(TDBMaint &db, bool byName);
// Adds a title; Refused when the name exists. `newId` receives the new id.
Result addTitle(TDBMaint &db, const QString &name, int *newId = nullptr);
// Renames a title for every playlist of every band that uses it.
Result renameTitle(TDBMaint &db, int id, const QString &name);
// Deletes a title; Refused while any playlist uses it (or when that look-up fails).
Result deleteTitle(TDBMaint &db, int id);

// --- create, edit, delete ---------------------------------------------------

// What the editor hands over after OK.
struct PlaylistInput
{
    int titleId = -1;
    QDateTime when; // date and time of the performance (seconds are not kept)
    QString location;
    QList<int> songIds; // entries in order; 0 is a break
    int targetMinutes = -1; // the set length aimed at; -1 for none
};

// `when` as Locdate keeps it: the date and the time to the minute.
QString storedWhen(const QDateTime &when);

// Display numbers of entries in order: "1.", "2.", … for songs, counting songs
// only; empty for breaks.
QStringList displayNumbers(const QList<int> &songIds);

// Playlists of the band at `when` to the minute, other than `excludeId`; -1 on an engine error.
ResultOf<int> sameTimeCount(TDBMaint &db, BandId bandId, const QDateTime &when, int excludeId = -1);

// Creates the playlist with its entries. Refused (nothing written) when the band
// has a playlist at the same date and time to the minute. `newId` receives the id.
Result create(TDBMaint &db, BandId bandId, const PlaylistInput &input, int *newId = nullptr);
// Brings the playlist's header, entries and target to `input`, writing only the
// rows that differ (PlaylistRows). Refused (nothing written) when another
// playlist of the band has the same date and time to the minute.
Result edit(TDBMaint &db, BandId bandId, int programmeId, const PlaylistInput &input);
// Deletes the playlist, its entries and every title no playlist uses any more.
Result remove(TDBMaint &db, int programmeId);

} // namespace PlaylistOps
