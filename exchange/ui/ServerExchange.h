// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/ServerLink.h"

#include <QObject>

class AppContext;
class ExchangeController;
class QWidget;

// The server place of the exchange dialog, in the window: the confirmation,
// the address from the `server` setting, the waiting window with the
// transfer's progress and Cancel, the exchange buttons disabled meanwhile,
// and the outcome's message. The transfer itself is ServerLink's.
class ServerExchange : public QObject
{
    Q_OBJECT
public:
    // Follows the controller's server requests from now on; `window` parents
    // the message boxes.
    ServerExchange(AppContext &context, ExchangeController &controller, QWidget *window, QObject *parent = nullptr);
    ~ServerExchange() override;

    // The server place was chosen for export (upload) or import.
    void transfer(bool upload);
    void startServerExport();
    void startServerImport();

    ServerLink &link() { return *m_link; }

signals:
    // A transfer has ended and its message (if any) has been shown.
    void transferCompleted(const ServerResult &result);

private:
    // Busy, cursor, waiting window; false when another exchange runs.
    void prepare(bool upload);
    void transferFinished(const ServerResult &result);

    AppContext &m_context;
    ExchangeController &m_controller;
    QWidget *m_window;
    ServerLink *m_link;
    bool m_cursorSet = false;
};
