// SPDX-License-Identifier: MIT
#include "playlists/PlaylistDraft.h"

#include "base/texts/Texts.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Text after the first period of a caption (all of it when there is none).
QString afterFirstPeriod(const QString &caption)
{
    // indexOf gives -1 when there is no period, so mid(0) returns the whole caption. "3. Seven
    // (7)" gives " Seven (7)", and the blank after the period is kept.
    return caption.mid(caption.indexOf(QLatin1Char('.')) + 1);
}

// The order of `language` ("en", "hu"), letter case ignored: the language the
// database's lists sort by, so an entry put back lands where the list had it.
QCollator collatorFor(const QString &language)
{
    // QLocale takes the language code as given, and the collator compares with that locale's
    // letter order.
    QCollator c{QLocale(language)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

} // namespace

PlaylistDraft::PlaylistDraft(TDBMaint &db, const Texts &texts) : m_db(db), m_texts(texts)
{
}

void PlaylistDraft::startNew(BandId bandId)
{
    m_bandId = bandId;
    m_programmeId = -1;
    m_stored = PlaylistRows::Stored();
    // setRepertoire sorts the active songs by m_order, which add and remove rely on later.
    setRepertoire(PlaylistOps::repertoireForNew(m_db, bandId));
    m_entries.clear();
    m_input = PlaylistOps::PlaylistInput();
    // A new playlist starts today at 19:00, with seconds already zero.
    m_input.when = QDateTime(QDate::currentDate(), QTime(19, 0));
    // An empty location rather than a null one, the same value create writes for a null location.
    m_input.location = QStringLiteral("");
}

void PlaylistDraft::startEdit(BandId bandId, int programmeId)
{
    m_bandId = bandId;
    m_programmeId = programmeId;
    // Songs the playlist already holds are left out of the repertoire, so no song is in both
    // lists.
    setRepertoire(PlaylistOps::repertoireForEdit(m_db, bandId, programmeId));
    m_entries = entriesOf(PlaylistOps::entries(m_db, bandId, programmeId));
    const PlaylistOps::Header h = PlaylistOps::header(m_db, programmeId);
    m_input = PlaylistOps::PlaylistInput();
    m_input.titleId = h.titleId;
    // The editor shows the time to the minute.
    const QDateTime when = h.when.isValid() ? h.when : QDateTime(QDate::currentDate(), QTime(19, 0));
    m_input.when = QDateTime(when.date(), QTime(when.time().hour(), when.time().minute()));
    m_input.location = h.location;
    // A failed read leaves nothing to compare with: a save then writes what differs from the rows it finds.
    if (!PlaylistRows::read(m_db, programmeId, m_stored).ok())
        m_stored = PlaylistRows::Stored();
    // The target comes from the stored rows, so after a failed read it is the default of a fresh
    // Stored.
    m_input.targetMinutes = m_stored.targetMinutes;
}

void PlaylistDraft::setRepertoire(const TDBList &songs)
{
    // The collator is rebuilt on each repertoire load, so the sort here and the lower_bound in
    // remove always use the same order.
    m_order = collatorFor(Database::sortLanguage(m_db));
    // One sort key per song: a repertoire has thousands.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(size_t(songs.size()));
    for (qsizetype i = 0; i < songs.size(); ++i)
        keys.emplace_back(m_order.sortKey(songs.at(i).caption), i);
    // stable_sort keeps songs whose captions compare equal in the order the query returned them.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    m_repertoire.clear();
    m_repertoire.reserve(songs.size());
    for (const auto &k : keys) {
        const TDBObjlist &s = songs.at(k.second);
        m_repertoire.append({s.id.toInt(), s.caption, s.captionValue.toString(), s.extra});
    }
}

QList<PlaylistDraft::Entry> PlaylistDraft::entriesOf(const TDBList &list)
{
    QList<Entry> out;
    out.reserve(list.size());
    for (const TDBObjlist &e : list)
        out.append({e.id.toInt(), e.caption, e.captionValue.toString(), e.extra});
    return out;
}

int PlaylistDraft::songCount() const
{
    // Breaks have id 0, so only ids above 0 count as songs.
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.id > 0; }));
}

PlaylistOps::RunningTime PlaylistDraft::runningTime() const
{
    QStringList durations;
    for (const Entry &e : m_entries) {
        // Breaks are skipped here, and sumStoredDurations also passes over empty durations.
        if (e.id > 0)
            durations << e.duration;
    }
    // An unreadable duration adds nothing; the songs dialog never stores one.
    return PlaylistOps::sumStoredDurations(durations);
}

bool PlaylistDraft::add(int repertoireRow)
{
    if (repertoireRow < 0 || repertoireRow >= m_repertoire.size())
        return false;
    // takeAt removes the song from the repertoire, so it can be chosen only once until remove puts
    // it back.
    const Entry song = m_repertoire.takeAt(repertoireRow);
    // A new entry always goes to the end of the playlist.
    m_entries.append({song.id, QString::number(songCount() + 1) + QStringLiteral(". ") + song.caption, song.caption,
                      song.duration});
    return true;
}

