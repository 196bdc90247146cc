// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/CloudTransfer.h"

#include <QObject>
#include <QPointer>

class AppContext;
class ExchangeController;
class TfrmLogin;
class QWidget;

// Export to and import from the web service as the window does it: the
// network check, the confirmation, the sign-in, the waiting window and the
// messages. The transfer itself is CloudTransfer's. The main window makes one;
// it answers the cloud place of the exchange dialog.
class CloudExchange : public QObject
{
    Q_OBJECT
public:
    CloudExchange(AppContext &context, ExchangeController &exchange, QWidget *window, QObject *parent = nullptr);
    ~CloudExchange() override;

    // Start-up: the wsdl setting becomes the description address.
    void readWsdlSetting();

    void startCloudExport();
    void startCloudImport();

    CloudTransfer *transfer() const { return m_transfer; }
    TfrmLogin *frmLogin() const;

signals:
    // A transfer has ended and its message has been shown.
    void transferCompleted(const CloudOutcome &outcome);

private:
    // Shows the sign-in with lastuser and the schema setting; false on Cancel.
    bool askSignIn(const QString &schemaKey, bool storeSchema, CloudSignIn &signIn);
    void transferFinished(const CloudOutcome &outcome);

    AppContext &m_context;
    ExchangeController &m_exchange;
    QWidget *m_window;
    QPointer<TfrmLogin> m_login;
    CloudTransfer *m_transfer;
};
