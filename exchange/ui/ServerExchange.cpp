// SPDX-License-Identifier: MIT
#include "exchange/ui/ServerExchange.h"

#include "context/AppContext.h"
#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "widgets/Messages.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/Tjsonutils.h"
#include "exchange/ui/ExchangeController.h"
#include "exchange/ui/TfrmWaiting.h"

#include <QGuiApplication>


// Wires this object once, at construction: server requests from the controller start a transfer,
// the waiting window's Cancel reaches the link, and the link's progress and end come back here.
// The controller's waiting window must therefore already exist. Once the link reports that it is
// importing, Cancel is withdrawn, so the import step itself cannot be cancelled. The link is a
// child of this object and goes with it.
ServerExchange::ServerExchange(AppContext &context, ExchangeController &controller, QWidget *window, QObject *parent)
    : QObject(parent), m_context(context), m_controller(controller), m_window(window), m_link(new ServerLink(this))
{
    setObjectName(QStringLiteral("ServerExchange"));
    connect(&controller, &ExchangeController::serverTransferRequested, this, &ServerExchange::transfer);
    TfrmWaiting *waiting = controller.waiting();
    connect(waiting, &TfrmWaiting::cancelRequested, m_link, &ServerLink::cancel);
    connect(m_link, &ServerLink::progress, waiting, &TfrmWaiting::setProgress);
    connect(m_link, &ServerLink::importing, waiting, [waiting] { waiting->setCancelable(false); });
    connect(m_link, &ServerLink::finished, this, &ServerExchange::transferFinished);
}

// Restores the override cursor only if this object set it, so the application's cursor stack stays
// balanced even when a transfer is still running at destruction.
ServerExchange::~ServerExchange()
{
    if (m_cursorSet)
        QGuiApplication::restoreOverrideCursor();
}

void ServerExchange::transfer(bool upload)
{
    if (upload)
        startServerExport();
    else
        startServerImport();
}

void ServerExchange::startServerExport()
{
    // Nothing is shown or marked busy when another exchange runs, the link is still active, or the
    // user declines the confirmation; all three checks come before prepare. The export hands over
    // the open database itself.
    if (m_controller.isBusy() || m_link->isActive() || !Messages::confirm(m_window, m_context.texts(), m_context.texts().Text("serverOwerWriteLocal")))
        return;
    // The address comes from the `server` setting; an unset setting is passed on as an empty
    // string.
    const ExchangeSettings::ServerAddress address =
        ExchangeSettings::serverAddress(m_context.settings().readString(QStringLiteral("server"), QString()));
    prepare(true);
    m_link->startServerExport(m_context.db(), address.host, address.port);
}

void ServerExchange::startServerImport()
{
    if (m_controller.isBusy() || m_link->isActive() || !Messages::confirm(m_window, m_context.texts(), m_context.texts().Text("localOwerWriteServer")))
        return;
    const ExchangeSettings::ServerAddress address =
        ExchangeSettings::serverAddress(m_context.settings().readString(QStringLiteral("server"), QString()));
    prepare(false);
    // The import runs on a connection of its own to the same file.
    m_link->startServerImport(m_context.db().ConnectionString(), ImportOptions::of(m_context.environment()), address.host,
                              address.port);
}

// Every setOverrideCursor must be matched by exactly one restoreOverrideCursor, so `m_cursorSet`
// keeps a second prepare from pushing the cursor twice. The key falls back to
// Tjsonutils::DefaultKey when the setting is unset. Cancel is offered from the start and stays
// until the link reports importing.
void ServerExchange::prepare(bool upload)
{
    m_link->setKey(m_context.settings().readString(QLatin1String(ExchangeSettings::ServerKeySetting),
                                                   QLatin1String(Tjsonutils::DefaultKey)));
    m_controller.setBusy(true);
    if (!m_cursorSet) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        m_cursorSet = true;
    }
    m_controller.showDownLoadprogress(upload);
    m_controller.waiting()->setCancelable(true);
}

// Undoes prepare in reverse: cursor, waiting window, busy flag. All of this happens before any
// message box, so the stay-on-top, application-modal waiting window cannot cover or block the
// message.
void ServerExchange::transferFinished(const ServerResult &result)
{
    if (m_cursorSet) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
    m_controller.hideWaiting();
    m_controller.setBusy(false);
    switch (result.status) {
    // A cancelled transfer ends silently.
    case ServerResult::Cancelled:
        break;
    case ServerResult::Exported:
        Messages::information(m_window, m_context.texts(), m_context.texts().Text("expSuccess"));
        break;
    case ServerResult::Imported:
        // The context learns that the database was replaced before the outcome message is shown.
        m_context.notifyDatabaseReplaced();
        // With the rows the import left out, when there were any.
        Messages::information(m_window, m_context.texts(), result.message(m_context.texts()));
        break;
    // A lost connection is a warning, worded by the text that `result.key` names.
    case ServerResult::Disconnected:
        Messages::warning(m_window, m_context.texts(), m_context.texts().Text(result.key));
        break;
    case ServerResult::ConnectFailed:
    case ServerResult::ImportFailed:
        // The address, or the import's own words: nothing was changed.
        Messages::error(m_window, m_context.texts(), result.message(m_context.texts()));
        break;
    case ServerResult::ExportFailed:
    case ServerResult::InvalidMessage:
        Messages::error(m_window, m_context.texts(), m_context.texts().Text(result.key));
        break;
    }
    // Every status reaches this signal, Cancelled included.
    emit transferCompleted(result);
}
