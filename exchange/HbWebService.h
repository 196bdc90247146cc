// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/FullDbDocument.h"
#include "exchange/SoapClient.h"

// The three operations of the web service, with their parameters in the
// service's order and types. Calls block; see SoapClient.
class HbWebService
{
public:
    static constexpr const char *ServiceName = "hbWebService";
    static constexpr const char *PortName = "hbWebServicePort";

    // The largest reply each call takes: a counter is a number, an upload's
    // reply a short message, a download's the document.
    static constexpr qint64 MaxCounterReply = 8 * 1024;
    static constexpr qint64 MaxPostReply = 1024 * 1024;
    static constexpr qint64 MaxFetchReply = FullDbDocument::MaxSize;

    explicit HbWebService(const SoapSettings &settings);

    void setCancelFlag(const std::atomic_bool *cancel) { m_client.setCancelFlag(cancel); }
    // Each call from now on ends at the latest `ms` later (see SoapClient).
    void setCallLimit(int ms) { m_client.setCallLimit(ms); }
    // The service description, read by the first call unless given here: one
    // transfer reads it once.
    void setDescription(const std::optional<WsdlDescription> &description) { m_client.setDescription(description); }
    const std::optional<WsdlDescription> &description() const { return m_client.description(); }

    // The service's counter of the schema; -1 when the call fails or the
    // answer is not an integer (*error says why).
    int getMaxCounter(const QString &schema, const QString &language, QString *error);
    // A service reply carrying the schema's document in "Result".
    SoapResult fetchFullDb(const QString &user, const QString &password, int counter, const QString &schema,
                           const QString &language);
    // A service reply about the stored document.
    SoapResult postFullDb(const QString &user, const QString &password, int counter, const QString &document,
                          const QString &mac, const QString &schema, const QString &language);

private:
    SoapClient m_client;
};
