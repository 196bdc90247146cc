// SPDX-License-Identifier: MIT
#include "exchange/JsonReader.h"

#include <QIODevice>

#include <cstring>

namespace JsonReader {

namespace {

// Makes exchanged JSON parseable and parses it under a depth bound. tolerant() and TolerantStream
// share one pre-pass inside strings: a raw control character becomes its escape and a backslash
// starting no valid escape is doubled, while bytes outside strings pass unchanged. TolerantStream
// pulls a RawInput in 64 KiB chunks, also replaces invalid UTF-8 in strings with U+FFFD, and feeds
// the library piece by piece. parseBounded() enforces the depth bound and shortens messages via
// errorText().
bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Length of the valid escape sequence starting with the backslash at s[0], 0 when none.
size_t escapeLength(const char *s, size_t available)
{
    if (available < 2)
        return 0;
    switch (s[1]) {
    case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
        return 2;
    case 'u':
        if (available >= 6 && isHex(s[2]) && isHex(s[3]) && isHex(s[4]) && isHex(s[5]))
            return 6;
        return 0;
    default:
        return 0;
    }
}

// Length of the valid UTF-8 sequence starting at s[0] (a byte from 0x80 on), 0 when none.
size_t utf8Length(const unsigned char *s, size_t available)
{
    // Ranges follow the well-formed UTF-8 table: C0, C1, F5 and up, and stray continuation bytes
    // start nothing; E0 and F0 raise the second byte's floor against overlong forms, while ED and
    // F4 lower its ceiling against surrogates and values past U+10FFFF.
    const unsigned char c = s[0];
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            lo = 0xA0;
        else if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    // Example: E2 82 AC gives 3, while E2 82 41 gives 0, as does an E2 at the end of the available
    // bytes.
    if (available < n || s[1] < lo || s[1] > hi)
        return 0;
    for (size_t i = 2; i < n; ++i)
        if (s[i] < 0x80 || s[i] > 0xBF)
            return 0;
    return n;
}

// The escape of a raw control character: at most six characters.
std::string_view controlEscape(unsigned char c, char (&buffer)[7])
{
    switch (c) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\b': return "\\b";
    case '\f': return "\\f";
    default: {
        static const char hex[] = "0123456789abcdef";
        std::memcpy(buffer, "\\u00", 4);
        buffer[4] = hex[c >> 4];
        buffer[5] = hex[c & 15];
        return std::string_view(buffer, 6);
    }
    }
}

// Thrown by the parser's callback when a text nests too deep.
struct TooDeep
{
};

} // namespace

QString tooDeepMessage()
{
    return QStringLiteral("the text nests deeper than %1 levels").arg(MaxDepth);
}

std::string tolerant(const QByteArray &s)
{
    std::string out;
    out.reserve(size_t(s.size()) + size_t(s.size()) / 16);
    bool inString = false;
    char buffer[7];
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (!inString) {
            out += c;
            inString = c == '"';
            continue;
        }
        if (c == '"') {
            out += c;
            inString = false;
        } else if (c == '\\') {
            // A valid escape is copied whole and skipped, so an escaped quote never ends the
            // string; a\qb inside a string becomes a\\qb.
            const size_t len = escapeLength(s.constData() + i, size_t(s.size() - i));
            if (len == 0) {
                out += "\\\\"; // a lone backslash stands for itself
            } else {
                out.append(s.constData() + i, len);
                i += qsizetype(len) - 1;
            }
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += controlEscape(static_cast<unsigned char>(c), buffer);
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Values up to Keep + 1 characters stay whole, as cutting 201 to 200 plus an ellipsis saves
// nothing; 202 become 200 and the ellipsis.
constexpr qsizetype Keep = 200;

QString cut(QStringView value)
{
    return value.size() > Keep + 1 ? value.left(Keep).toString() + QStringLiteral("…") : value.toString();
}

// Every part between a pair of single quotes keeps its first 200 characters.
QString cutQuotedParts(const QString &message)
{
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = message.indexOf(QLatin1Char('\''), from);
        if (open < 0)
            break;
        // An unclosed quote runs its part to the message's end, and no closing quote is added.
        qsizetype close = message.indexOf(QLatin1Char('\''), open + 1);
        if (close < 0)
            close = message.size();
        out += QStringView(message).mid(from, open + 1 - from);
        out += cut(QStringView(message).mid(open + 1, close - open - 1));
        if (close < message.size())
            out += QLatin1Char('\'');
        from = close + 1;
        if (from >= message.size())
            return out;
    }
    out += QStringView(message).mid(from);
    return out;
}

} // namespace

