// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "playlists/PlaylistOps.h"
#include "playlists/PlaylistRows.h"

#include <QCollator>
#include <QDateTime>
#include <QList>
#include <QString>

class TDBMaint;
class Texts;

// The playlist being edited: the band's repertoire songs still to choose from,
// the entries in playing order with their captions, the performance (title,
// date and time, location, target) and its running time. The editor's lists
// and fields show it; saving writes only what differs from the stored playlist.
class PlaylistDraft
{
public:
    // An entry of either list.
    struct Entry
    {
        int id = 0;           // song code; 0 for a break
        QString caption;      // as the list shows it: "1. Seven (7)", "BREAK"
        QString captionValue; // the song's "title (code)" as it was loaded
        QString duration;     // stored "00:mm:ss"; empty for a break
    };

    // The break's caption is the language's title of the break, at each use.
    PlaylistDraft(TDBMaint &db, const Texts &texts);

    // A new playlist of the band: its active repertoire, no entries, no title,
    // today at 19:00, no location, no target.
    void startNew(BandId bandId);
    // The stored playlist: its entries, the active repertoire songs it does not
    // hold, its title, date and time (to the minute), location and target.
    void startEdit(BandId bandId, int programmeId);
    bool isNew() const { return m_programmeId < 0; }
    BandId bandId() const { return m_bandId; }
    int programmeId() const { return m_programmeId; }

    // Sorted in the database's language, letter case ignored.
    const QList<Entry> &repertoire() const { return m_repertoire; }
    const QList<Entry> &entries() const { return m_entries; }
    int songCount() const;
    // Of the songs' stored durations (breaks and songs without one add nothing).
    PlaylistOps::RunningTime runningTime() const;

    // The repertoire song at `row` goes to the end of the entries, numbered
    // after the songs before it. False when there is no such row.
    bool add(int repertoireRow);
    // The entry at `row` leaves the playlist; a song goes back to its sorted
    // place in the repertoire (the row it answers), a break goes nowhere (-1).
    // The songs are numbered again, break captions left as they are.
    int remove(int row);
    void addBreak();
    // One place up or down; the songs are numbered again and every break
    // takes the break title. False when the entry cannot go that way.
    bool moveUp(int row);
    bool moveDown(int row);
    // Ctrl+Up / Ctrl+Down after the selection has gone to `row`: the entry it
    // came from follows it, never from the first or the last row. Only the two
    // rows get new song numbers; every break takes the break title. The row the
    // entry came from, or -1 when nothing moved.
    int carry(int row, bool up);
    // A drag from one row to another; the songs are numbered again.
    bool drag(int from, int to);
    // Replaces both lists with another playlist's songs that are active in the
    // repertoire (no breaks) and every other song of the repertoire.
    void importFrom(int programmeId);

    // Search of the repertoire: by code (exactly) or by title (letter case
    // ignored, before the code). The last row that matches; -1 for none.
    bool matches(int repertoireRow, const QString &text, bool byTitle) const;
    int lastMatch(const QString &text, bool byTitle) const;

    // The performance.
    void setTitleId(int id) { m_input.titleId = id; }
    void setWhen(const QDateTime &when) { m_input.when = when; }
    void setLocation(const QString &location) { m_input.location = location; }
    // -1: no target.
    void setTargetMinutes(int minutes) { m_input.targetMinutes = minutes; }
    int titleId() const { return m_input.titleId; }
    QDateTime when() const { return m_input.when; }
    QString location() const { return m_input.location; }
    int targetMinutes() const { return m_input.targetMinutes; }

    // What a save writes: the performance and the entries' songs in order.
    PlaylistOps::PlaylistInput input() const;
    // Saving would write something (a new playlist always does).
    bool changed() const;
    // Creates the new playlist (Refused when the band has one at that minute;
    // `newId` receives its id) or writes what changed of the edited one, all
    // in one transaction; an unchanged playlist runs no statement at all.
    // Afterwards the draft stands for the stored playlist.
    Result save(int *newId = nullptr);

private:
    void setRepertoire(const TDBList &songs);
    static QList<Entry> entriesOf(const TDBList &list);
    // The k-th song's caption becomes "k." + the text after its first period;
    // `rows` limits that to some rows (all when empty); breaks get the break
    // title when `breakTitles`.
    void renumber(bool breakTitles, const QList<int> &rows = {});
    void move(int from, int to, bool breakTitles);

    TDBMaint &m_db;
    const Texts &m_texts;
    QCollator m_order;
    BandId m_bandId;
    int m_programmeId = -1;
    QList<Entry> m_repertoire;
    QList<Entry> m_entries;
    PlaylistOps::PlaylistInput m_input;
    // The edited playlist as it was stored when the draft began.
    PlaylistRows::Stored m_stored;
};
