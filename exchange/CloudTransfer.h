// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/CloudWorkers.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class Environment;
class TDBMaint;

// Time limits of the three workers, in milliseconds, measured on the main
// thread. Past its limit the download's fetch is aborted and nothing is
// imported. The counter check and the upload still take the service's answer
// when it comes late (the service may have stored the copy), but no later
// than the HTTP receive limit of the settings after their own.
struct CloudTimeLimits
{
    int counterMs = 10000;
    int uploadMs = 15000;
    int downloadMs = 10000;
};

// How a transfer with the web service ended.
struct CloudOutcome
{
    enum Status {
        Uploaded,       // the service answered the upload; report holds its reply
        Downloaded,     // the service's document replaced the database
        NoNetwork,      // no network connection: nothing was asked
        ServiceNewer,   // the service holds a newer copy: nothing was uploaded
        CounterFailed,  // the counter check failed: nothing was uploaded
        DocumentFailed, // the document could not be built: nothing was sent
        UploadFailed,   // the upload got no reply
        DownloadFailed, // the download got no reply in time: the database is unchanged
        ImportFailed,   // the reply was refused (checksum, no document) or its import failed: unchanged
    };
    Status status = UploadFailed;
    bool upload = true;
    int maxCounter = -1;  // the service's counter from the check
    QString report;       // the upload's reply, or the download's import report
    QString skipped;      // the rows the download's import left out; empty when none
    QString message;      // ServiceMessage after the transfer
    QString error;        // why a call failed: fault, HTTP error, time limit
    bool ok() const { return status == Uploaded || status == Downloaded; }
};

// The transfers with the web service, without windows: the counter check and
// the upload, and the download with its import. The window and quorvelctl
// ask the user (or the command line) and then start one of these; the outcome
// arrives through finished() on the main thread. The log lines, the service
// state and the counter setting are written here, the same for both. It works
// on the environment's settings, log, language and Savings folder and on the
// database `db` is connected to (a worker opens its own connection to that file).
class CloudTransfer : public QObject
{
    Q_OBJECT
public:
    CloudTransfer(Environment &environment, TDBMaint &db, QObject *parent = nullptr);
    // Abandons a running transfer and waits for its worker.
    ~CloudTransfer() override;

    // The address of the service description, as the wsdl setting holds it.
    void setWsdl(const QString &wsdl) { m_wsdl = wsdl; }
    QString wsdl() const { return m_wsdl; }
    void setTimeLimits(const CloudTimeLimits &limits) { m_limits = limits; }
    CloudTimeLimits timeLimits() const { return m_limits; }

    // Whether the service can be reached at all: a network connection, or a
    // description on this machine.
    bool online() const;
    // The network check; tests replace it.
    std::function<bool()> isOnline;

    bool isRunning() const { return m_worker != nullptr; }

    // Checks the service's counter and uploads the document unless the service
    // holds a newer copy. False when a transfer already runs.
    bool startUpload(const CloudSignIn &signIn);
    // Fetches the document and replaces the database with it. False when a transfer already runs.
    bool startDownload(const CloudSignIn &signIn);

    // What the last reply said, and the counter the database matches (the
    // counter setting at start).
    ServiceState &service() { return m_service; }

    // The state of the last transfer, as the completion handlers left it.
    int maxCounter = -1;
    bool uploadPending = false;
    QString exchangeReport;

signals:
    void finished(const CloudOutcome &outcome);

private:
    void startCounterCheck(const QString &schema);
    void counterChecked(TwsCounterThread *worker);
    void uploadFinished(TwsUploadThread *worker);
    void downloadFinished(TwsDownloadThread *worker);
    void run(TwsThread *worker, int limitMs, const std::function<void()> &done);
    void finish(CloudOutcome outcome);
    SoapSettings soapSettings() const;
    // The text as it may be shown or logged: the password masked in whatever
    // form a reply or a fault echoes it, controls escaped, cut short.
    QString redact(QString text) const;
    void log(const QString &line);
    void logCallError(const char *operation, const QString &error);

    Environment &m_environment;
    TDBMaint &m_db;
    ServiceState m_service;
    QString m_wsdl;
    CloudTimeLimits m_limits;
    CloudSignIn m_signIn;
    TwsThread *m_worker = nullptr;
    QTimer m_limit;
};
