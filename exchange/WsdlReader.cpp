// SPDX-License-Identifier: MIT
#include "exchange/WsdlReader.h"

#include "exchange/XmlTree.h"

#include <QSet>
#include <memory>
#include <vector>

namespace {

// Builds the "{namespace}name" key that every schema table in WsdlDescription uses, the same shape
// as XmlNode::QName::key; for example namespace "urn:a" and name "x" give "{urn:a}x", and an empty
// namespace gives "{}x".
QString key(const QString &ns, const QString &name)
{
    return QLatin1Char('{') + ns + QLatin1Char('}') + name;
}

// The local elements of a complex type, in document order, through
// sequence/all/choice and content extensions.
void collectLocals(const XmlNode &node, const QString &schemaNs, bool qualifiedByDefault, QList<WsdlName> &out)
{
    // Only direct children are examined, and recursion goes only into the compositors and content
    // derivations listed below, so a complex type nested inside a local element, attributes and
    // annotations add nothing; the base attribute of an extension or restriction is not followed
    // either.
    for (const auto &c : node.children) {
        if (c->name == QLatin1String("element")) {
            const QString ref = c->attribute(QLatin1String("ref"));
            // An element without a name is no parameter that can be written.
            if (!ref.isEmpty()) {
                // A reference names a global element, always qualified.
                const XmlNode::QName q = c->resolve(ref);
                if (!q.name.isEmpty())
                    out << WsdlName{q.ns, q.name};
                continue;
            }
            const QString form = c->attribute(QLatin1String("form"));
            // A form attribute overrides the schema's elementFormDefault, and any value other than
            // "qualified" makes the element unqualified, so it gets an empty namespace.
            const bool qualified = form.isEmpty() ? qualifiedByDefault : form == QLatin1String("qualified");
            const QString name = c->attribute(QLatin1String("name"));
            if (!name.isEmpty())
                out << WsdlName{qualified ? schemaNs : QString(), name};
        } else if (c->name == QLatin1String("sequence") || c->name == QLatin1String("all")
                   || c->name == QLatin1String("choice") || c->name == QLatin1String("complexContent")
                   || c->name == QLatin1String("extension") || c->name == QLatin1String("restriction")) {
            // The same list is passed down, so elements found at any depth keep the document order
            // of the whole type.
            collectLocals(*c, schemaNs, qualifiedByDefault, out);
        }
    }
}

// A parsed document (description or schema) and where it came from.
struct Document
{
    // Move-only through unique_ptr, so a Document is moved into m_definitions; find and baseOf
    // search these trees after all parsing is done.
    std::unique_ptr<XmlNode> root;
    QUrl base;
};

// Holds the state of one read: documents are fetched from a first-in-first-out queue, each
// schema's facts go into the output as soon as it is parsed, and only after every import is read
// are the service, port, binding and port type resolved across all descriptions.
class Reader
{
public:
    // fetch and out are kept as references, so both must outlive the Reader; read uses it as a
    // temporary, which keeps this true.
    Reader(const WsdlReader::Fetch &fetch, int maxImports, WsdlDescription &out)
        : m_fetch(fetch), m_maxImports(maxImports), m_out(out)
    {
    }

    bool run(const QByteArray &xml, const QUrl &base, const QString &service, const QString &port, QString *error)
    {
        // The starting address is marked seen first, so an import chain that leads back to it does
        // not fetch it again.
        m_seen.insert(base);
        if (!addDefinitions(xml, base, error))
            return false;
        // The first successful addDefinitions put the starting description at the front of
        // m_definitions, so front() is it.
        m_out.targetNamespace = m_definitions.front().root->attribute(QLatin1String("targetNamespace"));
        // Imports may import more; the lists grow while they are read.
        while (!m_pending.isEmpty()) {
            // Taking from the front reads imports breadth-first, in the order they were queued.
            const auto [url, isSchema] = m_pending.takeFirst();
            if (m_seen.contains(url))
                continue;
            m_seen.insert(url);
            // Only documents actually fetched are counted, not duplicates skipped above; with
            // maxImports 2, the third distinct import makes m_imports 3 and fails the read before
            // it is fetched.
            if (++m_imports > m_maxImports) {
                *error = QStringLiteral("The service description imports too many documents.");
                return false;
            }
            QByteArray text;
            // A failed fetch ends the read with fetch's own error, and out keeps whatever schema
            // facts were recorded until then.
            if (!m_fetch(url, text, error))
                return false;
            // isSchema picks the expected root: imports and includes from schemas must be
            // "schema", imports from descriptions must be "definitions".
            if (!(isSchema ? addSchema(text, url, error) : addDefinitions(text, url, error)))
                return false;
        }
        return resolve(service, port, error);
    }

private:
    bool parse(const QByteArray &xml, const QUrl &base, const char *rootName, Document &doc, QString *error)
    {
        QString parseError;
        doc.root = parseXml(xml, &parseError);
        doc.base = base;
        // Only the root's local name is compared, not its namespace; the message shows the
        // parser's error when nothing parsed, else the root it found.
        if (!doc.root || doc.root->name != QLatin1String(rootName)) {
            const bool schema = qstrcmp(rootName, "schema") == 0;
            *error = QStringLiteral("%1 is not a %2: %3")
                         .arg(base.toDisplayString(),
                              QLatin1String(schema ? "schema" : "WSDL 1.1 service description"),
                              doc.root ? QStringLiteral("its root is %1").arg(doc.root->name) : parseError);
            return false;
        }
        return true;
    }

