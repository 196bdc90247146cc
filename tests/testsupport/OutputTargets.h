// SPDX-License-Identifier: MIT
// What the output-target tests share: quorvelctl run as its own process, and
// a FIFO read to its end by a thread of its own, as another program reads it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace OutputTargets {

struct Run
{
    int exitCode = -1; // -1: did not end on its own
    QByteArray out;
    QByteArray err;
};

inline Run ctl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(QUORVEL_CTL_PATH), args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The kind of what is at `path`, links followed (S_IFREG, S_IFIFO, ...); 0 when nothing is.
inline unsigned kindOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & S_IFMT;
}

// Makes a FIFO at `path` and reads it on a thread from the moment it exists.
class FifoReader
{
public:
    explicit FifoReader(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_made)
            m_thread = std::thread([this] { read(); });
    }
    ~FifoReader() { finish(); }

    bool made() const { return m_made; }

    // Everything read once the writers have gone. A writer that never came
    // gives nothing: the reader still waiting for one is let go.
    QByteArray finish()
    {
        while (m_thread.joinable() && !m_done) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            else
                QThread::msleep(5); // the reader has not reached its open() yet
            if (fd >= 0)
                break;
        }
        if (m_thread.joinable())
            m_thread.join();
        return m_bytes;
    }

private:
    void read()
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                m_bytes.append(buffer, n);
            }
            ::close(fd);
        }
        m_done = true;
    }

    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_done{false};
    QByteArray m_bytes;
    std::thread m_thread;
};

} // namespace OutputTargets
