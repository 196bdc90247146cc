// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "exchange/TRestoreDbThread.h"
#include "exchange/ui/TfrmSavings.h"
#include "exchange/ui/TfrmWaiting.h"
#include "exchange/ui/TfrmXchange.h"

class ExchangeHost;

// The export and import buttons of the Settings page and what they start:
// the exchange dialog, backup files, the restore worker and the waiting
// window. The main window owns one and calls its handlers.
class ExchangeController : public QObject
{
    Q_OBJECT
public:
    explicit ExchangeController(ExchangeHost &host, QObject *parent = nullptr);
    ~ExchangeController() override;

    void btnExpClick();
    void btnImpClick();
    void exportToFile();
    void restoreFromFile();
    // Runs on the main thread when the restore worker has ended.
    void restoreFinished();
    // Shows the waiting window with the upload or the download animation.
    void showDownLoadprogress(bool upload);
    void hideWaiting();

    // The report the last worker handed over.
    QString exchangeReport() const { return m_exchangeReport; }
    // A worker runs: the main window must not use the database.
    bool isBusy() const { return m_busy; }

    TfrmXchange *xchange() const { return m_xchange; }
    TfrmSavings *savings() const { return m_savings; }
    TfrmWaiting *waiting() const { return m_waiting; }

signals:
    // The web-service and server places: their transfers join later.
    void cloudTransferRequested(bool upload);
    void serverTransferRequested(bool upload);
    // restoreFinished has shown its message.
    void restoreCompleted(const QString &report);

private:
    // Shows the dialog for export or import; the chosen place, or -1 on Cancel.
    int chooseTarget(const char *caption, const char *items[3], const char *indexKey);

    ExchangeHost &m_host;
    // The dialogs are children of the main window, which may free them first.
    QPointer<TfrmXchange> m_xchange;
    QPointer<TfrmSavings> m_savings;
    QPointer<TfrmWaiting> m_waiting;
    QPointer<TRestoreDbThread> m_worker;
    QString m_exchangeReport;
    bool m_busy = false;
};
