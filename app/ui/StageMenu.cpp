// SPDX-License-Identifier: MIT
#include "app/ui/StageMenu.h"

#include "base/texts/Texts.h"
#include "context/AppContext.h"
#include "exchange/ui/TfrmStageJoin.h"
#include "playlists/ui/LiveMode.h"
#include "stage/StageHost.h"
#include "stage/StageUrl.h"
#include "widgets/Messages.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

StageMenu::StageMenu(QMenuBar *bar, AppContext &context, LiveMode &live, QWidget *window, QObject *parent)
    : QObject(parent), m_context(context), m_live(live), m_window(window)
{
    // The menu bar owns the menu, and both actions are parented to the menu.
    m_menu = bar->addMenu(QStringLiteral("Stage"));
    m_menu->setObjectName(QStringLiteral("mnStage"));
    actServeStage = new QAction(QStringLiteral("Serve the members' view"), m_menu);
    actServeStage->setObjectName(QStringLiteral("actServeStage"));
    actServeStage->setCheckable(true);
    actStageJoin = new QAction(QStringLiteral("Address for the members' phones…"), m_menu);
    actStageJoin->setObjectName(QStringLiteral("actStageJoin"));
    m_menu->addAction(actServeStage);
    m_menu->addAction(actStageJoin);

    // Starting is asynchronous. Checking the action only calls start(), and the host's serving or
    // failed signal later runs served() or failed().
    m_host = new StageHost(context.environment(), context.db(), this);
    connect(actServeStage, &QAction::toggled, this, &StageMenu::serveToggled);
    connect(actStageJoin, &QAction::triggered, this, &StageMenu::showJoin);
    connect(m_host, &StageHost::serving, this, &StageMenu::served);
    connect(m_host, &StageHost::failed, this, &StageMenu::failed);
}

StageMenu::~StageMenu() = default;

TfrmStageJoin *StageMenu::joinDialog() const
{
    return m_join;
}

void StageMenu::setChecked(bool on)
{
    // The blocker keeps this programmatic uncheck from reaching serveToggled, which would end live
    // mode and stop the host a second time.
    const QSignalBlocker block(actServeStage);
    actServeStage->setChecked(on);
}

void StageMenu::serveToggled(bool on)
{
    if (on) {
        m_host->start();
        return;
    }
    // What plays ends where members saw it, before that server goes.
    if (m_live.served())
        m_live.endNow();
    // Serving port 0 tells live mode that no server takes its steps any more.
    m_host->stop();
    m_live.setServed(0);
}

void StageMenu::served()
{
    // The host's link port goes to live mode, and then the join dialog comes up without being
    // asked for.
    m_live.setServed(m_host->linkPort());
    showJoin();
}

void StageMenu::failed(const QString &message)
{
    setChecked(false);
    // Live steps never move on to another server by themselves.
    if (m_live.served())
        m_live.endNow();
    m_live.setServed(0);
    Messages::error(m_window, m_context.texts(), message);
}

void StageMenu::showJoin()
{
    // m_join is a QPointer, so a deleted dialog reads as null and is built again; otherwise the
    // one dialog is reused.
    if (!m_join)
        m_join = new TfrmStageJoin(m_context.texts(), m_window);
    m_join->showFor(StageUrl::url(m_context.settings(), m_context.texts()));
}

void StageMenu::closing()
{
    // endNow runs before stop, while the server can still carry the ending to members.
    m_live.endNow();
    m_host->stop();
}
