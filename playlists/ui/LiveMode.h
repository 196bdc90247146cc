// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/LiveLeader.h"
#include "playlists/LiveEntries.h"

#include <QObject>
#include <QString>

class AppContext;
class DataGrid;
class QLabel;
class QToolButton;

// Live mode of the Playlists page. `button` puts the playlist shown live: the
// grid's current row is what the band plays now, marked; Space, Page Down,
// Right or Down move to the next entry, Page Up, Left or Up back, Home and End
// to the first and the last, a click moves there and Enter sends the row again.
// Every move goes to the server at once (LiveLeader: in order, the latest of
// a quick run), the status line says how it went, and nothing waits for it.
// Another playlist or band, the button released, or the window closing ends
// live mode on the server.
class LiveMode : public QObject
{
    Q_OBJECT
public:
    LiveMode(AppContext &context, DataGrid *grid, QToolButton *button, QLabel *status, QObject *parent = nullptr);
    ~LiveMode() override;

    // Steps go to the server the editor serves, 127.0.0.1 at `linkPort`; with
    // 0, to the server setting's address. A change while live goes on there.
    void setServed(quint16 linkPort);
    quint16 served() const { return m_served; }
    bool isLive() const { return m_live; }
    // The entry that plays (from 1); 0 when not live.
    int entry() const { return m_live ? m_entry : 0; }
    // Ends live mode and waits for the server to hear it (the window closes).
    void endNow();

    // The page reloads the grid: moves meanwhile are not steps; afterwards
    // the row that plays is the current one again.
    void beforeReload() { ++m_quiet; }
    void afterReload();

    LiveLeader &leader() { return m_leader; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Target
    {
        QString host;
        quint16 port = 0;
    };
    Target target() const;
    void toggled(bool on);
    void start();
    void end();
    void rowChanged();
    // The grid row of `entry`; -1 when the grid does not show it.
    int rowOf(int entry) const;
    int entryOfRow(int row) const;
    // The shown entry after or before the one that plays, or the first or the
    // last shown; the one that plays when there is none.
    int neighbour(int move) const;
    void moveTo(int entry);
    void send(int entry);
    void stepped(const LiveStep &step, const Result &result);
    void showStatus();

    AppContext &m_context;
    DataGrid *m_grid;
    QToolButton *m_button;
    QLabel *m_status;
    LiveLeader m_leader;
    LiveEntries m_entries;
    bool m_live = false;
    int m_band = -1;
    int m_playlist = -1;
    int m_entry = 0;
    int m_quiet = 0;
    quint16 m_served = 0;
};
