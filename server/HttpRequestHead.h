// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QUrl>

// The head of one HTTP/1.0 or 1.1 request (request line and header fields),
// as the stage view reads it from a connection: strictly, with no socket.
// A body, and anything sent after the head, is never read: the view answers
// one request per connection and closes it.
struct HttpRequestHead
{
    enum Status {
        Incomplete, // the head has not ended yet
        Complete,
        Bad,        // not a request the view can read (answered 400)
    };

    QByteArray method; // as sent: "GET"
    QUrl url;          // path and query of the target
    QByteArray version; // "HTTP/1.1"
    // Field names in lower case, values without the white space around them.
    QList<QPair<QByteArray, QByteArray>> fields;

    // The field's value; several fields of one name are joined (", ", and
    // "; " for Cookie as RFC 6265 asks); empty when there is none.
    QByteArray value(QByteArrayView name) const;

    // Reads the head from the start of `bytes` (HttpHeadReader in one go).
    static Status read(QByteArrayView bytes, HttpRequestHead &head);
};

// Reads a request head as its bytes arrive, each line once, however the
// bytes are split. Lines may end in CR LF or LF; empty lines before the
// request line are passed over. Bytes after the head are kept unread.
class HttpHeadReader
{
public:
    HttpRequestHead::Status feed(QByteArrayView more);
    HttpRequestHead::Status status() const { return m_status; }
    const HttpRequestHead &head() const { return m_head; }
    // The bytes fed so far.
    qsizetype size() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
    qsizetype m_at = 0;      // the start of the first line not read yet
    qsizetype m_scanned = 0; // no line end before this
    bool m_requestLine = false;
    HttpRequestHead m_head;
    HttpRequestHead::Status m_status = HttpRequestHead::Incomplete;
};