    bool addDefinitions(const QByteArray &xml, const QUrl &base, QString *error)
    {
        Document doc;
        if (!parse(xml, base, "definitions", doc, error))
            return false;
        // A WSDL import without a location is ignored; the location is resolved against the
        // importing document's address, so relative locations work at any depth of imports.
        for (const XmlNode *import : doc.root->childrenNamed(QLatin1String("import"))) {
            const QString location = import->attribute(QLatin1String("location"));
            if (!location.isEmpty())
                m_pending.append({base.resolved(QUrl(location)), false});
        }
        for (const XmlNode *types : doc.root->childrenNamed(QLatin1String("types"))) {
            // Inline schemas use the description's address as their base for relative
            // schemaLocation values.
            for (const XmlNode *schema : types->childrenNamed(QLatin1String("schema")))
                readSchema(*schema, base);
        }
        // Only descriptions are kept here; schema documents are freed after readSchema, so find
        // never searches them.
        m_definitions.push_back(std::move(doc));
        return true;
    }

    bool addSchema(const QByteArray &xml, const QUrl &base, QString *error)
    {
        Document doc;
        if (!parse(xml, base, "schema", doc, error))
            return false;
        readSchema(*doc.root, base);
        return true;
    }

    void readSchema(const XmlNode &schema, const QUrl &base)
    {
        const QString ns = schema.attribute(QLatin1String("targetNamespace"));
        // Any value but "qualified", including an absent attribute, leaves local elements
        // unqualified by default.
        const bool qualified = schema.attribute(QLatin1String("elementFormDefault")) == QLatin1String("qualified");
        for (const auto &c : schema.children) {
            const QString name = c->attribute(QLatin1String("name"));
            // Import and include are queued alike as schemas; each fetched schema is read with its
            // own targetNamespace attribute.
            if (c->name == QLatin1String("import") || c->name == QLatin1String("include")) {
                const QString location = c->attribute(QLatin1String("schemaLocation"));
                if (!location.isEmpty())
                    m_pending.append({base.resolved(QUrl(location)), true});
            } else if (c->name == QLatin1String("element") && !name.isEmpty()) {
                const QString type = c->attribute(QLatin1String("type"));
                if (!type.isEmpty()) {
                    // The type is resolved in the element's own scope and stored as a key, so
                    // operation can look it up in typeChildren; a later document declaring the
                    // same global name replaces the entry.
                    m_out.elementTypes.insert(key(ns, name), c->resolve(type).key());
                } else if (const XmlNode *inlineType = c->child(QLatin1String("complexType"))) {
                    QList<WsdlName> locals;
                    collectLocals(*inlineType, ns, qualified, locals);
                    m_out.elementChildren.insert(key(ns, name), locals);
                }
            } else if (c->name == QLatin1String("complexType") && !name.isEmpty()) {
                QList<WsdlName> locals;
                collectLocals(*c, ns, qualified, locals);
                m_out.typeChildren.insert(key(ns, name), locals);
            }
        }
    }

    // The element `element` named `name` in any description read, exactly, else ignoring case.
    const XmlNode *find(const char *element, const QString &name, const XmlNode *within = nullptr) const
    {
        // The exact pass runs over all documents before the case-insensitive pass, so an exact
        // match in a later document wins over a case-only match in an earlier one.
        for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
            for (const Document &doc : m_definitions) {
                const XmlNode *parent = within ? within : doc.root.get();
                for (const XmlNode *n : parent->childrenNamed(QLatin1String(element))) {
                    if (n->attribute(QLatin1String("name")).compare(name, cs) == 0)
                        return n;
                }
                // With a parent given, the search does not depend on the document, so one pass
                // over it is enough.
                if (within)
                    break;
            }
        }
        return nullptr;
    }

