// SPDX-License-Identifier: MIT
#include "exchange/CloudTransfer.h"

#include "base/Environment.h"
#include "base/Settings.h"
#include "base/TNaplo.h"
#include "exchange/DocumentImport.h"
#include "exchange/SecretMask.h"
#include "store/TDBMaint.h"
#include "store/Utils.h"

#include <QHostAddress>

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

// A missing "counter" setting starts the service state at 0. The timeout reaches the worker only
// while one runs, since m_worker is cleared when a worker finishes.
CloudTransfer::CloudTransfer(Environment &environment, TDBMaint &db, QObject *parent)
    : QObject(parent), isOnline(&IsOnline), m_environment(environment), m_db(db)
{
    m_service.ServerCounter = environment.settings().readInt(QStringLiteral("counter"), 0);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        if (m_worker)
            m_worker->timeLimitReached();
    });
}

CloudTransfer::~CloudTransfer()
{
    // The worker is told to stop and then waited for, so its thread has ended before this object's
    // members are destroyed.
    if (m_worker) {
        m_worker->abandon();
        m_worker->wait();
    }
}

bool CloudTransfer::online() const
{
    // A service on this machine needs no network.
    if (isLoopbackHost(SoapClient::descriptionUrl(m_wsdl).host()))
        return true;
    // An empty isOnline function counts as offline, because it is checked before it is called.
    return isOnline && isOnline();
}

SoapSettings CloudTransfer::soapSettings() const
{
    return SoapSettings::fromSettings(m_environment.settings(), m_wsdl);
}

QString CloudTransfer::redact(QString text) const
{
    return SecretMask::shown(text, m_signIn.password);
}

void CloudTransfer::log(const QString &line)
{
    m_environment.log().AddLine(redact(line));
}

void CloudTransfer::logCallError(const char *operation, const QString &error)
{
    if (!error.isEmpty())
        log(QLatin1String(operation) + QLatin1String(": ") + error);
}

void CloudTransfer::run(TwsThread *worker, int limitMs, const std::function<void()> &done)
{
    // m_worker is set before start, so isRunning() is already true and a second start is refused.
    m_worker = worker;
    worker->setTimeLimit(limitMs);
    connect(worker, &QThread::finished, this, [this, worker, done] {
        // The order matters. The timer stops first. m_worker is cleared before done() runs, so
        // done() can start the next worker through run(), as the counter check does for the
        // upload. The worker is deleted only after done() has read its results.
        m_limit.stop();
        m_worker = nullptr;
        done();
        worker->deleteLater();
    });
    // The timer starts before the worker, so the limit is measured from the main thread's start of
    // the call.
    m_limit.start(limitMs);
    worker->start();
}

void CloudTransfer::finish(CloudOutcome outcome)
{
    // Every text is redacted before it is emitted. The sign-in is then cleared, so the password is
    // not kept once the transfer has ended.
    outcome.maxCounter = maxCounter;
    outcome.report = redact(outcome.report);
    // The list of rows left out is bounded and made visible where it is made:
    // masked only, so that a download shows it whole, as a restore does.
    outcome.skipped = SecretMask::masked(outcome.skipped, m_signIn.password);
    outcome.message = redact(outcome.message);
    outcome.error = redact(outcome.error);
    m_signIn = CloudSignIn{};
    emit finished(outcome);
}

bool CloudTransfer::startUpload(const CloudSignIn &signIn)
{
    // A running transfer refuses the start and leaves the current sign-in untouched.
    if (m_worker)
        return false;
    m_signIn = signIn;
    uploadPending = true;
    startCounterCheck(signIn.schema);
    return true;
}

void CloudTransfer::startCounterCheck(const QString &schema)
{
    // The counter is reset so that a value from an earlier transfer is never reported.
    maxCounter = -1;
    // When offline, finished() is emitted before startUpload() returns true, and no worker is
    // made.
    if (!online()) {
        uploadPending = false;
        CloudOutcome outcome;
        outcome.status = CloudOutcome::NoNetwork;
        finish(outcome);
        return;
    }
    auto *worker = new TwsCounterThread(soapSettings(), schema, m_environment.texts().LanguageCode(), this);
    run(worker, m_limits.counterMs, [this, worker] { counterChecked(worker); });
}

