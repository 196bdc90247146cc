// SPDX-License-Identifier: MIT
#include "exchange/HbWebService.h"

#include "store/Utils.h"

// The client is bound to the service and its port by the names declared in the header.
HbWebService::HbWebService(const SoapSettings &settings)
    : m_client(settings, QLatin1String(ServiceName), QLatin1String(PortName))
{
}

int HbWebService::getMaxCounter(const QString &schema, const QString &language, QString *error)
{
    // The arguments go in the operation's order, schema and then language, and the reply may be at
    // most MaxCounterReply.
    const SoapResult r = m_client.call(QStringLiteral("getMaxCounter"), {schema, language}, MaxCounterReply);
    // Both failure paths write to *error, so callers must pass a non-null pointer.
    if (!r.ok()) {
        *error = r.error;
        return -1;
    }
    // The reply is trimmed before it is parsed, so surrounding whitespace is accepted. Anything
    // else that is not an integer, including an empty reply, gives -1 and a message quoting the
    // value.
    bool isInt = false;
    const int counter = r.value.trimmed().toInt(&isInt);
    if (!isInt) {
        *error = QStringLiteral("The service's counter %1 is not a number.").arg(QuotedForMessage(r.value));
        return -1;
    }
    return counter;
}

SoapResult HbWebService::fetchFullDb(const QString &user, const QString &password, int counter, const QString &schema,
                                     const QString &language)
{
    // The counter is sent as decimal text. The reply carries the whole document, so it is allowed
    // up to MaxFetchReply.
    return m_client.call(QStringLiteral("fetchFullDb"),
                         {user, password, QString::number(counter), schema, language}, MaxFetchReply);
}

SoapResult HbWebService::postFullDb(const QString &user, const QString &password, int counter, const QString &document,
                                    const QString &mac, const QString &schema, const QString &language)
{
    // The document is sent as the fourth string parameter, while the reply is limited to
    // MaxPostReply.
    return m_client.call(QStringLiteral("postFullDb"),
                         {user, password, QString::number(counter), document, mac, schema, language}, MaxPostReply);
}
