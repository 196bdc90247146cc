// SPDX-License-Identifier: MIT
#pragma once

#include "store/Result.h"

#include "exchange/WsdlReader.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class Settings;

// Time limits of each HTTP request, in milliseconds; 0 or less is no limit.
// Connect runs until the connection stands, send while the request goes out
// (restarted by progress), receive while the answer is awaited and read
// (restarted by every piece that arrives).
struct SoapTimeouts
{
    int connectMs = 100;
    int sendMs = 100;
    int receiveMs = 100;

    // connectTimeoutMS, sendTimeoutMS and receiveTimeoutMS of section SETTINGS.
    static SoapTimeouts fromSettings(const Settings &settings);
};

// What the calls of one transfer need, read on the main thread before it starts.
struct SoapSettings
{
    QString wsdl;    // the description's address, with or without a scheme
    SoapTimeouts timeouts;
    QString caFile;  // extra trusted certificates (PEM) besides the system's; empty for none

    // wsdl and wsCaFile of the settings file, and the time limits.
    static SoapSettings fromSettings(const Settings &settings, const QString &wsdl);
};

// The outcome of one call: the text of the operation's result, or why it failed
// (the fault string of a SOAP Fault, the HTTP error, a time limit).
struct SoapResult : Result
{
    SoapResult() : Result{Failed, {}} {}
    QString value;
    bool fault = false; // the service answered with a SOAP Fault
};

// A SOAP 1.1 client in document/literal style over HTTP(S), UTF-8 throughout.
// It reads the service description (and the schemas it imports) before the
// first call and calls the operations at the description's endpoint. Calls
// block, running a local event loop, so a worker thread can make them; one
// client belongs to the thread that uses it. Certificates are always verified.
class SoapClient
{
public:
    SoapClient(SoapSettings settings, QString service, QString port);
    ~SoapClient();
    SoapClient(const SoapClient &) = delete;
    SoapClient &operator=(const SoapClient &) = delete;

    // While *cancel is true the pending request is aborted and the call fails.
    void setCancelFlag(const std::atomic_bool *cancel) { m_cancel = cancel; }
    // From now on every request of the client ends at the latest `ms` later
    // (the description's included), however the service trickles its answer;
    // 0 or less for none.
    void setCallLimit(int ms);

    // Calls `operation` with the parameters in order (integers as decimal
    // text). A reply larger than `maxReplyBytes` fails the call as it arrives.
    // A redirect to another origin fails it too: the envelope is never sent
    // anywhere but to the description's address (or the same origin).
    SoapResult call(const QString &operation, const QStringList &args, qint64 maxReplyBytes);

    // The description loaded by the last call, if any.
    const std::optional<WsdlDescription> &description() const { return m_description; }
    // A description already read for the same transfer: the calls use it
    // instead of reading it again.
    void setDescription(std::optional<WsdlDescription> description) { m_description = std::move(description); }

    // The address of the description: "http://" is assumed when no scheme is given.
    static QUrl descriptionUrl(const QString &wsdl);
    // The request envelope of `operation`.
    static QByteArray envelope(const WsdlDescription &description, const QString &operation, const QStringList &args);
    // Reads a reply envelope: the text of the result element, or the fault.
    static SoapResult readReply(const QByteArray &body);

private:
    struct Http
    {
        int status = 0;
        QByteArray body;
        QString error; // empty when the exchange itself worked
    };
    Http request(const QUrl &url, const QByteArray *post, const QString &soapAction, qint64 maxBytes);
    bool loadDescription(QString *error);
    QString callLimitMessage(const QUrl &url) const;

    SoapSettings m_settings;
    QString m_service;
    QString m_port;
    const std::atomic_bool *m_cancel = nullptr;
    int m_callLimitMs = 0;
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::optional<WsdlDescription> m_description;
};
