// SPDX-License-Identifier: MIT
#include "exchange/JsonReader.h"

namespace JsonReader {

namespace {

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Length of the valid escape sequence starting with the backslash at i, 0 when none.
size_t escapeLength(const QByteArray &s, qsizetype i)
{
    if (i + 1 >= s.size())
        return 0;
    switch (s[i + 1]) {
    case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
        return 2;
    case 'u':
        if (i + 5 < s.size() && isHex(s[i + 2]) && isHex(s[i + 3]) && isHex(s[i + 4]) && isHex(s[i + 5]))
            return 6;
        return 0;
    default:
        return 0;
    }
}

void appendControl(std::string &out, unsigned char c)
{
    switch (c) {
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    default: {
        static const char hex[] = "0123456789abcdef";
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    }
}

} // namespace

std::string tolerant(const QByteArray &s)
{
    std::string out;
    out.reserve(size_t(s.size()) + size_t(s.size()) / 16);
    bool inString = false;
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
            const size_t len = escapeLength(s, i);
            if (len == 0) {
                out += "\\\\"; // a lone backslash stands for itself
            } else {
                out.append(s.constData() + i, len);
                i += qsizetype(len) - 1;
            }
        } else if (static_cast<unsigned char>(c) < 0x20) {
            appendControl(out, static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

bool parse(const QString &text, Json &out, QString *error)
{
    try {
        out = Json::parse(tolerant(text.toUtf8()));
        return true;
    } catch (const Json::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

std::string textUtf8(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return value.get_ref<const std::string &>();
    case Json::value_t::boolean:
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

} // namespace JsonReader
