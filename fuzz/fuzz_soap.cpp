// SPDX-License-Identifier: MIT
// The web service's texts: a SOAP reply, and a service description (its
// imports answered with the same text).
#include "FuzzSupport.h"

#include "exchange/SoapClient.h"
#include "exchange/WsdlReader.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    // A reply must either succeed with an empty error or fail with a reason, and a SOAP fault
    // always counts as a failure.
    const SoapResult reply = SoapClient::readReply(bytes);
    Fuzz::require(reply.ok() == reply.error.isEmpty(), "a reply is read or refused with a reason");
    Fuzz::require(!reply.fault || !reply.ok(), "a fault is a failed call");

    WsdlDescription description;
    QString error;
    // The fetch ignores the URL it is given and always succeeds with the input itself, so every
    // import resolves to the same text.
    const WsdlReader::Fetch fetch = [&](const QUrl &, QByteArray &text, QString *) {
        text = bytes;
        return true;
    };
    const bool read = WsdlReader::read(bytes, QUrl(QStringLiteral("http://127.0.0.1/ws?wsdl")),
                                       QStringLiteral("hbWebService"), QStringLiteral("hbWebServicePort"), fetch, 4,
                                       description, &error);
    Fuzz::require(read == error.isEmpty(), "a description is read or refused with a reason");
    // Only a description that was read is queried. The requirement holds even when it has no
    // getMaxCounter operation, and the envelope is built just to show it does not crash.
    if (read) {
        const WsdlOperation op = description.operation(QStringLiteral("getMaxCounter"));
        Fuzz::require(!op.request.name.isEmpty(), "every operation has a named request element");
        for (const WsdlName &p : op.parameters)
            Fuzz::require(!p.name.isEmpty(), "every parameter has a name");
        SoapClient::envelope(description, QStringLiteral("getMaxCounter"), {QStringLiteral("q"), QStringLiteral("en")});
    }
    return 0;
}
