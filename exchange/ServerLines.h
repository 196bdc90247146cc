// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

// The lines of the server link as the bytes arrive: a line ends at CR LF,
// bytes of code 0 are left out, and a buffer that grows beyond `Limit`
// without a line end is discarded.
class ServerLines
{
public:
    static constexpr qsizetype Limit = 65535;

    // Appends `bytes` and hands each complete line (without CR LF) to
    // `onLine`, in order; once `onLine` returns false the rest is left unread.
    void feed(QByteArrayView bytes, const std::function<bool(const QByteArray &line)> &onLine);
    void clear() { m_buffer.clear(); }
    // What waits for its line end.
    const QByteArray &pending() const { return m_buffer; }
    // How often a buffer was discarded for its length.
    int discarded() const { return m_discarded; }

private:
    QByteArray m_buffer;
    int m_discarded = 0;
};
