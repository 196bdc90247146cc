// SPDX-License-Identifier: MIT
#include "exchange/ui/ExchangeController.h"

#include "context/AppContext.h"
#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "base/texts/Texts.h"
#include "widgets/Messages.h"
#include "exchange/BackupFiles.h"
#include "exchange/ImportWorker.h"
#include "widgets/TRadioGroup.h"
#include "exchange/ui/TfrmSavings.h"
#include "exchange/ui/TfrmWaiting.h"
#include "exchange/ui/TfrmXchange.h"

#include <QDir>


// The three dialogs are parented to the window but deleted by the destructor.
ExchangeController::ExchangeController(AppContext &context, QWidget *window, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_window(window)
    , m_xchange(new TfrmXchange(context.texts(), context.settings(), context.folder().savingsFolder(), window))
    , m_savings(new TfrmSavings(context.texts(), window))
    , m_waiting(new TfrmWaiting(context.texts(), window))
{
}

ExchangeController::~ExchangeController()
{
    // A running import thread is waited for first, so it has finished before the dialogs it
    // reports to are deleted.
    if (m_worker)
        m_worker->wait();
    delete m_xchange;
    delete m_savings;
    delete m_waiting;
}

// Returns the chosen index, 0 to 2, or -1 on Cancel; the choice is stored under indexKey and
// preselected next time, 0 when nothing is stored.
int ExchangeController::chooseTarget(const char *caption, const char *items[3], const char *indexKey)
{
    Settings &settings = m_context.settings();
    m_xchange->setWindowTitle(m_context.texts().Text(caption));
    m_xchange->rg1->setItems({m_context.texts().Text(items[0]), m_context.texts().Text(items[1]), m_context.texts().Text(items[2])});
    m_xchange->rg1->setItemIndex(settings.readInt(QLatin1String(indexKey), 0));
    if (m_xchange->exec() != QDialog::Accepted)
        return -1;
    const int index = m_xchange->rg1->itemIndex();
    settings.writeInt(QLatin1String(indexKey), index);
    return index;
}

void ExchangeController::btnExpClick()
{
    // Export also needs hasBand to be true; import does not check it.
    if (m_busy || !m_context.hasBand())
        return;
    const char *items[3] = {"expFile", "expCloud", "expServer"};
    switch (chooseTarget("dataExport", items, "exportIndex")) {
    case 0:
        exportToFile();
        break;
    case 1:
        emit cloudTransferRequested(true);
        break;
    case 2:
        emit serverTransferRequested(true);
        break;
    // Cancel returns -1 and lands here, doing nothing.
    default:
        break;
    }
}

void ExchangeController::btnImpClick()
{
    if (m_busy)
        return;
    const char *items[3] = {"impFile", "impCloud", "impServer"};
    switch (chooseTarget("dataImport", items, "importIndex")) {
    case 0:
        restoreFromFile();
        break;
    case 1:
        emit cloudTransferRequested(false);
        break;
    case 2:
        emit serverTransferRequested(false);
        break;
    default:
        break;
    }
}

void ExchangeController::exportToFile()
{
    // The backup file is written on the calling thread, unlike a restore, which runs in a worker.
    const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(m_context.db(), m_context.folder().savingsFolder());
    if (!written.ok()) {
        Messages::error(m_window, m_context.texts(), m_context.texts().Text("expFailed"));
        return;
    }
    // Success shows three parts: the success text, the file-found text, and the file's native path
    // in quotes.
    Messages::information(m_window, m_context.texts(), m_context.texts().Text("expSuccess") + QLatin1String("\r\n") + m_context.texts().Text("fileFound") + QLatin1Char('"')
                                        + QDir::toNativeSeparators(written.path) + QLatin1Char('"'));
}

void ExchangeController::restoreFromFile()
{
    // Busy is checked again because this can be reached without btnImpClick.
    if (m_busy || !Messages::confirm(m_window, m_context.texts(), m_context.texts().Text("localOwerWrite")))
        return;
    const QString folder = m_context.folder().savingsFolder();
    const QStringList names = BackupFiles::listBackupFiles(folder);
    if (names.isEmpty()) {
        Messages::error(m_window, m_context.texts(), m_context.texts().Text("noFilesRestore"));
        return;
    }
    m_savings->setNames(names);
    if (m_savings->exec() != QDialog::Accepted)
        return;

    // Checked here, so a damaged file never shows the waiting window.
    const QString path = QDir(folder).filePath(m_savings->selectedName());
    // The file is read and its checksum checked here, before any worker starts; the worker reads
    // it again and can still report ChecksumError.
    const BackupFiles::ReadResult read = BackupFiles::readBackupFile(path);
    if (!read.ok()) {
        Messages::error(m_window, m_context.texts(), m_context.texts().Text("restFailed") + QLatin1String("\r\n") + read.error);
        return;
    }
    if (!read.checksumMatches) {
        Messages::error(m_window, m_context.texts(), m_context.texts().Text("checksumerror"));
        return;
    }
    const ImportOptions options = ImportOptions::of(m_context.environment());
    // path and options are captured by value, so the job running on the worker thread needs
    // nothing else from this object.
    runImport([path, options](TDBMaint &db) { return ImportPipeline::restoreFile(db, path, options); },
              [this](const ImportResult &result) { restoreFinished(result); });
}

void ExchangeController::runImport(ImportPipeline::Job job, const std::function<void(const ImportResult &)> &done)
{
    // The waiting window and busy state are set before the thread starts, and the previous report
    // is cleared so it never shows with the new result.
    showDownLoadprogress(false);
    setBusy(true);
    m_exchangeReport.clear();
    // The worker gets the connection string, not the database object, so it can open its own
    // connection on its thread.
    auto *worker = new ImportWorker(m_context.db().ConnectionString(), std::move(job), this);
    m_worker = worker;
    // This object is the context, so the handler runs on this object's thread even though finished
    // is emitted from the worker's thread.
    connect(worker, &QThread::finished, this, [this, worker, done] {
        setBusy(false);
        hideWaiting();
        // The report is stored before done runs, so anything done triggers can already read it.
        m_exchangeReport = worker->result().report;
        done(worker->result());
        worker->deleteLater();
    });
    worker->start();
}

void ExchangeController::setBusy(bool busy)
{
    // No signal is sent when the state does not change, so a repeated setBusy(false) is quiet.
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

void ExchangeController::restoreFinished(const ImportResult &result)
{
    // The checks run in this order: a file changed since it was chosen, success, a failed
    // automatic backup, then any other failure.
    if (result.status == ImportResult::ChecksumError) {
        // The file changed after it was chosen.
        Messages::error(m_window, m_context.texts(), m_context.texts().Text("checksumerror"));
    } else if (result.ok()) {
        m_context.notifyDatabaseReplaced();
        Messages::information(m_window, m_context.texts(), m_context.texts().Text("restOver") + QLatin1String("\r\n") + result.report);
    } else if (result.status == ImportResult::NotBackedUp) {
        Messages::error(m_window, m_context.texts(), m_context.texts().Text("autoBackupFailed") + QLatin1String("\r\n") + result.report);
    } else {
        // Nothing was changed: say so, with the import's own words.
        Messages::error(m_window, m_context.texts(), m_context.texts().Text("restFailed") + QLatin1String("\r\n") + result.report);
    }
    // Emitted for every outcome, with the report as it came from the import, possibly empty.
    emit restoreCompleted(result.report);
}

void ExchangeController::showDownLoadprogress(bool upload)
{
    m_waiting->setWindowTitle(m_context.texts().Text(upload ? "uploading" : "downloading"));
    m_waiting->clearProgress();
    // The waiting window never offers Cancel here, for uploads and downloads alike.
    m_waiting->setCancelable(false);
    m_waiting->playAnimation(upload ? QStringLiteral(":/anim/UPLOAD.gif") : QStringLiteral(":/anim/DNLOAD.gif"));
    m_waiting->showCentredOn(m_window);
}

void ExchangeController::hideWaiting()
{
    m_waiting->hide();
}
