// SPDX-License-Identifier: MIT
#include "ServerPeer.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTime>

QString ServerPeer::checksumOf(const QString &key, const QJsonObject &o)
{
    const QString desthost = o.value(QLatin1String("desthost")).toString();
    const qsizetype dot = desthost.lastIndexOf(QLatin1Char('.'));
    const QString text = key + o.value(QLatin1String("version")).toString()
                         + o.value(QLatin1String("messageid")).toString()
                         + o.value(QLatin1String("method")).toString().left(2)
                         + (dot < 0 ? desthost : desthost.mid(dot));
    // SHA-1 over the UTF-8 bytes, as 40 upper-case hex digits.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
}

ServerPeer::Message ServerPeer::read(const QByteArray &raw, const QString &key)
{
    Message m;
    m.raw = raw;
    // framed needs at least two bytes, both ends '#'.
    m.framed = m.raw.size() >= 2 && m.raw.startsWith('#') && m.raw.endsWith('#');
    // The inner bytes are parsed whether or not the line is framed; text that is not a JSON object
    // yields an empty object.
    m.json = QJsonDocument::fromJson(m.raw.mid(1, m.raw.size() - 2)).object();
    m.checksumOk = m.json.value(QLatin1String("checksum")).toString() == checksumOf(key, m.json);
    return m;
}

// When several params elements carry the name, the last one wins.
QString ServerPeer::Message::param(const QString &name) const
{
    QString value;
    for (const QJsonValue &element : json.value(QLatin1String("params")).toArray()) {
        const QJsonObject o = element.toObject();
        if (o.contains(name))
            value = o.value(name).toString();
    }
    return value;
}

ServerPeer::ServerPeer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ServerPeer::onNewConnection);
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("the test server cannot listen on 127.0.0.1");
}

ServerPeer::~ServerPeer()
{
    if (m_connection)
        m_connection->disconnect(this);
}

// Only one connection is served: a newer one replaces the old, whose handlers are cut first so its
// later close stays silent. The buffer and the closed flag are reset for the newcomer.
void ServerPeer::onNewConnection()
{
    while (QTcpSocket *next = m_server.nextPendingConnection()) {
        if (m_connection) {
            m_connection->disconnect(this);
            m_connection->deleteLater();
        }
        m_connection = next;
        ++m_connections;
        m_closedByProgram = false;
        m_buffer.clear();
        connect(next, &QTcpSocket::readyRead, this, &ServerPeer::onReadyRead);
        // Only a close of the current connection counts as closed by the program; dropConnection
        // cuts this handler before it closes, so the peer's own drops never count.
        connect(next, &QTcpSocket::disconnected, this, [this, next] {
            if (next != m_connection)
                return;
            m_closedByProgram = true;
            emit programClosedConnection();
        });
    }
}

void ServerPeer::onReadyRead()
{
    QTcpSocket *socket = m_connection;
    // Only the current socket is still connected to this slot, so m_connection is the sender.
    m_buffer += socket->readAll();
    qsizetype end;
    // A line ends at CR LF; a partial line stays in m_buffer until more bytes arrive.
    while ((end = m_buffer.indexOf("\r\n")) >= 0) {
        const Message m = read(m_buffer.left(end));
        m_buffer.remove(0, end + 2);
        received.append(m);
        emit messageReceived();
        if (onMessage)
            onMessage(*this, m);
        // onMessage may drop the connection; the loop then stops, leaving any remaining lines
        // unhandled.
        if (socket != m_connection)
            return;
    }
}

