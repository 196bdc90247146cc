// SPDX-License-Identifier: MIT
#include "playlists/ui/LiveMode.h"

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "context/AppContext.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/Tjsonutils.h"
#include "store/TDataset.h"
#include "widgets/DataGrid.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
// The dataset field whose value identifies an entry's number in each grid row.
const QString Number = QStringLiteral("number_");
// Closing the window waits no longer than this for the server to hear the end.
constexpr int CloseDeadline = 2000;

enum Move { None, Next, Previous, First, Last, Again };

Move moveOf(const QKeyEvent *event)
{
    // With a modifier a key is a shortcut's, not a step.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return None;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return Next;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
        return Previous;
    case Qt::Key_Home:
        return First;
    case Qt::Key_End:
        return Last;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Again;
    default:
        return None;
    }
}
} // namespace

LiveMode::LiveMode(AppContext &context, DataGrid *grid, QToolButton *button, QLabel *status, QObject *parent)
    : QObject(parent), m_context(context), m_grid(grid), m_button(button), m_status(status), m_leader(context.texts())
{
    m_grid->installEventFilter(this);
    connect(m_button, &QToolButton::toggled, this, &LiveMode::toggled);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &LiveMode::rowChanged);
    connect(&m_leader, &LiveLeader::stepped, this, &LiveMode::stepped);
    // Another playlist or band is not what plays.
    for (auto signal : {&AppContext::programmeChanged, &AppContext::bandChanged, &AppContext::databaseReplaced})
        connect(&m_context, signal, this, [this] {
            if (m_live)
                end();
        });
}

LiveMode::~LiveMode() = default;

LiveMode::Target LiveMode::target() const
{
    // A non-zero served port always wins over the server setting.
    if (m_served)
        return {QStringLiteral("127.0.0.1"), m_served};
    const ExchangeSettings::ServerAddress a =
        ExchangeSettings::serverAddress(m_context.settings().readString(QStringLiteral("server"), QString()));
    return {a.host, a.port};
}

void LiveMode::setServed(quint16 linkPort)
{
    if (linkPort == m_served)
        return;
    if (!m_live) {
        m_served = linkPort;
        return;
    }
    // The server that followed so far hears the end; the new one what plays.
    send(0);
    m_served = linkPort;
    send(m_entry);
}

void LiveMode::toggled(bool on)
{
    // Toggles that match the current state are ignored, so end() inside a blocked setChecked
    // cannot run twice.
    if (on && !m_live)
        start();
    else if (!on && m_live)
        end();
}

void LiveMode::start()
{
    TDataset *rows = m_grid->dataset();
    const int playlist = m_context.CurrentProgrammeId();
    // Starts out refused, so any failed precondition below leaves live mode off and shows that
    // error.
    Result loaded = Result::refused();
    if (m_context.hasBand() && playlist >= 0 && rows && rows->isOpen() && rows->recordCount() > 0)
        loaded = LiveEntries::load(m_context.db(), playlist, m_entries);
    if (!loaded.ok()) {
        // Blocked so that unchecking does not come back through toggled.
        const QSignalBlocker block(m_button);
        m_button->setChecked(false);
        m_status->setText(loaded.error);
        return;
    }
    // Safe to dereference because hasBand() was checked before `loaded` could become ok.
    m_band = m_context.CurrentBandId().value();
    m_playlist = playlist;
    // With no current row (-1), live mode starts at the first row.
    const int row = qMax(0, m_grid->currentRecord());
    m_entry = entryOfRow(row);
    m_live = true;
    // m_live and m_entry are set first. The rowChanged this may trigger finds the same entry and
    // sends nothing, so only the send below goes out.
    m_grid->setCurrentRecord(row);
    m_grid->setMark(Number, m_entries.numberOf(m_entry));
    m_grid->setFocus();
    send(m_entry);
}

void LiveMode::end()
{
    m_live = false;
    m_grid->clearMark();
    {
        const QSignalBlocker block(m_button);
        m_button->setChecked(false);
    }
    m_status->clear();
    // Entry 0 sends an empty LiveStep, which tells the server live mode has ended.
    send(0);
}

void LiveMode::endNow()
{
    if (!m_live)
        return;
    m_live = false;
    m_grid->clearMark();
    {
        const QSignalBlocker block(m_button);
        m_button->setChecked(false);
    }
    const Target t = target();
    // Unlike send, this uses leadNow with CloseDeadline, waiting up to 2000 for the end to be
    // heard.
    m_leader.setDeadline(CloseDeadline);
    m_leader.leadNow(t.host, t.port, LiveStep());
}

