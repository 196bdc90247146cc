// SPDX-License-Identifier: MIT
#include "exchange/ServerLines.h"

// Bytes are counted with their CR LF, so a line of 65534 bytes overflows when its LF arrives and
// is dropped, adding one to m_discarded.
void ServerLines::feed(QByteArrayView bytes, const std::function<bool(const QByteArray &line)> &onLine)
{
    for (const char c : bytes) {
        if (c == '\0')
            continue;
        m_buffer.append(c);
        if (m_buffer.size() > Limit) {
            m_buffer.clear();
            ++m_discarded;
            continue;
        }
        // Only a CR directly before LF ends a line; a lone LF or CR stays in the buffer as part of
        // the next line.
        if (c != '\n' || m_buffer.size() < 2 || m_buffer.at(m_buffer.size() - 2) != '\r')
            continue;
        const QByteArray line = m_buffer.first(m_buffer.size() - 2);
        m_buffer.clear();
        if (!onLine(line))
            return;
    }
}
