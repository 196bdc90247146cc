// SPDX-License-Identifier: MIT
#include "exchange/Tjsonutils.h"

#include "exchange/JsonReader.h"

#include <QCryptographicHash>

namespace {

// The parameter names a received params array is searched for, in this order.
const char *const ParamKeys[] = {
    "songcode", "bandid", "itemnum", "listid", "dbmodified", "id", "title", "measure",
    "key", "singer", "tempo", "info", "macaddress", "pcounter", "pmessagesize", "pdatapartsize",
};

// Writes "name": and the escaped value; the name goes in as Latin-1 without escaping, so it must
// be a plain literal.
void appendMember(QString &out, const char *name, QStringView value)
{
    out += QLatin1Char('"');
    out += QLatin1String(name);
    out += QLatin1String("\":");
    Tjsonutils::appendJsonString(out, value);
}

// An absent member gives an empty string, the same as a present empty one.
QString memberText(const JsonReader::Json &object, const char *name)
{
    const auto it = object.find(name);
    return it == object.end() ? QString() : JsonReader::text(*it);
}

} // namespace

Tjsonutils::Tjsonutils(const QString &version, const QString &key) : m_version(version), m_key(key) {}

void Tjsonutils::addParam(const QString &name, const QString &value)
{
    m_params.append({name, value});
}

void Tjsonutils::addParamIfSet(const QString &name, const QString &value)
{
    if (!value.isEmpty())
        addParam(name, value);
}

void Tjsonutils::clearParams()
{
    m_params.clear();
}

QString Tjsonutils::getParam(const QString &name) const
{
    // Searching from the back makes the last pair with that name win, e.g. of two "id" pairs the
    // later one.
    for (auto it = m_params.crbegin(); it != m_params.crend(); ++it) {
        if (it->name == name)
            return it->value;
    }
    return {};
}

