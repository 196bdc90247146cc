// SPDX-License-Identifier: MIT
#pragma once

#include "HttpResponder.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// The web service, played on 127.0.0.1 as Java web services describe and
// answer it: a WSDL 1.1 description, document/literal SOAP 1.1 replies. It
// checks each request against its own description (wrapper element and its
// namespace, parameter names, order and namespaces) and answers a request
// that does not match with a SOAP Fault, as such a service would.
class FakeHbService : public QObject
{
    Q_OBJECT
public:
    enum Style {
        Unqualified, // schema imported from ?xsd=1, local elements unqualified (the usual default)
        Qualified,   // schema inline, elementFormDefault="qualified", another namespace and prefixes
        Split,       // unqualified, the service in a namespace of its own importing the port type's description
    };

    // With a TLS configuration (certificate and key) it answers over HTTPS.
    explicit FakeHbService(Style style = Unqualified, const QSslConfiguration &tls = {}, QObject *parent = nullptr);

    // The description's address, with and without the scheme.
    QString wsdlUrl() const;
    QString wsdlSetting() const;
    QString nameSpace() const;

    struct Call
    {
        QString operation;
        QStringList args;
    };
    QList<Call> calls;          // valid calls, in order
    QStringList refused;        // why requests were answered with a fault
    int descriptionFetches = 0; // GETs of the description or of a document it imports

    // How it answers.
    int counter = 0;                         // getMaxCounter
    QString fetchReply;                      // fetchFullDb
    QString postReply = QStringLiteral("{\"Result\":\"OK\",\"Message\":\"Upload done\",\"Counter\":\"7\"}");
    QHash<QString, int> delayMs;             // per operation
    QHash<QString, QString> faults;          // per operation: answer this fault string
    // Last changes to the answer of a valid call (status, headers, pace, ...).
    std::function<void(const HttpResponder::Request &, const QString &operation, HttpResponder::Response &)> shape;
    // The same for the answers to GETs of the description.
    std::function<void(const HttpResponder::Request &, HttpResponder::Response &)> shapeDescription;

    QStringList callsOf(const QString &operation) const;
    int count(const QString &operation) const;

    // A service reply carrying `document` in "Result", as the service writes it.
    static QString replyFor(const QString &document, const QString &message, int counter);

private:
    HttpResponder::Response answer(const HttpResponder::Request &request);
    // The description; `imported` gives the part a split description imports.
    QByteArray wsdl(bool imported) const;
    QByteArray schema(bool standalone) const;
    QByteArray envelope(const QString &operation, const QString &value) const;
    QByteArray fault(const QString &text) const;

    Style m_style;
    HttpResponder m_http;
};
