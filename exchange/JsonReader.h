// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>
#include <nlohmann/json.hpp>

#include <iterator>
#include <vector>

class QIODevice;

// Reading exchanged JSON. Older writers put raw line breaks and lone
// backslashes into strings, so the text passes a tolerant pre-pass first.
namespace JsonReader {

using Json = nlohmann::ordered_json;

// No exchanged text nests deeper than a handful of levels; a deeper one is
// refused before it can exhaust the stack or the memory.
inline constexpr int MaxDepth = 32;
// The message for a text that nests deeper.
QString tooDeepMessage();

// Escapes raw control characters inside strings and doubles a backslash that
// starts no JSON escape, so such a text parses with its characters intact.
std::string tolerant(const QByteArray &utf8);

// Parses `text` after the pre-pass. False with *error set when it is not JSON
// or nests deeper than MaxDepth.
bool parse(const QString &text, Json &out, QString *error);
// Parses UTF-8 text as it stands, without the pre-pass, with the same bound.
bool parseStrict(QByteArrayView utf8, Json &out, QString *error);

// The text of a value: a string unchanged, a number in decimal, true and false
// as True and False, anything else empty.
QString text(const Json &value);
// The same text in UTF-8.
std::string textUtf8(const Json &value);

// The parser's message with a long quoted token cut short.
QString errorText(const char *what);

// Bytes read in order: a part of a buffer or of a file, then `suffix`. The
// buffer or device must outlive the input.
class RawInput
{
public:
    explicit RawInput(QByteArrayView bytes, QByteArrayView suffix = {});
    RawInput(QIODevice *device, qint64 offset, qint64 length, QByteArrayView suffix = {});

    // Up to `max` bytes into `out`; 0 at the end.
    qsizetype read(char *out, qsizetype max);
    // Why the device could not be read; empty when it could.
    QString error() const { return m_error; }

private:
    QByteArrayView m_bytes;
    QIODevice *m_device = nullptr;
    qint64 m_remaining = 0;
    QByteArrayView m_suffix;
    QString m_error;
};

// The pre-pass of tolerant() as a stream, for the library's streaming parser:
// the text is never held whole. Inside strings it also replaces each byte that
// is not valid UTF-8 by U+FFFD, as decoding the text would.
class TolerantStream
{
public:
    explicit TolerantStream(RawInput &input);
    TolerantStream(const TolerantStream &) = delete;
    TolerantStream &operator=(const TolerantStream &) = delete;

    class iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char *;
        using reference = const char &;

        iterator() = default;
        explicit iterator(TolerantStream *stream) : m_stream(stream)
        {
            if (!m_stream->next(m_cur, m_end))
                m_stream = nullptr;
        }
        reference operator*() const { return *m_cur; }
        iterator &operator++()
        {
            if (++m_cur == m_end && !m_stream->next(m_cur, m_end))
                m_stream = nullptr;
            return *this;
        }
        // Only ever compared with end().
        bool operator==(const iterator &other) const { return m_stream == other.m_stream; }
        bool operator!=(const iterator &other) const { return m_stream != other.m_stream; }

    private:
        TolerantStream *m_stream = nullptr;
        const char *m_cur = nullptr;
        const char *m_end = nullptr;
    };

    iterator begin() { return iterator(this); }
    iterator end() { return iterator(); }

private:
    // The next piece of the pre-passed text; false at the end.
    bool next(const char *&begin, const char *&end);
    bool ensureRaw(qsizetype bytes);
    void put(std::string_view text);

    RawInput &m_input;
    std::vector<char> m_raw;
    qsizetype m_rawPos = 0;
    qsizetype m_rawLen = 0;
    bool m_rawEnd = false;
    std::vector<char> m_out;
    qsizetype m_outLen = 0;
    bool m_inString = false;
};

} // namespace JsonReader
