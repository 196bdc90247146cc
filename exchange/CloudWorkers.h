// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/ImportPipeline.h"
#include "exchange/ServiceState.h"
#include "exchange/SoapClient.h"

#include <QThread>
#include <atomic>
#include <optional>

class HbWebService;

// A web-service worker: one blocking call on a thread of its own. Its time
// limit is measured by the main thread, which calls timeLimitReached() when it
// runs out; the result is read on the main thread once the thread has finished.
class TwsThread : public QThread
{
    Q_OBJECT
public:
    TwsThread(const SoapSettings &soap, QObject *parent);

    // The worker's time limit, set before it starts. Its call ends at the
    // latest then, however the service trickles its answer; a counter check
    // or an upload still waits the HTTP receive limit longer for a late
    // answer (the service may have stored the copy).
    void setTimeLimit(int ms) { m_limitMs = ms; }

    // The time limit ran out before the worker was done (main thread).
    virtual void timeLimitReached() { m_timeUp = true; }
    // Aborts the pending call; the worker ends soon without a result.
    void abandon() { m_cancel = true; }

    bool timeUp() const { return m_timeUp; }
    // Why the call failed; empty when it did not. Valid once finished.
    QString callError() const { return m_callError; }

    // The service description an earlier worker of the same transfer read
    // (set before start), and the one this worker's call used (once finished).
    void setDescription(const std::optional<WsdlDescription> &description) { m_description = description; }
    const std::optional<WsdlDescription> &description() const { return m_description; }

protected:
    // The limit of this worker's call, counted from now; `lateAnswer` adds the grace.
    int callLimit(bool lateAnswer) const;
    // Ready for this worker's one call: cancel flag, time limit, description.
    void prepare(HbWebService &service, bool lateAnswer);
    // Keeps the description the call read, for the transfer's next worker.
    void keepDescription(const HbWebService &service);

    SoapSettings m_soap;
    std::optional<WsdlDescription> m_description;
    int m_limitMs = 0;
    std::atomic_bool m_cancel{false};
    std::atomic_bool m_timeUp{false};
    QString m_callError;
};

// Asks the service for the schema's counter.
class TwsCounterThread : public TwsThread
{
    Q_OBJECT
public:
    TwsCounterThread(const SoapSettings &soap, const QString &schema, const QString &language, QObject *parent);
    // The service's counter; -1 when the call failed.
    int result() const { return m_result; }

protected:
    void run() override;

private:
    QString m_schema;
    QString m_language;
    int m_result = -1;
};

struct CloudSignIn
{
    QString user;
    QString password;
    QString schema;
};

// Builds the document on its own connection to the database file and posts it.
class TwsUploadThread : public TwsThread
{
    Q_OBJECT
public:
    TwsUploadThread(const SoapSettings &soap, const QString &databaseFile, const CloudSignIn &signIn, int counter,
                    const QString &mac, const QString &language, QObject *parent);
    // The service's reply; empty when the call failed.
    QString result() const { return m_result; }
    // The document could not be built completely: nothing was sent.
    bool documentFailed() const { return m_documentFailed; }

signals:
    // The document is built; the time limit counts from here.
    void documentReady();

protected:
    void run() override;

private:
    QString m_databaseFile;
    CloudSignIn m_signIn;
    int m_counter;
    QString m_mac;
    QString m_language;
    QString m_result;
    bool m_documentFailed = false;
};

// Fetches the document and imports it, in one transaction on its own
// connection, unless the time limit ran out during the fetch.
class TwsDownloadThread : public TwsThread
{
    Q_OBJECT
public:
    TwsDownloadThread(const SoapSettings &soap, const QString &databaseFile, const CloudSignIn &signIn,
                      const ImportOptions &options, const ServiceState &service, QObject *parent);

    // Past the limit the fetch is of no use any more: it is aborted.
    void timeLimitReached() override;

    // The import's outcome; an empty report when nothing was imported.
    const ImportResult &result() const { return m_result; }

    // The checksum the reply carries for its document: the value of the
    // escaped checksum member of the "Result" text (its last one).
    static QString expectedChecksum(const QString &reply);

protected:
    void run() override;

private:
    QString m_databaseFile;
    CloudSignIn m_signIn;
    ImportOptions m_options;
    ServiceState m_service;
    ImportResult m_result;
};
