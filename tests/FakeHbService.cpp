// SPDX-License-Identifier: MIT
#include "FakeHbService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

namespace {

// One service operation: its name, the XSD type of each argument in order (arg0, arg1, …) and its
// return type. The description writers and the request checks in answer both read this table.
struct Operation
{
    const char *name;
    QList<const char *> types; // of arg0, arg1, ...
    const char *returns;
};

// A function-local static, so the pointers that find returns stay valid for as long as the program
// runs.
const QList<Operation> &operations()
{
    static const QList<Operation> ops = {
        {"getMaxCounter", {"string", "string"}, "int"},
        {"fetchFullDb", {"string", "string", "int", "string", "string"}, "string"},
        {"postFullDb", {"string", "string", "int", "string", "string", "string", "string"}, "string"},
    };
    return ops;
}

// Exact, case-sensitive name match. For an unknown name it returns nullptr, which answer turns
// into a fault.
const Operation *find(const QString &name)
{
    for (const Operation &op : operations())
        if (name == QLatin1String(op.name))
            return &op;
    return nullptr;
}

// Only &, < and > are replaced, plus CR as a character reference. A literal CR would be turned
// into LF by any XML parser's line-end handling, while the reference keeps CR LF text intact.
QByteArray escape(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '\r': out += QLatin1String("&#xd;"); break;
        default: out += c;
        }
    }
    return out.toUtf8();
}

// The endpoint path. The description is served at Path?wsdl, its imports at ?wsdl=1 and ?xsd=1,
// and POSTs must target this path or somewhere under it.
constexpr const char *Path = "/HarbiloWs/HbWebService";

} // namespace

// Every request the HttpResponder receives, GET or POST, is answered by answer through this
// callback.
FakeHbService::FakeHbService(Style style, const QSslConfiguration &tls, QObject *parent)
    : QObject(parent), m_style(style), m_http([this](const HttpResponder::Request &r) { return answer(r); }, tls)
{
}

QString FakeHbService::wsdlUrl() const
{
    return m_http.url(QLatin1String(Path) + QLatin1String("?wsdl"));
}

QString FakeHbService::wsdlSetting() const
{
    return wsdlUrl().mid(wsdlUrl().indexOf(QLatin1String("://")) + 3);
}

QString FakeHbService::nameSpace() const
{
    // Unqualified and Split share one namespace; only Qualified uses another.
    return m_style == Qualified ? QStringLiteral("urn:example:harbilo:service") : QStringLiteral("http://ws.harbilo/");
}

QStringList FakeHbService::callsOf(const QString &operation) const
{
    // Searches from the newest call, so it returns the arguments of the latest call. It returns an
    // empty list when the operation was never called.
    for (auto it = calls.crbegin(); it != calls.crend(); ++it)
        if (it->operation == operation)
            return it->args;
    return {};
}

int FakeHbService::count(const QString &operation) const
{
    return int(std::count_if(calls.cbegin(), calls.cend(), [&](const Call &c) { return c.operation == operation; }));
}

