// SPDX-License-Identifier: MIT
#include "exchange/ui/ExchangeController.h"

#include "app/ui/Messages.h"
#include "app/Settings.h"
#include "app/texts/Texts.h"
#include "exchange/BackupFiles.h"
#include "exchange/ui/ExchangeHost.h"
#include "exchange/ui/TRadioGroup.h"
#include "exchange/TRestoreDbThread.h"
#include "exchange/ui/TfrmSavings.h"
#include "exchange/ui/TfrmWaiting.h"
#include "exchange/ui/TfrmXchange.h"
#include "store/TDBMaint.h"

#include <QDir>

namespace {
QString text(const char *key)
{
    return Texts::Text(QLatin1String(key));
}
} // namespace

ExchangeController::ExchangeController(ExchangeHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_xchange(new TfrmXchange(host.settings(), host.exchangeWindow()))
    , m_savings(new TfrmSavings(host.exchangeWindow()))
    , m_waiting(new TfrmWaiting(host.exchangeWindow()))
{
}

ExchangeController::~ExchangeController()
{
    if (m_worker)
        m_worker->wait();
    delete m_xchange;
    delete m_savings;
    delete m_waiting;
}

int ExchangeController::chooseTarget(const char *caption, const char *items[3], const char *indexKey)
{
    Settings &settings = m_host.settings();
    m_xchange->setWindowTitle(text(caption));
    m_xchange->rg1->setItems({text(items[0]), text(items[1]), text(items[2])});
    m_xchange->rg1->setItemIndex(settings.readInt(QLatin1String(indexKey), 0));
    if (m_xchange->exec() != QDialog::Accepted)
        return -1;
    const int index = m_xchange->rg1->itemIndex();
    settings.writeInt(QLatin1String(indexKey), index);
    return index;
}

void ExchangeController::btnExpClick()
{
    if (m_busy || !m_host.hasSelectedBand())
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
    const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(m_host.db());
    if (!written.ok) {
        Messages::error(m_host.exchangeWindow(), text("expFailed"));
        return;
    }
    Messages::information(m_host.exchangeWindow(), text("expSuccess") + QLatin1String("\r\n") + text("fileFound")
                                                       + QLatin1Char('"') + QDir::toNativeSeparators(written.path)
                                                       + QLatin1Char('"'));
}

void ExchangeController::restoreFromFile()
{
    QWidget *window = m_host.exchangeWindow();
    if (m_busy || !Messages::confirm(window, text("localOwerWrite")))
        return;
    const QString folder = BackupFiles::savingsFolder();
    const QStringList names = BackupFiles::listBackupFiles(folder);
    if (names.isEmpty()) {
        Messages::error(window, text("noFilesRestore"));
        return;
    }
    m_savings->setNames(names);
    if (m_savings->exec() != QDialog::Accepted)
        return;

    const BackupFiles::ReadResult read = BackupFiles::readBackupFile(QDir(folder).filePath(m_savings->selectedName()));
    if (!read.ok) {
        Messages::error(window, text("restFailed") + QLatin1String("\r\n") + read.error);
        return;
    }
    if (!BackupFiles::checksumMatches(read.fileText)) {
        Messages::error(window, text("checksumerror"));
        return;
    }

    showDownLoadprogress(false);
    m_busy = true;
    m_exchangeReport.clear();
    auto *worker = new TRestoreDbThread(m_host.db().ConnectionString(), read.document, this);
    m_worker = worker;
    connect(worker, &TRestoreDbThread::reportReady, this, [this](const QString &report) { m_exchangeReport = report; });
    connect(worker, &QThread::finished, this, &ExchangeController::restoreFinished);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void ExchangeController::restoreFinished()
{
    m_busy = false;
    hideWaiting();
    m_host.bandChange();
    QWidget *window = m_host.exchangeWindow();
    if (!m_exchangeReport.isEmpty()) {
        m_host.reloadBandsSelectFirst();
        Messages::information(window, text("restOver") + QLatin1String("\r\n") + m_exchangeReport);
    } else {
        Messages::error(window, text("restFailed"));
    }
    emit restoreCompleted(m_exchangeReport);
}

void ExchangeController::showDownLoadprogress(bool upload)
{
    m_waiting->setWindowTitle(text(upload ? "uploading" : "downloading"));
    m_waiting->playAnimation(upload ? QStringLiteral(":/anim/UPLOAD.gif") : QStringLiteral(":/anim/DNLOAD.gif"));
    m_waiting->showCentredOn(m_host.exchangeWindow());
}

void ExchangeController::hideWaiting()
{
    m_waiting->hide();
}
