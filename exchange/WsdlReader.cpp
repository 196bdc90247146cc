// SPDX-License-Identifier: MIT
#include "exchange/WsdlReader.h"

#include "exchange/XmlTree.h"

namespace {

QString key(const QString &ns, const QString &name)
{
    return QLatin1Char('{') + ns + QLatin1Char('}') + name;
}

// The local elements of a complex type, in document order, through
// sequence/all/choice and content extensions.
void collectLocals(const XmlNode &node, const QString &schemaNs, bool qualifiedByDefault, QList<WsdlName> &out)
{
    for (const auto &c : node.children) {
        if (c->name == QLatin1String("element")) {
            const QString ref = c->attribute(QLatin1String("ref"));
            if (!ref.isEmpty()) {
                // A reference names a global element, always qualified.
                const XmlNode::QName q = c->resolve(ref);
                out << WsdlName{q.ns, q.name};
                continue;
            }
            const QString form = c->attribute(QLatin1String("form"));
            const bool qualified = form.isEmpty() ? qualifiedByDefault : form == QLatin1String("qualified");
            out << WsdlName{qualified ? schemaNs : QString(), c->attribute(QLatin1String("name"))};
        } else if (c->name == QLatin1String("sequence") || c->name == QLatin1String("all")
                   || c->name == QLatin1String("choice") || c->name == QLatin1String("complexContent")
                   || c->name == QLatin1String("extension") || c->name == QLatin1String("restriction")) {
            collectLocals(*c, schemaNs, qualifiedByDefault, out);
        }
    }
}

void readSchemaNode(const XmlNode &schema, const QUrl &base, WsdlDescription &out)
{
    const QString ns = schema.attribute(QLatin1String("targetNamespace"));
    const bool qualified = schema.attribute(QLatin1String("elementFormDefault")) == QLatin1String("qualified");
    for (const auto &c : schema.children) {
        const QString name = c->attribute(QLatin1String("name"));
        if (c->name == QLatin1String("import") || c->name == QLatin1String("include")) {
            const QString location = c->attribute(QLatin1String("schemaLocation"));
            if (!location.isEmpty())
                out.schemasToRead << base.resolved(QUrl(location));
        } else if (c->name == QLatin1String("element") && !name.isEmpty()) {
            const QString type = c->attribute(QLatin1String("type"));
            if (!type.isEmpty()) {
                out.elementTypes.insert(key(ns, name), c->resolve(type).key());
            } else if (const XmlNode *inlineType = c->child(QLatin1String("complexType"))) {
                QList<WsdlName> locals;
                collectLocals(*inlineType, ns, qualified, locals);
                out.elementChildren.insert(key(ns, name), locals);
            }
        } else if (c->name == QLatin1String("complexType") && !name.isEmpty()) {
            QList<WsdlName> locals;
            collectLocals(*c, ns, qualified, locals);
            out.typeChildren.insert(key(ns, name), locals);
        }
    }
}

const XmlNode *findNamed(const XmlNode &parent, const char *element, const QString &name)
{
    const QList<const XmlNode *> all = parent.childrenNamed(QLatin1String(element));
    for (const XmlNode *n : all) {
        if (n->attribute(QLatin1String("name")) == name)
            return n;
    }
    for (const XmlNode *n : all) {
        if (n->attribute(QLatin1String("name")).compare(name, Qt::CaseInsensitive) == 0)
            return n;
    }
    return nullptr;
}

} // namespace

WsdlOperation WsdlDescription::operation(const QString &name) const
{
    WsdlOperation op;
    op.request = requestElements.value(name, WsdlName{targetNamespace, name});
    op.soapAction = soapActions.value(name);
    const QString element = key(op.request.ns, op.request.name);
    if (elementChildren.contains(element))
        op.parameters = elementChildren.value(element);
    else
        op.parameters = typeChildren.value(elementTypes.value(element));
    return op;
}

namespace WsdlReader {

bool readDefinitions(const QByteArray &xml, const QUrl &base, const QString &service, const QString &port,
                     WsdlDescription &out, QString *error)
{
    QString parseError;
    const std::unique_ptr<XmlNode> root = parseXml(xml, &parseError);
    if (!root) {
        *error = QStringLiteral("The service description is not XML: %1").arg(parseError);
        return false;
    }
    if (root->name != QLatin1String("definitions")) {
        *error = QStringLiteral("The service description is not a WSDL 1.1 document.");
        return false;
    }
    out.targetNamespace = root->attribute(QLatin1String("targetNamespace"));

    for (const XmlNode *types : root->childrenNamed(QLatin1String("types"))) {
        for (const XmlNode *schema : types->childrenNamed(QLatin1String("schema")))
            readSchemaNode(*schema, base, out);
    }

    const XmlNode *serviceNode = findNamed(*root, "service", service);
    const XmlNode *portNode = serviceNode ? findNamed(*serviceNode, "port", port) : nullptr;
    const XmlNode *address = portNode ? portNode->child(QLatin1String("address")) : nullptr;
    if (!address || address->attribute(QLatin1String("location")).isEmpty()) {
        *error = QStringLiteral("The service description has no address for port %1 of service %2.").arg(port, service);
        return false;
    }
    out.endpoint = base.resolved(QUrl(address->attribute(QLatin1String("location"))));

    // The port's binding gives the SOAP actions and names the port type, whose
    // operations name the request messages.
    const XmlNode::QName bindingName = portNode->resolve(portNode->attribute(QLatin1String("binding")));
    const XmlNode *binding = findNamed(*root, "binding", bindingName.name);
    const XmlNode *portType = nullptr;
    if (binding) {
        for (const XmlNode *op : binding->childrenNamed(QLatin1String("operation"))) {
            if (const XmlNode *soapOp = op->child(QLatin1String("operation")))
                out.soapActions.insert(op->attribute(QLatin1String("name")), soapOp->attribute(QLatin1String("soapAction")));
        }
        portType = findNamed(*root, "portType", binding->resolve(binding->attribute(QLatin1String("type"))).name);
    }
    if (!portType)
        portType = root->child(QLatin1String("portType"));
    if (!portType)
        return true;
    for (const XmlNode *op : portType->childrenNamed(QLatin1String("operation"))) {
        const XmlNode *input = op->child(QLatin1String("input"));
        if (!input)
            continue;
        const XmlNode *message = findNamed(*root, "message", input->resolve(input->attribute(QLatin1String("message"))).name);
        const XmlNode *part = message ? message->child(QLatin1String("part")) : nullptr;
        const QString element = part ? part->attribute(QLatin1String("element")) : QString();
        if (element.isEmpty())
            continue;
        const XmlNode::QName q = part->resolve(element);
        out.requestElements.insert(op->attribute(QLatin1String("name")), WsdlName{q.ns, q.name});
    }
    return true;
}

bool readSchema(const QByteArray &xml, const QUrl &base, WsdlDescription &out, QString *error)
{
    QString parseError;
    const std::unique_ptr<XmlNode> root = parseXml(xml, &parseError);
    if (!root || root->name != QLatin1String("schema")) {
        *error = QStringLiteral("The schema at %1 cannot be read: %2")
                     .arg(base.toDisplayString(), root ? QStringLiteral("not an XML schema") : parseError);
        return false;
    }
    readSchemaNode(*root, base, out);
    return true;
}

} // namespace WsdlReader