int PlaylistDraft::remove(int row)
{
    if (row < 0 || row >= m_entries.size())
        return -1;
    const Entry gone = m_entries.takeAt(row);
    int back = -1;
    // A break goes nowhere; a song goes back to its sorted place.
    if (gone.id != 0) {
        // The number is stripped and trimmed, so "3. Seven (7)" returns as "Seven (7)", the form
        // the repertoire holds.
        const QString caption = afterFirstPeriod(gone.caption).trimmed();
        // Binary search is valid only because m_repertoire stays sorted by m_order. Among equal
        // captions the song goes before the first one.
        const auto at = std::lower_bound(m_repertoire.begin(), m_repertoire.end(), caption,
                                         [this](const Entry &e, const QString &c) { return m_order.compare(e.caption, c) < 0; });
        back = int(at - m_repertoire.begin());
        m_repertoire.insert(back, {gone.id, caption, gone.captionValue, gone.duration});
    }
    // The songs after the removed row move up one number, while break captions keep whatever text
    // they had.
    renumber(false);
    return back;
}

void PlaylistDraft::addBreak()
{
    m_entries.append({0, m_texts.Text("titleBreak"), QString(), QString()});
}

void PlaylistDraft::move(int from, int to, bool breakTitles)
{
    // There is no bounds check here, so each public caller checks from and to first.
    m_entries.move(from, to);
    renumber(breakTitles);
}

bool PlaylistDraft::moveUp(int row)
{
    if (row <= 0 || row >= m_entries.size())
        return false;
    move(row, row - 1, true);
    return true;
}

bool PlaylistDraft::moveDown(int row)
{
    if (row < 0 || row >= m_entries.size() - 1)
        return false;
    move(row, row + 1, true);
    return true;
}

int PlaylistDraft::carry(int row, bool up)
{
    int from = -1;
    // Going up, the entry came from the row below. At row 2 with five rows, from is 3: entry 3
    // moves to row 2 and the old row 2 shifts to row 3.
    if (up && row > 0 && row + 1 < m_entries.size())
        from = row + 1;
    else if (!up && row > 0 && row < m_entries.size() - 1)
        from = row - 1;
    if (from < 0)
        return -1;
    m_entries.move(from, row);
    // Only the two swapped rows can change number, so just they are renamed. k still counts every
    // song above them.
    renumber(true, {row, from});
    return from;
}

bool PlaylistDraft::drag(int from, int to)
{
    // A drop on the same row, or outside the list, changes nothing.
    if (from < 0 || to < 0 || from == to || from >= m_entries.size() || to >= m_entries.size())
        return false;
    move(from, to, false);
    return true;
}

void PlaylistDraft::importFrom(int programmeId)
{
    // Only the two lists change. The programme id and the performance fields stay, so a save still
    // targets this draft.
    const PlaylistOps::ImportLists lists = PlaylistOps::importFrom(m_db, m_bandId, programmeId);
    setRepertoire(lists.repertoire);
    m_entries = entriesOf(lists.entries);
}

void PlaylistDraft::renumber(bool breakTitles, const QList<int> &rows)
{
    // k counts every song row, including rows outside `rows`, so each renamed song gets its place
    // among all songs. Songs at rows 0, 1 and 3 with a break at 2 give row 3 "3.".
    int k = 0;
    for (int row = 0; row < m_entries.size(); ++row) {
        Entry &e = m_entries[row];
        if (e.id > 0) {
            ++k;
            if (rows.isEmpty() || rows.contains(row))
                e.caption = QString::number(k) + QLatin1Char('.') + afterFirstPeriod(e.caption);
        } else if (breakTitles) {
            e.caption = m_texts.Text("titleBreak");
        }
    }
}

bool PlaylistDraft::matches(int repertoireRow, const QString &text, bool byTitle) const
{
    // No bounds check: callers pass a valid repertoire row.
    const Entry &e = m_repertoire.at(repertoireRow);
    if (!byTitle)
        return QString::number(e.id) == text;
    // Only the title part before the first '(' is searched, so a code typed as title text does not
    // match. With no '(', left(-1) takes the whole caption.
    return e.caption.left(e.caption.indexOf(QLatin1Char('('))).toLower().contains(text.toLower());
}

int PlaylistDraft::lastMatch(const QString &text, bool byTitle) const
{
    // The scan runs backwards, so the first hit is the last matching row.
    for (int row = int(m_repertoire.size()) - 1; row >= 0; --row) {
        if (matches(row, text, byTitle))
            return row;
    }
    return -1;
}

PlaylistOps::PlaylistInput PlaylistDraft::input() const
{
    PlaylistOps::PlaylistInput in = m_input;
    in.songIds.clear();
    for (const Entry &e : m_entries)
        in.songIds << e.id;
    return in;
}

bool PlaylistDraft::changed() const
{
    return isNew() || !PlaylistRows::matches(m_stored, input());
}

Result PlaylistDraft::save(int *newId)
{
    // Unchanged means nothing is written, not even the transaction.
    if (!changed())
        return Result::done();
    // For a new playlist, create overwrites id. For an edit it stays the current one.
    int id = m_programmeId;
    const Result r = isNew() ? PlaylistOps::create(m_db, m_bandId, input(), &id)
                             : PlaylistOps::edit(m_db, m_bandId, m_programmeId, input());
    if (!r.ok())
        return r;
    if (newId)
        *newId = id;
    m_programmeId = id;
    // Re-reading makes later changed() calls compare with what was just written. A failed read
    // resets it as in startEdit.
    if (!PlaylistRows::read(m_db, id, m_stored).ok())
        m_stored = PlaylistRows::Stored();
    return r;
}