QString errorText(const char *what)
{
    // The library quotes values it read, which may be megabytes long. The token
    // of a parse error ("last read: '...'") may hold quotes of its own and is
    // followed by an optional "; expected ..." of the library's.
    constexpr qsizetype MaxMessage = 1000;
    const QString message = QString::fromUtf8(what);
    const QLatin1String lead("last read: '");
    QString out;
    if (const qsizetype start = message.indexOf(lead); start >= 0) {
        const qsizetype from = start + lead.size();
        // Searching from the back lets the token hold quotes of its own: it ends at the last quote
        // before the final "; expected " or the message's end, and at that point when no quote
        // closes it.
        qsizetype tail = message.lastIndexOf(QLatin1String("; expected "));
        if (tail < from)
            tail = message.size();
        qsizetype close = message.lastIndexOf(QLatin1Char('\''), tail - 1);
        if (close < from)
            close = tail;
        out = message.left(from) + cut(QStringView(message).mid(from, close - from)) + message.mid(close);
    } else {
        out = cutQuotedParts(message);
    }
    // Whatever its shape, a message stays short.
    if (out.size() > MaxMessage)
        out = out.left(MaxMessage) + QStringLiteral("…");
    return out;
}

namespace {

// Refuses a text nesting deeper than MaxDepth before the library builds it:
// walking such a tree (dump, copy, compare) recurses once per level.
bool depthGuard(int depth, Json::parse_event_t event, Json &)
{
    // Once the parser sits MaxDepth levels deep, the next object or array start throws; scalars
    // still pass, and returning true keeps every value.
    if (depth >= MaxDepth
        && (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start))
        throw TooDeep();
    return true;
}

template<typename Input>
bool parseBounded(Input &&input, Json &out, QString *error)
{
    try {
        out = Json::parse(std::forward<Input>(input), depthGuard);
        return true;
    } catch (const Json::exception &e) {
        if (error)
            *error = errorText(e.what());
    } catch (const TooDeep &) {
        if (error)
            *error = tooDeepMessage();
    }
    // Either failure leaves out null, not half-built; error may be null to skip the message.
    out = Json();
    return false;
}

} // namespace

bool parse(const QString &text, Json &out, QString *error)
{
    return parseBounded(tolerant(text.toUtf8()), out, error);
}

bool parseStrict(QByteArrayView utf8, Json &out, QString *error)
{
    // The view is parsed in place, so raw line breaks in strings fail.
    return parseBounded(std::string_view(utf8.data(), size_t(utf8.size())), out, error);
}

std::string textUtf8(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return value.get_ref<const std::string &>();
    case Json::value_t::boolean:
        // Booleans read True or False, not JSON's lowercase.
        return value.get<bool>() ? "True" : "False";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return value.dump();
    default:
        return {};
    }
}