    // Only top-level children of each root are compared, so this finds the document of nodes such
    // as service; any other node gets the starting description's address.
    const QUrl &baseOf(const XmlNode *node) const
    {
        for (const Document &doc : m_definitions)
            for (const auto &c : doc.root->children)
                if (c.get() == node)
                    return doc.base;
        return m_definitions.front().base;
    }

    bool resolve(const QString &service, const QString &port, QString *error)
    {
        const XmlNode *serviceNode = find("service", service);
        // The port is searched only among the children of the chosen service.
        const XmlNode *portNode = serviceNode ? find("port", port, serviceNode) : nullptr;
        const XmlNode *address = portNode ? portNode->child(QLatin1String("address")) : nullptr;
        if (!address || address->attribute(QLatin1String("location")).isEmpty()) {
            *error = QStringLiteral("The service description has no address for port %1 of service %2.")
                         .arg(port, service);
            return false;
        }
        // A relative location is resolved against the address of the description that declares the
        // service, not the starting one.
        m_out.endpoint = baseOf(serviceNode).resolved(QUrl(address->attribute(QLatin1String("location"))));

        // The port's binding gives the SOAP actions and names the port type,
        // whose operations name the request messages.
        const XmlNode *binding = find("binding", portNode->resolve(portNode->attribute(QLatin1String("binding"))).name);
        const XmlNode *portType = nullptr;
        // A missing binding or port type is no error: the endpoint is set, and operation falls
        // back to a wrapper named after the operation.
        if (binding) {
            for (const XmlNode *op : binding->childrenNamed(QLatin1String("operation"))) {
                // The child is matched by local name in any namespace, so it is the first
                // "operation" element inside the binding operation.
                if (const XmlNode *soapOp = op->child(QLatin1String("operation")))
                    m_out.soapActions.insert(op->attribute(QLatin1String("name")),
                                             soapOp->attribute(QLatin1String("soapAction")));
            }
            portType = find("portType", binding->resolve(binding->attribute(QLatin1String("type"))).name);
        }
        if (!portType)
            return true;
        for (const XmlNode *op : portType->childrenNamed(QLatin1String("operation"))) {
            const XmlNode *input = op->child(QLatin1String("input"));
            if (!input)
                continue;
            const XmlNode *message = find("message", input->resolve(input->attribute(QLatin1String("message"))).name);
            // Only the first part of the input message is used; a part with a type instead of an
            // element gives no request element.
            const XmlNode *part = message ? message->child(QLatin1String("part")) : nullptr;
            const QString element = part ? part->attribute(QLatin1String("element")) : QString();
            if (element.isEmpty())
                continue;
            const XmlNode::QName q = part->resolve(element);
            if (q.name.isEmpty())
                continue;
            // Keyed by operation name, so of two operations with the same name the later one wins.
            m_out.requestElements.insert(op->attribute(QLatin1String("name")), WsdlName{q.ns, q.name});
        }
        return true;
    }

    const WsdlReader::Fetch &m_fetch;
    int m_maxImports;
    WsdlDescription &m_out;
    std::vector<Document> m_definitions;
    QList<std::pair<QUrl, bool>> m_pending; // address, is a schema
    QSet<QUrl> m_seen;
    int m_imports = 0;
};

} // namespace

WsdlOperation WsdlDescription::operation(const QString &name) const
{
    WsdlOperation op;
    // An operation the description does not describe, say "getMaxCounter", gets the wrapper
    // {targetNamespace}getMaxCounter.
    op.request = requestElements.value(name, WsdlName{targetNamespace, name});
    op.soapAction = soapActions.value(name);
    const QString element = key(op.request.ns, op.request.name);
    // An inline complex type takes precedence over a named type; with neither, elementTypes gives
    // an empty key and typeChildren an empty list.
    if (elementChildren.contains(element))
        op.parameters = elementChildren.value(element);
    else
        op.parameters = typeChildren.value(elementTypes.value(element));
    return op;
}

namespace WsdlReader {

bool read(const QByteArray &xml, const QUrl &base, const QString &service, const QString &port, const Fetch &fetch,
          int maxImports, WsdlDescription &out, QString *error)
{
    // The Reader is a temporary, so its references to fetch and out last only for this call.
    return Reader(fetch, maxImports, out).run(xml, base, service, port, error);
}

} // namespace WsdlReader
