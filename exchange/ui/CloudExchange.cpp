// SPDX-License-Identifier: MIT
#include "exchange/ui/CloudExchange.h"

#include "context/AppContext.h"
#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "widgets/Messages.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/ui/ExchangeController.h"
#include "exchange/ui/TfrmLogin.h"
#include "exchange/ui/TfrmXchange.h"

#include <QLineEdit>

namespace {


// A catalogue message, with the failed call's own words on a line of their own.
QString withDetail(const QString &message, const QString &detail)
{
    // Lines are joined with CRLF; an empty detail leaves the catalogue message alone, a detail
    // "timeout" becomes its second line.
    return detail.isEmpty() ? message : message + QLatin1String("\r\n") + detail;
}

} // namespace

// The sign-in dialog is parented to the window and the transfer to this object, so the transfer
// goes when this object does.
CloudExchange::CloudExchange(AppContext &context, ExchangeController &exchange, QWidget *window, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_exchange(exchange)
    , m_window(window)
    , m_login(new TfrmLogin(context.texts(), window))
    , m_transfer(new CloudTransfer(context.environment(), context.db(), this))
{
    // One signal serves both directions: true starts an export, false an import.
    connect(&exchange, &ExchangeController::cloudTransferRequested, this,
            [this](bool upload) { upload ? startCloudExport() : startCloudImport(); });
    // Each change of the description address in the exchange dialog reaches the transfer directly,
    // on top of the start-up value from readWsdlSetting.
    connect(exchange.xchange(), &TfrmXchange::wsdlChanged, m_transfer, &CloudTransfer::setWsdl);
    connect(m_transfer, &CloudTransfer::finished, this, &CloudExchange::transferFinished);
}

CloudExchange::~CloudExchange()
{
    // m_login is guarded, so when the window has already destroyed its child dialog the pointer is
    // null and this delete does nothing.
    delete m_login;
}

TfrmLogin *CloudExchange::frmLogin() const
{
    return m_login;
}

void CloudExchange::readWsdlSetting()
{
    // StartupWsdl is used when no wsdl setting is stored.
    m_transfer->setWsdl(
        m_context.settings().readString(QStringLiteral("wsdl"), QLatin1String(ExchangeSettings::StartupWsdl)));
}

bool CloudExchange::askSignIn(const QString &schemaKey, bool storeSchema, CloudSignIn &signIn)
{
    Settings &settings = m_context.settings();
    m_login->Edit1->setText(settings.readString(QStringLiteral("lastuser"), QStringLiteral("admin")));
    m_login->Edit3->setText(settings.readString(schemaKey, QStringLiteral("quorvel")));
    const bool ok = m_login->exec() == QDialog::Accepted;
    // The fields are read even on Cancel, but only an accepted sign-in is stored or used.
    signIn = CloudSignIn{m_login->Edit1->text(), m_login->Edit2->text(), m_login->Edit3->text()};
    // The password lives no longer than the transfer that needs it.
    m_login->Edit2->clear();
    if (!ok)
        return false;
    settings.writeString(QStringLiteral("lastuser"), signIn.user);
    // Export reads the schema from "lastdbase" and never stores it; import reads and stores
    // "lastdb".
    if (storeSchema)
        settings.writeString(schemaKey, signIn.schema);
    return true;
}

void CloudExchange::startCloudExport()
{
    // Ignored while a file import runs or a transfer is under way, so two jobs never overlap.
    if (m_exchange.isBusy() || m_transfer->isRunning())
        return;
    // The network is checked before the confirmation, so the user is not asked to confirm a
    // transfer that cannot start.
    if (!m_transfer->online()) {
        Messages::error(m_window, m_context.texts(), m_context.texts().Text("noNet"));
        return;
    }
    if (!Messages::confirm(m_window, m_context.texts(), m_context.texts().Text("cloudOwerWrite")))
        return;
    CloudSignIn signIn;
    if (!askSignIn(QStringLiteral("lastdbase"), false, signIn))
        return;
    // Busy is set only after every step above succeeded; transferFinished clears it, so a
    // cancelled sign-in changes nothing.
    m_exchange.setBusy(true);
    m_exchange.showDownLoadprogress(true);
    m_transfer->startUpload(signIn);
}

void CloudExchange::startCloudImport()
{
    if (m_exchange.isBusy() || m_transfer->isRunning())
        return;
    if (!m_transfer->online()) {
        Messages::error(m_window, m_context.texts(), m_context.texts().Text("noNet"));
        return;
    }
    if (!Messages::confirm(m_window, m_context.texts(), m_context.texts().Text("localOwerWriteCloud")))
        return;
    CloudSignIn signIn;
    if (!askSignIn(QStringLiteral("lastdb"), true, signIn))
        return;
    m_exchange.setBusy(true);
    m_exchange.showDownLoadprogress(false);
    m_transfer->startDownload(signIn);
}

void CloudExchange::transferFinished(const CloudOutcome &outcome)
{
    // The waiting window is hidden and busy cleared before any message, whatever the outcome.
    m_exchange.hideWaiting();
    m_exchange.setBusy(false);
    switch (outcome.status) {
    case CloudOutcome::Uploaded:
        Messages::information(m_window, m_context.texts(), outcome.report);
        break;
    case CloudOutcome::Downloaded:
        // The rest of the program hears of the new database before the user sees the message.
        m_context.notifyDatabaseReplaced();
        // With the rows the import left out, when there were any.
        Messages::information(m_window, m_context.texts(),
                              outcome.skipped.isEmpty() ? outcome.message
                                                        : outcome.message + QLatin1String("\r\n") + outcome.skipped);
        break;
    case CloudOutcome::NoNetwork:
        Messages::error(m_window, m_context.texts(), m_context.texts().Text("noNet"));
        break;
    case CloudOutcome::ServiceNewer:
        Messages::warning(m_window, m_context.texts(), m_context.texts().Text("lateErrorUpload"));
        break;
    case CloudOutcome::CounterFailed:
        // A failed counter call shows two catalogue lines, the upload failure and the service
        // check, then the call's own error.
        Messages::error(m_window, m_context.texts(), withDetail(m_context.texts().Text("upFailed") + QLatin1String("\r\n") + m_context.texts().Text("chkWs"), outcome.error));
        break;
    case CloudOutcome::DocumentFailed:
        Messages::error(m_window, m_context.texts(), withDetail(m_context.texts().Text("expFailed"), outcome.error));
        break;
    case CloudOutcome::UploadFailed:
        Messages::error(m_window, m_context.texts(), withDetail(m_context.texts().Text("upFailed"), outcome.error));
        break;
    case CloudOutcome::DownloadFailed:
        Messages::error(m_window, m_context.texts(), withDetail(m_context.texts().Text("dnFailed"), outcome.error));
        break;
    case CloudOutcome::ImportFailed:
        // An import failure shows only the transfer's report, with no catalogue line.
        Messages::error(m_window, m_context.texts(), outcome.report);
        break;
    }
    // Emitted for every outcome, after its message.
    emit transferCompleted(outcome);
}