QString text(const Json &value)
{
    const std::string utf8 = textUtf8(value);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

RawInput::RawInput(QByteArrayView bytes, QByteArrayView suffix) : m_bytes(bytes), m_suffix(suffix)
{
}

RawInput::RawInput(QIODevice *device, qint64 offset, qint64 length, QByteArrayView suffix)
    : m_device(device), m_remaining(length), m_suffix(suffix)
{
    // A failed seek records the device's message and leaves no device bytes; the suffix is still
    // served.
    if (!device->seek(offset)) {
        m_error = device->errorString();
        m_remaining = 0;
    }
}

qsizetype RawInput::read(char *out, qsizetype max)
{
    qsizetype n = 0;
    if (m_device && m_remaining > 0) {
        n = qsizetype(m_device->read(out, std::min<qint64>(max, m_remaining)));
        // A failed or early-ended read records the device's message and ends the device part.
        if (n <= 0) {
            m_error = m_device->errorString();
            m_remaining = 0;
            n = 0;
        }
        m_remaining -= n;
    } else if (!m_bytes.isEmpty()) {
        n = std::min(max, m_bytes.size());
        std::memcpy(out, m_bytes.data(), size_t(n));
        m_bytes = m_bytes.sliced(n);
    }
    // The suffix comes only in a call where the main part gave nothing, never mixed into one read.
    if (n == 0 && !m_suffix.isEmpty()) {
        n = std::min(max, m_suffix.size());
        std::memcpy(out, m_suffix.data(), size_t(n));
        m_suffix = m_suffix.sliced(n);
    }
    return n;
}

namespace {
constexpr qsizetype RawChunk = 64 * 1024;
constexpr qsizetype OutChunk = 64 * 1024;
constexpr qsizetype Lookahead = 6; // a \uXXXX escape
} // namespace

// The output has 8 bytes past OutChunk: a piece's last step starts below OutChunk and writes at
// most six.
TolerantStream::TolerantStream(RawInput &input) : m_input(input), m_raw(RawChunk), m_out(OutChunk + 8)
{
}

bool TolerantStream::ensureRaw(qsizetype bytes)
{
    // With enough bytes buffered or the input ended nothing is read; the result says whether bytes
    // remain.
    if (m_rawLen - m_rawPos >= bytes || m_rawEnd)
        return m_rawLen > m_rawPos;
    // Moved to the front, the leftover is topped up until the buffer is full or the input ends.
    std::memmove(m_raw.data(), m_raw.data() + m_rawPos, size_t(m_rawLen - m_rawPos));
    m_rawLen -= m_rawPos;
    m_rawPos = 0;
    while (m_rawLen < RawChunk) {
        const qsizetype n = m_input.read(m_raw.data() + m_rawLen, RawChunk - m_rawLen);
        if (n <= 0) {
            m_rawEnd = true;
            break;
        }
        m_rawLen += n;
    }
    return m_rawLen > m_rawPos;
}

void TolerantStream::put(std::string_view text)
{
    std::memcpy(m_out.data() + m_outLen, text.data(), text.size());
    m_outLen += qsizetype(text.size());
}

bool TolerantStream::next(const char *&begin, const char *&end)
{
    m_outLen = 0;
    char *out = m_out.data();
    char buffer[7];
    // m_inString carries over between pieces and chunks, so a split string is handled as one.
    while (m_outLen < OutChunk && ensureRaw(Lookahead)) {
        const char *raw = m_raw.data();
        // Bytes from here on have their lookahead at hand.
        const qsizetype limit = m_rawEnd ? m_rawLen : m_rawLen - Lookahead + 1;
        while (m_rawPos < limit && m_outLen < OutChunk) {
            const auto c = static_cast<unsigned char>(raw[m_rawPos]);
            if (!m_inString) {
                out[m_outLen++] = char(c);
                ++m_rawPos;
                m_inString = c == '"';
                continue;
            }
            if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
                out[m_outLen++] = char(c);
                ++m_rawPos;
                continue;
            }
            const size_t available = size_t(m_rawLen - m_rawPos);
            if (c == '"') {
                out[m_outLen++] = char(c);
                ++m_rawPos;
                m_inString = false;
            } else if (c == '\\') {
                const size_t len = escapeLength(raw + m_rawPos, available);
                if (len == 0) {
                    put("\\\\"); // a lone backslash stands for itself
                    ++m_rawPos;
                } else {
                    put(std::string_view(raw + m_rawPos, len));
                    m_rawPos += qsizetype(len);
                }
            } else if (c < 0x20) {
                put(controlEscape(c, buffer));
                ++m_rawPos;
            } else {
                const size_t len = utf8Length(reinterpret_cast<const unsigned char *>(raw + m_rawPos), available);
                if (len == 0) {
                    // An invalid byte gives U+FFFD and only it is skipped, so C3 41 becomes EF BF
                    // BD then A.
                    put("\xEF\xBF\xBD");
                    ++m_rawPos;
                } else {
                    put(std::string_view(raw + m_rawPos, len));
                    m_rawPos += qsizetype(len);
                }
            }
        }
    }
    // The piece stays valid until the next call overwrites the buffer; empty means the input is
    // exhausted.
    begin = out;
    end = out + m_outLen;
    return m_outLen > 0;
}

} // namespace JsonReader
