// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>

class AppContext;
class LiveMode;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class StageHost;
class TfrmStageJoin;

// The window's Stage menu: actServeStage serves the members' view from this
// editor (StageHost) and then shows how members join (dlgStageJoin, also
// actStageJoin); live steps of the Playlists page go to the server it serves.
// Failures are said in the window's message boxes; serving stops with the
// action unchecked or the window closing.
class StageMenu : public QObject
{
    Q_OBJECT
public:
    StageMenu(QMenuBar *bar, AppContext &context, LiveMode &live, QWidget *window, QObject *parent);
    ~StageMenu() override;

    QMenu *menu() const { return m_menu; }
    QAction *actServeStage = nullptr;
    QAction *actStageJoin = nullptr;
    StageHost &host() { return *m_host; }
    // The join dialog; null until first shown.
    TfrmStageJoin *joinDialog() const;
    // Shows how members join: the address and its QR code.
    void showJoin();

    // The window closes: live mode ends on the server, then serving stops.
    void closing();

private:
    void serveToggled(bool on);
    void served();
    void failed(const QString &message);
    void setChecked(bool on);

    AppContext &m_context;
    LiveMode &m_live;
    QWidget *m_window;
    QMenu *m_menu = nullptr;
    StageHost *m_host = nullptr;
    QPointer<TfrmStageJoin> m_join;
};