QByteArray ServerPeer::line(const QString &cmd, const Params &params, const QString &dbase, const QString &ack,
                            const QString &key, const QString &method)
{
    QJsonObject o;
    o.insert(QLatin1String("desthost"), QStringLiteral("127.0.0.1"));
    o.insert(QLatin1String("cmd"), cmd);
    if (!ack.isEmpty())
        o.insert(QLatin1String("ack"), ack);
    // For example, 12:34:56.789 gives messageid "13456789" (minutes, seconds, milliseconds after a
    // leading 1).
    o.insert(QLatin1String("messageid"), QStringLiteral("1") + QTime::currentTime().toString(QStringLiteral("mmsszzz")));
    o.insert(QLatin1String("method"), method);
    o.insert(QLatin1String("version"), QStringLiteral("1.4"));
    // The checksum is inserted before dbase and params, which checksumOf does not read anyway.
    o.insert(QLatin1String("checksum"), checksumOf(key, o));
    if (!dbase.isEmpty())
        o.insert(QLatin1String("dbase"), dbase);
    if (!params.isEmpty()) {
        // The server's params: one element carrying every parameter.
        QJsonObject element;
        for (const auto &p : params)
            element.insert(p.first, p.second);
        o.insert(QLatin1String("params"), QJsonArray{element});
    }
    // '#' frames the line with no CR LF; send adds it.
    return '#' + QJsonDocument(o).toJson(QJsonDocument::Compact) + '#';
}

qsizetype ServerPeer::length(const QString &text)
{
    // A character outside the Basic Multilingual Plane is two QChars but counts as one here.
    return text.toUcs4().size();
}

QString ServerPeer::part(const QString &document, qint64 n)
{
    const QList<uint> chars = document.toUcs4();
    // Parts are cut on code points, so surrogate pairs stay whole. For example, 7500 characters
    // give part 0 of 7000, part 1 of 500, and an empty part 2.
    if (n * 7000 >= chars.size())
        return QString();
    const QList<uint> piece = chars.mid(n * 7000, 7000);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(piece.constData()), piece.size());
}

void ServerPeer::send(const QByteArray &lineWithoutCrLf)
{
    sendRaw(lineWithoutCrLf + "\r\n");
}

void ServerPeer::sendRaw(const QByteArray &bytes)
{
    // With no connection the bytes are dropped.
    if (m_connection)
        m_connection->write(bytes);
}

void ServerPeer::dropConnection()
{
    if (!m_connection)
        return;
    m_connection->disconnect(this);
    m_connection->disconnectFromHost();
    m_connection->deleteLater();
    m_connection = nullptr;
}

void ServerPeer::acceptDocument()
{
    document.clear();
    // A pcounter of 0 restarts the assembly. For example, with pmessagesize 9000, part 0 (7000
    // characters) brings a request for pcounter 1, and at 9000 characters CMPCPOSTEND goes back. A
    // missing pmessagesize reads as 0 and ends at once.
    onMessage = [](ServerPeer &peer, const Message &m) {
        if (m.cmd() != QLatin1String("CMPCPOST"))
            return;
        const qint64 n = m.param(QStringLiteral("pcounter")).toLongLong();
        if (n == 0)
            peer.document.clear();
        peer.document += m.dbase();
        if (length(peer.document) < m.param(QStringLiteral("pmessagesize")).toLongLong())
            peer.send(line(QStringLiteral("CMPCPOST"), {{QStringLiteral("pcounter"), QString::number(n + 1)}}));
        else
            peer.send(line(QStringLiteral("CMPCPOSTEND"), {}));
    };
}

void ServerPeer::serveDocument(const QString &doc, std::function<QByteArray(qint64, const QByteArray &)> tamper)
{
    onMessage = [doc, tamper](ServerPeer &peer, const Message &m) {
        if (m.cmd() != QLatin1String("CMPCGET"))
            return;
        const qint64 n = m.param(QStringLiteral("pcounter")).toLongLong();
        const QString piece = part(doc, n);
        // The reply carries part n as dbase, the total and part lengths in code points, and ack
        // "ack-n", with the default key and method.
        QByteArray out = line(QStringLiteral("CMPCGET"),
                              {{QStringLiteral("pcounter"), QString::number(n)},
                               {QStringLiteral("pmessagesize"), QString::number(length(doc))},
                               {QStringLiteral("pdatapartsize"), QString::number(length(piece))}},
                              piece, QStringLiteral("ack-%1").arg(n));
        if (tamper)
            out = tamper(n, out);
        // A tamper returning empty bytes suppresses the reply altogether.
        if (!out.isEmpty())
            peer.send(out);
    };
}
