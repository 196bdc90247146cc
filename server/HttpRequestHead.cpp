// SPDX-License-Identifier: MIT
#include "server/HttpRequestHead.h"

#include <algorithm>

namespace {

// This is the longest method accepted; a longer one makes the request Bad.
constexpr qsizetype MaxMethod = 20;

// RFC 9110's token characters.
bool isTokenChar(char c)
{
    // ASCII letters and digits pass. Any other byte, including any above 127, must be one of the
    // listed symbols.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    // An empty method or field name is never a token.
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// A field value: visible characters, blanks, tabs and bytes above 127.
bool isFieldValue(QByteArrayView text)
{
    for (const char c : text) {
        // Bytes are compared unsigned, so those above 127 pass. Only C0 controls other than tab,
        // and DEL, fail, which means a CR left inside a field line makes the field Bad.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7f)
            return false;
    }
    return true;
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// The path and query of a target in origin form ("/a?b") or absolute form
// ("http://host/a?b"); an invalid URL when it is neither.
QUrl urlOf(QByteArrayView target)
{
    // Whether char is signed or not, every byte from 0x7f up fails one of the two tests, as do
    // controls and space. Refusing '#' rules out a fragment.
    for (const char c : target) {
        if (c <= 0x20 || c >= 0x7f || c == '#')
            return {};
    }
    if (!target.startsWith('/')) {
        // StrictMode makes QUrl refuse malformed percent-encodings instead of repairing them.
        const QUrl absolute = QUrl::fromEncoded(target.toByteArray(), QUrl::StrictMode);
        const QString scheme = absolute.scheme().toLower();
        if (!absolute.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            || absolute.host().isEmpty())
            return {};
        QUrl url;
        url.setPath(absolute.path(QUrl::FullyEncoded), QUrl::TolerantMode);
        if (absolute.hasQuery())
            url.setQuery(absolute.query(QUrl::FullyEncoded), QUrl::TolerantMode);
        return url.path().isEmpty() ? QUrl(QStringLiteral("/")) : url;
    }
    // Set apart, so "//host/x" stays a path and never becomes an authority.
    const qsizetype mark = target.indexOf('?');
    QUrl url;
    // Only the first '?' splits the target. For example, "//host/x?a=1" gives path "//host/x" and
    // query "a=1", and "/a?b?c" gives query "b?c".
    url.setPath(QString::fromLatin1(mark < 0 ? target : target.first(mark)), QUrl::TolerantMode);
    if (mark >= 0)
        url.setQuery(QString::fromLatin1(target.sliced(mark + 1)), QUrl::TolerantMode);
    return url.isValid() ? url : QUrl();
}

bool readRequestLine(QByteArrayView line, HttpRequestHead &head)
{
    const qsizetype first = line.indexOf(' ');
    const qsizetype last = line.lastIndexOf(' ');
    // first <= 0 refuses a line with no space or one that starts with a space, and last <= first
    // refuses a line with only one space. For example, "GET /x HTTP/1.1" gives first 3 and last 6,
    // so the method is "GET", the target "/x" and the version "HTTP/1.1".
    if (first <= 0 || last <= first)
        return false;
    const QByteArrayView method = line.first(first);
    // The target is everything between the first and the last space. A space inside it reaches
    // urlOf and is refused there.
    const QByteArrayView target = line.sliced(first + 1, last - first - 1);
    const QByteArrayView version = line.sliced(last + 1);
    if (method.size() > MaxMethod || !isToken(method) || target.isEmpty())
        return false;
    // The version is compared exactly, so "http/1.1" or "HTTP/2" makes the request Bad.
    if (version != QByteArrayView("HTTP/1.1") && version != QByteArrayView("HTTP/1.0"))
        return false;
    head.url = urlOf(target);
    if (!head.url.isValid() || head.url.isEmpty())
        return false;
    head.method = method.toByteArray();
    head.version = version.toByteArray();
    return true;
}

bool readField(QByteArrayView line, HttpRequestHead &head)
{
    // The name runs to the first colon, so colons in the value are kept. A line starting with a
    // blank (a folded line) or "Host :" fails the token test, and an empty name fails colon <= 0.
    const qsizetype colon = line.indexOf(':');
    // No white space before the colon, and no folded lines (RFC 9112).
    if (colon <= 0 || !isToken(line.first(colon)))
        return false;
    const QByteArrayView value = trimmed(line.sliced(colon + 1));
    if (!isFieldValue(value))
        return false;
    // Names are lowercased so value() matches any case. Fields keep their arrival order,
    // duplicates included.
    head.fields.append({line.first(colon).toByteArray().toLower(), value.toByteArray()});
    return true;
}

} // namespace

QByteArray HttpRequestHead::value(QByteArrayView name) const
{
    // For example, two "accept" fields "a" and "b" give "a, b", and two cookie fields "x=1" and
    // "y=2" give "x=1; y=2". A field sent with an empty value also gives an empty result.
    const QByteArray key = name.toByteArray().toLower();
    const QByteArray separator = key == "cookie" ? "; " : ", ";
    QByteArray joined;
    bool found = false;
    for (const auto &field : fields) {
        if (field.first != key)
            continue;
        if (found)
            joined += separator;
        joined += field.second;
        found = true;
    }
    return joined;
}

HttpRequestHead::Status HttpRequestHead::read(QByteArrayView bytes, HttpRequestHead &head)
{
    // A fresh reader is used, so bytes after the head are ignored, and `head` is overwritten even
    // when the status is Bad or Incomplete.
    HttpHeadReader reader;
    const Status status = reader.feed(bytes);
    head = reader.head();
    return status;
}

HttpRequestHead::Status HttpHeadReader::feed(QByteArrayView more)
{
    // Once the head is Complete or Bad, later bytes are neither kept nor read.
    if (m_status != HttpRequestHead::Incomplete)
        return m_status;
    m_buffer.append(more);
    for (;;) {
        // The search starts at the later of the unread line's start and where the last search
        // stopped. For example, a request line fed one byte at a time has only each new byte
        // searched.
        const qsizetype end = m_buffer.indexOf('\n', std::max(m_at, m_scanned));
        if (end < 0) {
            m_scanned = m_buffer.size(); // a line dripped in byte by byte is searched once
            return m_status;
        }
        // The view points into m_buffer, which does not change until the loop returns, so it stays
        // valid while the line is parsed and copied.
        QByteArrayView line = QByteArrayView(m_buffer).sliced(m_at, end - m_at);
        // m_at moves past the LF before the line is parsed, so after Complete it marks the first
        // byte after the head.
        m_at = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (!m_requestLine) {
            if (line.isEmpty())
                continue; // blank lines before a request are allowed
            if (!readRequestLine(line, m_head))
                return m_status = HttpRequestHead::Bad;
            m_requestLine = true;
        } else if (line.isEmpty()) {
            // The first empty line after the request line ends the head.
            return m_status = HttpRequestHead::Complete;
        } else if (!readField(line, m_head)) {
            return m_status = HttpRequestHead::Bad;
        }
    }
}
