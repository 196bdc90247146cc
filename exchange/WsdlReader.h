// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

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

// What a SOAP 1.1 call needs from a WSDL 1.1 service description and the
// schemas it carries or imports.
struct WsdlDescription
{
    QString targetNamespace;
    QUrl endpoint;            // soap:address of the chosen service and port
    QList<QUrl> schemasToRead; // imported schemas not read yet

    QHash<QString, WsdlName> requestElements; // operation -> wrapper element
    QHash<QString, QString> soapActions;      // operation -> SOAPAction
    // Schema knowledge, keyed "{namespace}name".
    QHash<QString, QString> elementTypes;             // global element -> its named type
    QHash<QString, QList<WsdlName>> elementChildren;  // global element -> local elements of its own type
    QHash<QString, QList<WsdlName>> typeChildren;     // complex type -> local elements

    // The operation as the description declares it; an operation it does not
    // describe is called with a wrapper named after it in the target namespace.
    WsdlOperation operation(const QString &name) const;
};

namespace WsdlReader {

// Reads a WSDL 1.1 description fetched from `base`: its target namespace, the
// address of port `port` of service `service` (names matched exactly, else
// ignoring letter case), the operations, and the inline schemas. False with
// *error when the text is not a description or lacks that service and port.
bool readDefinitions(const QByteArray &xml, const QUrl &base, const QString &service, const QString &port,
                     WsdlDescription &out, QString *error);

// Adds an imported schema fetched from `base` (and the schemas it imports in turn).
bool readSchema(const QByteArray &xml, const QUrl &base, WsdlDescription &out, QString *error);

} // namespace WsdlReader