bool Tjsonutils::countParam(const QString &name, qint64 &value) const
{
    const QString text = getParam(name);
    // At most 18 digits keeps n below 10^18, well inside qint64, so the loop below cannot
    // overflow; empty text is not a count.
    if (text.isEmpty() || text.size() > 18)
        return false;
    qint64 n = 0;
    for (const QChar c : text) {
        // Signs, spaces and non-ASCII digits all reject the text, leaving `value` as it was.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    value = n;
    return true;
}

void Tjsonutils::appendJsonString(QString &out, QStringView value)
{
    out += QLatin1Char('"');
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'/': out += QLatin1String("\\/"); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        default:
            if (u < 32)
                out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
}

QString Tjsonutils::makeMessageId(const QString &desthost, const QTime &time)
{
    const QString clock = time.toString(QStringLiteral("mmsszzz"));
    // indexOf returns -1 without a dot, so p is then 0.
    const qsizetype p = desthost.indexOf(QLatin1Char('.')) + 1;
    if (p <= 0)
        return clock;
    // right() counts from the string's end: for "ab.example" p is 3 and the id starts with "e";
    // qMax keeps a leading dot (p 1) from asking for -1, which right() would take as the whole
    // string.
    return desthost.right(qMax<qsizetype>(0, p - 2)) + clock;
}

QString Tjsonutils::messageChecksum(const QString &version, const QString &messageId, const QString &method,
                                    const QString &desthost) const
{
    const qsizetype lastDot = desthost.lastIndexOf(QLatin1Char('.'));
    // The tail keeps the dot: "host.lan" contributes ".lan".
    const QString tail = lastDot < 0 ? desthost : desthost.mid(lastDot);
    return sha1Hex(m_key + version + messageId + method.left(2) + tail);
}

QString Tjsonutils::buildMessage(const QString &desthost, const QString &cmd, const QString &version,
                                 const QString &dbase, const QString &method, const QString &messageId,
                                 const QString &ack, bool withParams) const
{
    // The id is fixed once so the messageid member and the checksum below are built from the same
    // value.
    const QString id = messageId.isEmpty() ? makeMessageId(desthost, QTime::currentTime()) : messageId;
    QString out;
    // Room for dbase, an eighth more for escapes, and the fixed members.
    out.reserve(dbase.size() + dbase.size() / 8 + 400);
    out += QLatin1String("#{");
    appendMember(out, "desthost", desthost);
    out += QLatin1Char(',');
    appendMember(out, "cmd", cmd);
    // The members go out in this fixed order, with ack between cmd and messageid when given.
    if (!ack.isEmpty()) {
        out += QLatin1Char(',');
        appendMember(out, "ack", ack);
    }
    out += QLatin1Char(',');
    appendMember(out, "messageid", id);
    out += QLatin1Char(',');
    appendMember(out, "method", method);
    out += QLatin1Char(',');
    appendMember(out, "version", version);
    out += QLatin1Char(',');
    appendMember(out, "checksum", messageChecksum(version, id, method, desthost));
    if (!dbase.isEmpty()) {
        out += QLatin1Char(',');
        appendMember(out, "dbase", dbase);
    }
    if (withParams && !m_params.isEmpty()) {
        out += QLatin1String(",\"params\":[{");
        for (qsizetype i = 0; i < m_params.size(); ++i) {
            if (i > 0)
                out += m_paramsInOneElement ? QLatin1String(",") : QLatin1String("},{");
            appendJsonString(out, m_params[i].name);
            out += QLatin1Char(':');
            appendJsonString(out, m_params[i].value);
        }
        out += QLatin1String("}]");
    }
    out += QLatin1String("}#");
    return out;
}

bool Tjsonutils::parseMessage(QByteArrayView line)
{
    // Every field is reset first, so a line that fails early leaves nothing from the previous one.
    desthost.clear();
    cmd.clear();
    messageid.clear();
    ack.clear();
    method.clear();
    dbase.clear();
    error.clear();
    checksumOk = false;
    clearParams();
    if (line.size() < 2) {
        error = QStringLiteral("the line is too short to be a message");
        return false;
    }
    JsonReader::Json object;
    // Drops the first and last byte, the framing characters, and parses what lies between.
    if (!JsonReader::parseStrict(line.sliced(1, line.size() - 2), object, &error))
        return false;
    if (!object.is_object()) {
        error = QStringLiteral("the message is not a JSON object");
        return false;
    }

    desthost = memberText(object, "desthost");
    cmd = memberText(object, "cmd");
    messageid = memberText(object, "messageid");
    ack = memberText(object, "ack");
    method = memberText(object, "method");
    dbase = memberText(object, "dbase");
    const QString checksum = memberText(object, "checksum");
    const QString version = memberText(object, "version");
    // The fields are filled even when not valid: an exporting link acts on them.
    bool valid = messageChecksum(version, messageid, method, desthost) == checksum;
    checksumOk = valid;
    if (!valid)
        error = QStringLiteral("the message's checksum does not match");

    const auto params = object.find("params");
    // Without params the checksum alone decides the result.
    if (params == object.end())
        return valid;
    if (!params->is_array()) {
        error = QStringLiteral("params is not an array");
        return false;
    }
    // A key that occurs anywhere in the array must be in every element.
    const std::string arrayText = params->dump();
    QList<const char *> keys;
    for (const char *key : ParamKeys) {
        if (arrayText.find('"' + std::string(key) + '"') != std::string::npos)
            keys.append(key);
    }
    // Each element adds its values in ParamKeys order; empty values are skipped, and later
    // elements are still read after a missing key.
    for (const JsonReader::Json &element : *params) {
        for (const char *key : keys) {
            const auto value = element.find(key); // end() for a non-object too
            if (value == element.end()) {
                // Only the first missing key is reported; the checksum error, if any, is replaced
                // by it.
                if (valid)
                    error = QStringLiteral("an element of params lacks \"%1\"").arg(QLatin1String(key));
                valid = false;
                continue;
            }
            addParamIfSet(QLatin1String(key), JsonReader::text(*value));
        }
    }
    return valid;
}
#include <algorithm>
#include <cstring>

QString Tjsonutils::sha1Hex(const QString &text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    // The 20-byte digest becomes 40 hexadecimal digits.
    return QString::fromLatin1(digest.toHex().toUpper());
}

int Tjsonutils::lineCount(QStringView text)
{
    int breaks = 0;
    qsizetype lastStart = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            // A CR LF counts as one break: the LF is skipped here and the break counted once
            // below.
            if (i + 1 < n && text[i + 1].unicode() == u'\n')
                ++i;
        } else if (c != u'\n') {
            continue;
        }
        ++breaks;
        lastStart = i + 1;
    }
    // A trailing partial line adds one: "a\nb" gives 2, "a\n" gives 1, empty text 0.
    return breaks + (lastStart < n ? 1 : 0);
}

QString Tjsonutils::lineChecksum(int lines)
{
    // Three lines, for example, give sha1Hex("103").
    return sha1Hex(QString::number(lines + 100));
}

int Tjsonutils::lineCount(QByteArrayView utf8)
{
    LineCounter counter;
    counter.add(utf8);
    return counter.lines();
}

void LineCounter::add(QByteArrayView piece)
{
    // Counts LF and lone CR; the common document has no CR at all.
    if (piece.isEmpty())
        return;
    const char *p = piece.data();
    const char *end = p + piece.size();
    // A CR left at the end of the previous piece was lone unless this piece starts with LF, whose
    // own count then covers the pair.
    if (m_pendingCr && *p != '\n')
        ++m_breaks;
    m_pendingCr = false;
    // Every LF is counted here, CR LF pairs included, so the loop below counts only CRs not
    // followed by LF.
    m_breaks += std::count(p, end, '\n');
    for (const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p))); cr;
         cr = static_cast<const char *>(std::memchr(cr + 1, '\r', size_t(end - cr - 1)))) {
        // A CR at the piece's end waits for the next piece to show whether an LF follows.
        if (cr + 1 == end) {
            m_pendingCr = true;
            break;
        }
        if (cr[1] != '\n')
            ++m_breaks;
    }
    m_any = true;
    // The last byte tells lines() whether the text ends inside a line.
    m_last = end[-1];
}

int LineCounter::lines() const
{
    // A final CR that no piece followed is a break of its own.
    const qint64 breaks = m_breaks + (m_pendingCr ? 1 : 0);
    // "a\r\nb" in any split gives one break plus the unfinished line: 2.
    return int(breaks) + (m_any && m_last != '\n' && m_last != '\r' ? 1 : 0);
}