void CloudTransfer::counterChecked(TwsCounterThread *worker)
{
    maxCounter = worker->result();
    uploadPending = false;
    CloudOutcome outcome;
    // A negative result means the check failed. That number is appended to the logged text.
    if (maxCounter < 0) {
        log(m_environment.texts().Text("upFailed") + QString::number(maxCounter));
        logCallError("getMaxCounter", worker->callError());
        outcome.status = CloudOutcome::CounterFailed;
        outcome.error = worker->callError();
        finish(outcome);
        return;
    }
    // Local counter 5 against the service's 7 stops the upload. 7 against 7 goes ahead.
    if (m_service.ServerCounter < maxCounter) {
        outcome.status = CloudOutcome::ServiceNewer;
        finish(outcome);
        return;
    }
    // The worker receives the database file name and the current ServerCounter. It reads the
    // database through its own connection.
    auto *upload = new TwsUploadThread(soapSettings(), m_db.ConnectionString(), m_signIn, m_service.ServerCounter,
                                       LocalMac(), m_environment.texts().LanguageCode(), this);
    // The counter check read the service description: the upload uses it.
    upload->setDescription(worker->description());
    // The limit counts again from the moment the document is ready.
    connect(upload, &TwsUploadThread::documentReady, this, [this, upload] {
        // The limit restarts only while this upload is still the running worker. A late
        // documentReady therefore cannot arm the timer for nothing.
        if (m_worker == upload)
            m_limit.start(m_limits.uploadMs);
    });
    run(upload, m_limits.uploadMs, [this, upload] { uploadFinished(upload); });
}

void CloudTransfer::uploadFinished(TwsUploadThread *worker)
{
    exchangeReport = worker->result();
    CloudOutcome outcome;
    outcome.report = exchangeReport;
    // This is checked first. When the document fails, nothing was sent and the result is empty
    // anyway.
    if (worker->documentFailed()) {
        log(m_environment.texts().Text("expFailed") + QLatin1Char(' ') + worker->callError());
        outcome.status = CloudOutcome::DocumentFailed;
        outcome.error = worker->callError();
        finish(outcome);
        return;
    }
    // An empty reply means a failed upload. exchangeReport is empty here, so the first log line
    // holds only the text.
    if (exchangeReport.isEmpty()) {
        log(m_environment.texts().Text("upFailed") + exchangeReport);
        logCallError("postFullDb", worker->callError());
        outcome.status = CloudOutcome::UploadFailed;
        outcome.error = worker->callError();
        finish(outcome);
        return;
    }
    log(exchangeReport);
    ServiceState &service = m_service;
    // The reply updates m_service. Its new ServerCounter is saved to the "counter" setting, so the
    // next run starts from it.
    parseServiceReply(exchangeReport, service);
    m_environment.settings().writeInt(QStringLiteral("counter"), service.ServerCounter);
    log(service.ServiceMessage + QLatin1Char(' ') + exchangeReport);
    outcome.status = CloudOutcome::Uploaded;
    outcome.message = service.ServiceMessage;
    finish(outcome);
}

bool CloudTransfer::startDownload(const CloudSignIn &signIn)
{
    if (m_worker)
        return false;
    m_signIn = signIn;
    // When offline, finished() arrives before this returns true.
    if (!online()) {
        CloudOutcome outcome;
        outcome.upload = false;
        outcome.status = CloudOutcome::NoNetwork;
        finish(outcome);
        return true;
    }
    exchangeReport.clear();
    // The worker gets the import options and a copy of the service state as they stand now. It
    // imports on its own connection to the database file.
    auto *worker = new TwsDownloadThread(soapSettings(), m_db.ConnectionString(), signIn,
                                         ImportOptions::of(m_environment), m_service, this);
    run(worker, m_limits.downloadMs, [this, worker] { downloadFinished(worker); });
    return true;
}

void CloudTransfer::downloadFinished(TwsDownloadThread *worker)
{
    const ImportResult &result = worker->result();
    exchangeReport = result.report;
    CloudOutcome outcome;
    outcome.upload = false;
    outcome.report = exchangeReport;
    // An empty report means the import never ran, whether the fetch failed, timed out or was
    // refused.
    if (exchangeReport.isEmpty()) {
        // Nothing was imported: the database is as it was.
        log(m_environment.texts().Text("dnFailed") + exchangeReport);
        logCallError("fetchFullDb", worker->callError());
        outcome.status = CloudOutcome::DownloadFailed;
        outcome.error = worker->callError();
        finish(outcome);
        return;
    }
    ServiceState &service = m_service;
    // The service message is taken even when the import failed.
    service.ServiceMessage = result.service.ServiceMessage;
    if (result.ok()) {
        // Only a copy that arrived whole says which counter the database now matches.
        service.ServerCounter = result.service.ServerCounter;
        m_environment.settings().writeInt(QStringLiteral("counter"), service.ServerCounter);
        outcome.status = CloudOutcome::Downloaded;
        outcome.skipped = result.skippedReport;
    } else {
        // The counter and its setting keep their old values, since the database still matches
        // them.
        outcome.status = CloudOutcome::ImportFailed;
    }
    log(service.ServiceMessage + QLatin1Char(' ') + exchangeReport);
    outcome.message = service.ServiceMessage;
    finish(outcome);
}
