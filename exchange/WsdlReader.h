// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

// An element name with its namespace; an empty namespace means unqualified.
struct WsdlName
{
    QString ns;
    QString name;
};

// How one operation is called in document/literal style: the request's
// wrapper element and, in order, the elements of its parameters.
struct WsdlOperation
{
    WsdlName request;
    QList<WsdlName> parameters; // empty when the schema does not describe them
    QString soapAction;
};

// What a SOAP 1.1 call needs from a WSDL 1.1 service description, the
// descriptions it imports and their schemas.
struct WsdlDescription
{
    QString targetNamespace;
    QUrl endpoint; // soap:address of the chosen service and port

    QHash<QString, WsdlName> requestElements; // operation -> wrapper element
    QHash<QString, QString> soapActions;      // operation -> SOAPAction
    // Schema knowledge, keyed "{namespace}name".
    QHash<QString, QString> elementTypes;            // global element -> its named type
    QHash<QString, QList<WsdlName>> elementChildren; // global element -> local elements of its own type
    QHash<QString, QList<WsdlName>> typeChildren;    // complex type -> local elements

    // The operation as the description declares it; an operation it does not
    // describe is called with a wrapper named after it in the target namespace.
    WsdlOperation operation(const QString &name) const;
};

namespace WsdlReader {

// Gets the text at an address; false with *error when it cannot.
using Fetch = std::function<bool(const QUrl &url, QByteArray &text, QString *error)>;

// Reads the description `xml` fetched from `base`, with the descriptions and
// schemas it imports (fetched through `fetch`, at most `maxImports` of them):
// the target namespace, the address of port `port` of service `service`
// (names matched exactly, else ignoring letter case), and each operation's
// request element and parameters. False with *error when a text is not a
// description or schema, an import cannot be fetched, or the service and
// port are missing.
bool read(const QByteArray &xml, const QUrl &base, const QString &service, const QString &port, const Fetch &fetch,
          int maxImports, WsdlDescription &out, QString *error);

} // namespace WsdlReader
