// SPDX-License-Identifier: MIT
#include "exchange/XmlTree.h"

#include <QXmlStreamReader>

XmlNode::~XmlNode()
{
    // Each node taken off the stack hands its children over before it goes,
    // so no destructor below this one has children left to free.
    std::vector<std::unique_ptr<XmlNode>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<XmlNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto &c : node->children)
            pending.push_back(std::move(c));
        // Clearing drops the moved-from empty pointers, so when node goes out of scope at the end
        // of the iteration its own destructor has nothing to free and the stack depth stays one
        // however deep the tree is.
        node->children.clear();
    }
}

QString XmlNode::attribute(QLatin1String local) const
{
    for (const QXmlStreamAttribute &a : attributes) {
        // Only unprefixed attributes match; a prefixed one such as xml:lang never does.
        if (a.namespaceUri().isEmpty() && a.name() == local)
            return a.value().toString();
    }
    return {};
}

const XmlNode *XmlNode::child(QLatin1String local) const
{
    for (const auto &c : children) {
        if (c->name == local)
            return c.get();
    }
    return nullptr;
}

QList<const XmlNode *> XmlNode::childrenNamed(QLatin1String local) const
{
    QList<const XmlNode *> out;
    for (const auto &c : children) {
        if (c->name == local)
            out << c.get();
    }
    return out;
}

XmlNode::QName XmlNode::resolve(const QString &qname) const
{
    const qsizetype colon = qname.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {prefixes.value(QString()), qname.trimmed()};
    return {prefixes.value(qname.left(colon).trimmed()), qname.mid(colon + 1).trimmed()};
}

std::unique_ptr<XmlNode> parseXml(const QByteArray &xml, QString *error)
{
    QXmlStreamReader reader(xml);
    std::unique_ptr<XmlNode> root;
    std::vector<XmlNode *> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // raiseError makes the reader stop, so the loop ends and the hasError branch below
            // returns nullptr without building a deeper node.
            if (open.size() >= size_t(MaxXmlDepth)) {
                reader.raiseError(QStringLiteral("the text nests deeper than %1 elements").arg(MaxXmlDepth));
                break;
            }
            auto node = std::make_unique<XmlNode>();
            node->ns = reader.namespaceUri().toString();
            node->name = reader.name().toString();
            node->attributes = reader.attributes();
            // The parent's map is copied and the element's own declarations laid over it, so an
            // inner redeclaration of a prefix hides the outer one for this subtree.
            node->prefixes = open.empty() ? QHash<QString, QString>() : open.back()->prefixes;
            for (const QXmlStreamNamespaceDeclaration &d : reader.namespaceDeclarations())
                node->prefixes.insert(d.prefix().toString(), d.namespaceUri().toString());
            XmlNode *raw = node.get();
            if (open.empty())
                root = std::move(node);
            else
                open.back()->children.push_back(std::move(node));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text before the root has nowhere to go and is dropped; text split into several
            // chunks, or between child elements, is appended to the innermost open element.
            if (!open.empty())
                open.back()->text += reader.text();
            break;
        default:
            break;
        }
    }
    // A text with no element at all gives "empty document" when the reader itself reports no
    // error.
    if (reader.hasError() || !root) {
        if (error)
            *error = reader.hasError() ? reader.errorString() : QStringLiteral("empty document");
        return nullptr;
    }
    return root;
}
