// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/ImportPipeline.h"
#include "exchange/ui/TfrmSavings.h"
#include "exchange/ui/TfrmWaiting.h"
#include "exchange/ui/TfrmXchange.h"

#include <QObject>
#include <QPointer>
#include <QString>

class AppContext;
class ImportWorker;
class QWidget;

// The export and import buttons of the Settings page and what they start:
// the exchange dialog, backup files, the import worker and the waiting
// window. The work itself is the core's (BackupFiles, ImportPipeline); this
// keeps only the dialogs. The main window owns one.
class ExchangeController : public QObject
{
    Q_OBJECT
public:
    // `window` parents the dialogs and message boxes.
    ExchangeController(AppContext &context, QWidget *window, QObject *parent = nullptr);
    ~ExchangeController() override;

    void btnExpClick();
    void btnImpClick();
    void exportToFile();
    void restoreFromFile();
    // Shows the waiting window with the upload or the download animation.
    void showDownLoadprogress(bool upload);
    void hideWaiting();

    // Runs `job` (an import on the worker's own connection) behind the waiting
    // window; `done` gets its result on the main thread once the window is gone.
    void runImport(ImportPipeline::Job job, const std::function<void(const ImportResult &)> &done);

    // The report the last import handed over.
    QString exchangeReport() const { return m_exchangeReport; }
    // A transfer or worker runs: the main window must not use the database and
    // no second exchange may start. Transfers of their own set it too.
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

    TfrmXchange *xchange() const { return m_xchange; }
    TfrmSavings *savings() const { return m_savings; }
    TfrmWaiting *waiting() const { return m_waiting; }

signals:
    // The web-service and server places: their transfers join later.
    void cloudTransferRequested(bool upload);
    void serverTransferRequested(bool upload);
    // The restore has ended and its message has been shown.
    void restoreCompleted(const QString &report);
    // An exchange started or ended (the exchange buttons follow it).
    void busyChanged(bool busy);

private:
    // Shows the dialog for export or import; the chosen place, or -1 on Cancel.
    int chooseTarget(const char *caption, const char *items[3], const char *indexKey);
    void restoreFinished(const ImportResult &result);

    AppContext &m_context;
    QWidget *m_window;
    // The dialogs are children of the main window, which may free them first.
    QPointer<TfrmXchange> m_xchange;
    QPointer<TfrmSavings> m_savings;
    QPointer<TfrmWaiting> m_waiting;
    QPointer<ImportWorker> m_worker;
    QString m_exchangeReport;
    bool m_busy = false;
};