QString FakeHbService::replyFor(const QString &document, const QString &message, int counter)
{
    // Counter is stored as a decimal string, not a JSON number, and the object is written
    // compactly, as the default postReply shows.
    QJsonObject o;
    o.insert(QStringLiteral("Result"), document);
    o.insert(QStringLiteral("Message"), message);
    o.insert(QStringLiteral("Counter"), QString::number(counter));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QByteArray FakeHbService::schema(bool standalone) const
{
    // int arguments are required and the others have minOccurs 0. Each operation also gets a
    // Response element whose only child is an optional "return".
    const bool qualified = m_style == Qualified;
    QByteArray s = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:tns=\"" + nameSpace().toUtf8()
                   + "\" version=\"1.0\" targetNamespace=\"" + nameSpace().toUtf8() + "\""
                   + (qualified ? " elementFormDefault=\"qualified\"" : "") + ">\n";
    for (const Operation &op : operations()) {
        QByteArray params;
        for (int i = 0; i < op.types.size(); ++i)
            params += "<xs:element name=\"arg" + QByteArray::number(i) + "\" type=\"xs:" + op.types.at(i) + "\""
                      + (qstrcmp(op.types.at(i), "int") == 0 ? "" : " minOccurs=\"0\"") + "/>";
        const QByteArray name(op.name);
        // One request type written inline, the others named, as generators do both.
        if (qualified && name == "getMaxCounter")
            s += "<xs:element name=\"" + name + "\"><xs:complexType><xs:sequence>" + params
                 + "</xs:sequence></xs:complexType></xs:element>\n";
        else
            s += "<xs:element name=\"" + name + "\" type=\"tns:" + name + "\"/>\n<xs:complexType name=\"" + name
                 + "\"><xs:sequence>" + params + "</xs:sequence></xs:complexType>\n";
        s += "<xs:element name=\"" + name + "Response\" type=\"tns:" + name + "Response\"/>\n<xs:complexType name=\""
             + name + "Response\"><xs:sequence><xs:element name=\"return\" type=\"xs:" + op.returns
             + "\" minOccurs=\"0\"/></xs:sequence></xs:complexType>\n";
    }
    s += "</xs:schema>\n";
    // The XML declaration is added only when the schema is served on its own at ?xsd=1, not when
    // it sits inside the WSDL types.
    return standalone ? "<?xml version='1.0' encoding='UTF-8'?>" + s : s;
}

QByteArray FakeHbService::wsdl(bool imported) const
{
    const QByteArray ns = nameSpace().toUtf8();
    const QByteArray address = m_http.url(QLatin1String(Path)).toUtf8();
    // The unqualified styles write WSDL elements in the default namespace, the
    // qualified one with a wsdl: prefix.
    const QByteArray w = m_style == Qualified ? "wsdl:" : "";
    // Builds the definitions start tag, with targetNs used both as tns and as targetNamespace.
    // `extra` goes just before targetNamespace, so it must be empty or end with a space.
    auto open = [&](const QByteArray &targetNs, const QByteArray &extra) {
        return "<?xml version='1.0' encoding='UTF-8'?>\n<" + w + "definitions "
               + (m_style == Qualified ? "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\""
                                       : "xmlns=\"http://schemas.xmlsoap.org/wsdl/\"")
               + " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\""
                 " xmlns:wsam=\"http://www.w3.org/2007/05/addressing/metadata\""
                 " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:tns=\"" + targetNs + "\" " + extra
               + "targetNamespace=\"" + targetNs + "\" name=\"hbWebService\">\n";
    };

    // Types, messages and the port type, in the operations' namespace.
    QByteArray abstract = "<" + w + "types>\n";
    // Only the Qualified style inlines the schema. The others import it from ?xsd=1, which answer
    // serves only for those styles.
    if (m_style == Qualified)
        abstract += schema(false);
    else
        abstract += "<xsd:schema><xsd:import namespace=\"" + ns + "\" schemaLocation=\""
                    + m_http.url(QLatin1String(Path) + QLatin1String("?xsd=1")).toUtf8() + "\"/></xsd:schema>\n";
    abstract += "</" + w + "types>\n";
    // Each message has a single "parameters" part naming the wrapper element, as document/literal
    // wrapped style needs.
    for (const Operation &op : operations()) {
        const QByteArray name(op.name);
        abstract += "<" + w + "message name=\"" + name + "\"><" + w + "part name=\"parameters\" element=\"tns:" + name
                    + "\"/></" + w + "message>\n";
        abstract += "<" + w + "message name=\"" + name + "Response\"><" + w + "part name=\"parameters\" element=\"tns:"
                    + name + "Response\"/></" + w + "message>\n";
    }
    abstract += "<" + w + "portType name=\"HbWebService\">\n";
    for (const Operation &op : operations()) {
        const QByteArray name(op.name);
        abstract += "<" + w + "operation name=\"" + name + "\"><" + w + "input wsam:Action=\"" + ns + "HbWebService/"
                    + name + "Request\" message=\"tns:" + name + "\"/><" + w + "output message=\"tns:" + name
                    + "Response\"/></" + w + "operation>\n";
    }
    abstract += "</" + w + "portType>\n";
    // The imported part is only the abstract half, in the operations' namespace.
    if (imported)
        return open(ns, "") + abstract + "</" + w + "definitions>\n";

    // The binding and the service; a split description imports the rest from
    // ?wsdl=1 and lives in a namespace of its own.
    const bool split = m_style == Split;
    const QByteArray serviceNs = split ? "http://impl.harbilo/" : ns;
    // In the Split style the port type lives in the imported namespace, so it is referenced
    // through the ns1 prefix bound to that namespace.
    const QByteArray portType = split ? "ns1:HbWebService" : "tns:HbWebService";
    QByteArray d = open(serviceNs, split ? "xmlns:ns1=\"" + ns + "\" " : "");
    if (split)
        d += "<import namespace=\"" + ns + "\" location=\""
             + m_http.url(QLatin1String(Path) + QLatin1String("?wsdl=1")).toUtf8() + "\"/>\n";
    else
        d += abstract;
    d += "<" + w + "binding name=\"hbWebServicePortBinding\" type=\"" + portType + "\">"
         "<soap:binding transport=\"http://schemas.xmlsoap.org/soap/http\" style=\"document\"/>\n";
    for (const Operation &op : operations())
        d += "<" + w + "operation name=\"" + QByteArray(op.name) + "\"><soap:operation soapAction=\"\"/><" + w
             + "input><soap:body use=\"literal\"/></" + w + "input><" + w + "output><soap:body use=\"literal\"/></" + w
             + "output></" + w + "operation>\n";
    d += "</" + w + "binding>\n";
    // A second service first, so the client has to choose by name.
    const QByteArray port = "port name=\"hbWebServicePort\" binding=\"tns:hbWebServicePortBinding\">";
    // Both services use the same port name and binding, so only the service name tells them apart.
    // The first one points at an address nothing answers on.
    d += "<" + w + "service name=\"otherService\"><" + w + port
         + "<soap:address location=\"http://127.0.0.1:1/nowhere\"/></" + w + "port></" + w + "service>\n";
    d += "<" + w + "service name=\"hbWebService\"><" + w + port
         + "<soap:address location=\"" + address + "\"/></" + w + "port></" + w + "service>\n</" + w + "definitions>\n";
    return d;
}

QByteArray FakeHbService::envelope(const QString &operation, const QString &value) const
{
    // Matches the schema: only the Qualified style puts "return" in the namespace. The wrapper
    // element is always in it.
    const QByteArray ret = m_style == Qualified ? "ns2:return" : "return";
    return "<?xml version='1.0' encoding='UTF-8'?><S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<S:Body><ns2:" + operation.toUtf8() + "Response xmlns:ns2=\"" + nameSpace().toUtf8() + "\"><" + ret + ">"
           + escape(value) + "</" + ret + "></ns2:" + operation.toUtf8() + "Response></S:Body></S:Envelope>";
}

QByteArray FakeHbService::fault(const QString &text) const
{
    // A SOAP 1.1 Server fault. Its callers pair it with status 500.
    return "<?xml version='1.0' encoding='UTF-8'?><S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<S:Body><S:Fault><faultcode>S:Server</faultcode><faultstring>" + escape(text)
           + "</faultstring></S:Fault></S:Body></S:Envelope>";
}

HttpResponder::Response FakeHbService::answer(const HttpResponder::Request &request)
{
    HttpResponder::Response response;
    // Each GET is counted, including those answered with 404.
    if (request.method == "GET") {
        ++descriptionFetches;
        if (request.target.endsWith("?wsdl"))
            response.body = wsdl(false);
        else if (request.target.endsWith("?wsdl=1") && m_style == Split)
            response.body = wsdl(true);
        else if (request.target.endsWith("?xsd=1") && m_style != Qualified)
            response.body = schema(true);
        else
            response.status = 404;
        // Runs after the body or the 404 is chosen, so it can override either.
        if (shapeDescription)
            shapeDescription(request, response);
        return response;
    }
    // Records the reason, turns the response into a 500 with a fault body and returns it, for an
    // immediate return.
    auto refuse = [&](const QString &why) {
        refused << why;
        response.status = 500;
        response.body = fault(why);
        return response;
    };
    // The endpoint, or a place under it that a redirect names.
    if (request.method != "POST" || !request.target.startsWith(Path))
        return refuse(QStringLiteral("no such endpoint"));
    // A SOAP 1.1 request needs a text/xml content type and a SOAPAction header; any value of that
    // header is accepted.
    if (!request.headers.value("content-type").startsWith("text/xml") || !request.headers.contains("soapaction"))
        return refuse(QStringLiteral("not a SOAP 1.1 request"));

    // Envelope > Body > wrapper > parameters.
    QXmlStreamReader xml(request.body);
    QString operation;
    QStringList args;
    // Depth 1 is Envelope, 2 is Body (its name is not checked), 3 is the wrapper that names the
    // operation, and 4 is one argument.
    int depth = 0;
    QString text;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // Clearing on every start tag means an argument's text holds only the characters read
            // since its own start tag.
            text.clear();
            if (depth == 1 && xml.name() != QLatin1String("Envelope"))
                return refuse(QStringLiteral("no envelope"));
            if (depth == 3) {
                operation = xml.name().toString();
                if (xml.namespaceUri() != nameSpace())
                    return refuse(QStringLiteral("unexpected element (uri:\"%1\", local:\"%2\")")
                                      .arg(xml.namespaceUri().toString(), operation));
            }
            if (depth == 4) {
                const QString expectedNs = m_style == Qualified ? nameSpace() : QString();
                // The expected name comes from the number of arguments collected so far, so the
                // arguments must come in order as arg0, arg1, …. A skipped or swapped one is
                // refused.
                const QString expectedName = QStringLiteral("arg%1").arg(args.size());
                if (xml.name() != expectedName || xml.namespaceUri() != expectedNs)
                    return refuse(QStringLiteral("unexpected element (uri:\"%1\", local:\"%2\"), expected %3")
                                      .arg(xml.namespaceUri().toString(), xml.name().toString(), expectedName));
            }
            if (depth > 4)
                return refuse(QStringLiteral("unexpected nesting"));
        } else if (token == QXmlStreamReader::Characters) {
            text += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            // An empty argument element adds "".
            if (depth == 4)
                args << text;
            --depth;
        }
    }
    if (xml.hasError())
        return refuse(QStringLiteral("malformed request: %1").arg(xml.errorString()));
    const Operation *op = find(operation);
    if (!op)
        return refuse(QStringLiteral("no operation %1").arg(operation));
    // For example, getMaxCounter with only arg0 is refused with "getMaxCounter takes 2 parameters,
    // got 1".
    if (args.size() != op->types.size())
        return refuse(QStringLiteral("%1 takes %2 parameters, got %3")
                          .arg(operation)
                          .arg(op->types.size())
                          .arg(args.size()));
    for (int i = 0; i < args.size(); ++i) {
        bool isInt = true;
        // Only int parameters are parsed: "12" passes, while "" or "x" as fetchFullDb's third
        // argument gives "arg2 is not an int".
        if (qstrcmp(op->types.at(i), "int") == 0)
            args.at(i).toInt(&isInt);
        if (!isInt)
            return refuse(QStringLiteral("arg%1 is not an int").arg(i));
    }
    // A call is recorded only once every check has passed. The delay applies even when a fault is
    // configured, and it is 0 for operations without an entry.
    calls.append(Call{operation, args});
    response.delayMs = delayMs.value(operation);
    // A configured fault takes the place of the normal reply for that operation.
    if (faults.contains(operation)) {
        response.status = 500;
        response.body = fault(faults.value(operation));
    } else {
        const QString value = operation == QLatin1String("getMaxCounter") ? QString::number(counter)
                              : operation == QLatin1String("fetchFullDb") ? fetchReply
                                                                          : postReply;
        response.body = envelope(operation, value);
    }
    // Runs last and only for valid calls, so it sees the final status and body.
    if (shape)
        shape(request, operation, response);
    return response;
}
