// SPDX-License-Identifier: MIT
// What the output-target tests share: the kind of a file, and a FIFO read to
// its end by a thread of its own, as another program reads it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace OutputTargets {

// The kind of what is at `path`, links followed (S_IFREG, S_IFIFO, ...); 0 when nothing is.
inline unsigned kindOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & S_IFMT;
}

// Makes a FIFO at `path` and reads it on a thread from the moment it exists.
// The reader holds the FIFO itself, not its name: a writer that replaced the
// FIFO by a file, or never came, leaves it with nothing instead of waiting.
class FifoReader
{
public:
    explicit FifoReader(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (::mkfifo(name.constData(), 0600) != 0)
            return;
        // Opened for reading first (without waiting for a writer), then held
        // open for writing too, so the reader sees its end only in finish().
        m_read = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_hold = m_read < 0 ? -1 : ::open(name.constData(), O_WRONLY | O_CLOEXEC);
        if (m_hold < 0 || ::fcntl(m_read, F_SETFL, ::fcntl(m_read, F_GETFL) & ~O_NONBLOCK) != 0)
            return;
        m_thread = std::thread([this] { read(); });
    }
    ~FifoReader()
    {
        finish();
        if (m_read >= 0)
            ::close(m_read);
    }

    bool made() const { return m_thread.joinable(); }

    // Everything read once the writers have gone (call it after they have).
    QByteArray finish()
    {
        if (m_hold >= 0) {
            ::close(m_hold);
            m_hold = -1;
        }
        if (m_thread.joinable())
            m_thread.join();
        return m_bytes;
    }

private:
    void read()
    {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(m_read, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            m_bytes.append(buffer, n);
        }
    }

    int m_read = -1;
    int m_hold = -1;
    QByteArray m_bytes;
    std::thread m_thread;
};

} // namespace OutputTargets
