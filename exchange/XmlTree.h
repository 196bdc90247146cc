// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QXmlStreamAttributes>
#include <memory>
#include <vector>

// A small element tree read with QXmlStreamReader, enough for service
// descriptions and SOAP replies: each element knows the namespace prefixes in
// scope, so QName attribute values ("tns:getMaxCounter") can be resolved.
struct XmlNode
{
    XmlNode() = default;
    // Frees the subtree without recursing once per level.
    ~XmlNode();
    XmlNode(const XmlNode &) = delete;
    XmlNode &operator=(const XmlNode &) = delete;

    QString ns;
    QString name;
    QXmlStreamAttributes attributes;
    QHash<QString, QString> prefixes; // in scope here; "" is the default namespace
    QString text;                     // the element's own character data
    std::vector<std::unique_ptr<XmlNode>> children;

    // An attribute without a namespace; empty when absent.
    QString attribute(QLatin1String local) const;
    // The first child element with this local name (any namespace); nullptr when none.
    const XmlNode *child(QLatin1String local) const;
    QList<const XmlNode *> childrenNamed(QLatin1String local) const;
    const XmlNode *firstChild() const { return children.empty() ? nullptr : children.front().get(); }

    // A QName value resolved in this element's scope.
    struct QName
    {
        QString ns;
        QString name;
        QString key() const { return QLatin1Char('{') + ns + QLatin1Char('}') + name; }
    };
    QName resolve(const QString &qname) const;
};

// No description or reply of ours nests deeper than a dozen elements.
inline constexpr int MaxXmlDepth = 64;

// The document element, or nullptr with *error set when the text is not
// well-formed XML or nests deeper than MaxXmlDepth elements.
std::unique_ptr<XmlNode> parseXml(const QByteArray &xml, QString *error);