void LiveMode::afterReload()
{
    // Each call undoes one beforeReload. With nested reloads, only the outermost one goes on.
    --m_quiet;
    if (!m_live || m_quiet > 0)
        return;
    // The playlist may have been edited: its entries are read again.
    if (!LiveEntries::load(m_context.db(), m_playlist, m_entries).ok())
        return;
    // Quiet while restoring the row, so returning to the entry that plays is not sent as a new
    // step.
    ++m_quiet;
    const int row = rowOf(m_entry);
    if (row >= 0)
        m_grid->setCurrentRecord(row);
    --m_quiet;
    m_grid->setMark(Number, m_entries.numberOf(m_entry));
}

int LiveMode::entryOfRow(int row) const
{
    const TDataset *rows = m_grid->dataset();
    // Rows outside the dataset give entry 0, which every caller treats as no entry.
    if (!rows || row < 0 || row >= rows->recordCount())
        return 0;
    return m_entries.entryAt(rows->value(row, Number).toInt());
}

int LiveMode::rowOf(int entry) const
{
    const int number = m_entries.numberOf(entry);
    // -1 when the entry has no number or the grid has no dataset.
    return number < 0 || !m_grid->dataset() ? -1 : m_grid->dataset()->locate(Number, number);
}

int LiveMode::neighbour(int move) const
{
    // Over the entries the grid shows, in entry order whatever the grid's sort.
    int found = m_entry;
    const int count = m_grid->dataset() ? m_grid->dataset()->recordCount() : 0;
    for (int row = 0; row < count; ++row) {
        const int e = entryOfRow(row);
        if (e <= 0)
            continue;
        // With shown entries 2, 5 and 7, and 5 playing, Next finds 7, Previous 2, First 2 and Last
        // 7. With 7 playing, Next stays at 7.
        const bool better = move == Next       ? e > m_entry && (found == m_entry || e < found)
                            : move == Previous ? e < m_entry && (found == m_entry || e > found)
                            : move == First    ? e < found
                                               : e > found;
        if (better)
            found = e;
    }
    return found;
}

bool LiveMode::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses and shortcut overrides on the grid are taken over, and only while live.
    if (!m_live || watched != m_grid || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    const Move move = moveOf(static_cast<QKeyEvent *>(event));
    if (move == None)
        return QObject::eventFilter(watched, event);
    event->accept();
    // Claimed from the window's shortcuts, then handled as the key press.
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    if (move == Again) {
        // Enter: the current row plays, sent again if it already did.
        const int e = entryOfRow(m_grid->currentRecord());
        // Enter on the row that plays sends it again. On another row, it moves there and sends
        // that row.
        if (e > 0 && e == m_entry)
            send(m_entry);
        else
            moveTo(e);
        return true;
    }
    moveTo(neighbour(move));
    return true;
}

void LiveMode::moveTo(int entry)
{
    const int row = rowOf(entry);
    // An entry the grid does not show leaves the row unchanged and sends nothing.
    if (row >= 0)
        m_grid->setCurrentRecord(row); // rowChanged() sends it
}

void LiveMode::rowChanged()
{
    if (!m_live || m_quiet > 0)
        return;
    const int e = entryOfRow(m_grid->currentRecord());
    // Rows without an entry, and moves back onto the entry already playing, send nothing.
    if (e <= 0 || e == m_entry)
        return;
    m_entry = e;
    m_grid->setMark(Number, m_entries.numberOf(m_entry));
    send(m_entry);
}

void LiveMode::send(int entry)
{
    const Target t = target();
    // The key is read again on each send, so a changed setting applies to the next step.
    m_leader.setKey(m_context.settings().readString(QLatin1String(ExchangeSettings::ServerKeySetting),
                                                    QLatin1String(Tjsonutils::DefaultKey)));
    m_leader.setDeadline(LiveLink::Deadline);
    m_leader.lead(t.host, t.port, entry > 0 ? LiveStep{m_band, m_playlist, entry} : LiveStep());
    if (entry > 0)
        showStatus();
}

void LiveMode::showStatus()
{
    const int row = rowOf(m_entry);
    const QString title = row >= 0 ? m_grid->dataset()->value(row, QStringLiteral("title")).toString() : QString();
    m_status->setStyleSheet(QString());
    // The placeholders are filled in order: the entry number, the count of entries and the title,
    // which is empty when the row is not shown.
    m_status->setText(m_context.texts()
                          .Text("liveNow")
                          .arg(m_entry)
                          .arg(m_entries.positions.size())
                          .arg(title));
}

void LiveMode::stepped(const LiveStep &step, const Result &result)
{
    // The error stays in red until a later success or status rewrites it.
    if (!result.ok()) {
        // Said where the leader looks, and the next step tries again.
        m_status->setStyleSheet(QStringLiteral("color: red"));
        m_status->setText(m_context.texts().Text("liveNotTaken").arg(result.error));
        return;
    }
    // Only a reply for the entry still playing refreshes the status. Replies for earlier steps are
    // not shown.
    if (m_live && step.entry == m_entry)
        showStatus();
}
