// SPDX-License-Identifier: MIT
#include "store/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Links followed before a name counts as a loop, as the system's own limit.
constexpr int MaxLinks = 40;

// Descriptors and devices: whatever their kind looks like through a link
// (/dev/stdout of a process whose output goes to a file), they are written
// into and never replaced.
bool isSystemName(const QString &path)
{
    return path.startsWith(QLatin1String("/dev/")) || path.startsWith(QLatin1String("/proc/"));
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What open() with 0666 would give: the process's umask applied. The umask
// can only be read by setting it, which a file made by another thread at that
// moment would feel: read once, on the first new file.
mode_t newFileMode()
{
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

OutputFile::OutputFile(const QString &name)
    : m_name(name)
{
}

OutputFile::~OutputFile() = default;

QString OutputFile::shownName() const
{
    if (isStandardOutput(m_name))
        return m_name;
    return QFileInfo(m_name).absoluteFilePath();
}

bool OutputFile::fail(const QString &what, int error)
{
    m_error = what + QStringLiteral(": ") + systemError(error);
    return false;
}

bool OutputFile::resolve()
{
    if (isStandardOutput(m_name)) {
        m_kind = StandardOutput;
        return true;
    }
    if (m_name.isEmpty())
        return fail(m_name, ENOENT);
    // Follow the links by hand: the file at the end of them is the one replaced.
    QString path = QFileInfo(m_name).absoluteFilePath();
    bool systemName = isSystemName(path);
    for (int hop = 0; !systemName; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            break;
        if (hop == MaxLinks)
            return fail(shownName(), ELOOP);
        path = info.symLinkTarget();
        systemName = isSystemName(path);
    }
    struct stat st;
    if (::stat(QFile::encodeName(m_name).constData(), &st) != 0) {
        // A new name (or a link to one) is made; nothing is made among the devices.
        if (errno != ENOENT || systemName)
            return fail(shownName(), errno);
        m_kind = Replaced;
        m_final = path;
        return true;
    }
    if (S_ISDIR(st.st_mode))
        return fail(shownName(), EISDIR);
    if (systemName || !S_ISREG(st.st_mode)) {
        m_kind = InPlace;
        return true;
    }
    m_kind = Replaced;
    m_final = path;
    m_mode = int(st.st_mode & 0777);
    return true;
}

bool OutputFile::open()
{
    m_error.clear();
    if (!resolve())
        return false;
    // Beside the file it replaces, so the rename stays on one file system;
    // anything written into in place is gathered among the temporary files.
    const QString pattern = m_kind == Replaced ? m_final + QStringLiteral(".XXXXXX")
                                               : QDir::temp().filePath(QStringLiteral("quorvel_XXXXXX.part"));
    m_temp = std::make_unique<QTemporaryFile>(pattern);
    if (!m_temp->open()) {
        m_error = shownName() + QStringLiteral(": ") + m_temp->errorString();
        m_temp.reset();
        return false;
    }
    return true;
}

QFile &OutputFile::file()
{
    Q_ASSERT(m_temp);
    return *m_temp;
}

QString OutputFile::temporaryName() const
{
    return m_temp ? m_temp->fileName() : QString();
}

bool OutputFile::commit()
{
    if (!m_temp || !m_temp->isOpen()) {
        if (m_error.isEmpty())
            m_error = shownName() + QStringLiteral(": not open");
        return false;
    }
    if (!m_temp->flush()) {
        m_error = shownName() + QStringLiteral(": ") + m_temp->errorString();
        return false;
    }
    switch (m_kind) {
    case Replaced:
        return rename();
    case InPlace: {
        // No O_TRUNC: a FIFO or a device has nothing to cut, and a name of a
        // descriptor keeps what its owner put there.
        const int fd = ::open(QFile::encodeName(m_name).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return fail(shownName(), errno);
        const bool copied = copyInto(fd);
        if (::close(fd) != 0 && copied)
            return fail(shownName(), errno);
        return copied;
    }
    case StandardOutput:
        // What the program printed before comes first.
        std::fflush(stdout);
        return copyInto(STDOUT_FILENO);
    }
    return false;
}

bool OutputFile::copyInto(int fd)
{
    const int in = ::open(QFile::encodeName(m_temp->fileName()).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(m_temp->fileName(), errno);
    std::vector<char> buffer(256 * 1024);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = fail(m_temp->fileName(), errno);
            break;
        }
        if (n == 0)
            break;
        if (!writeAll(fd, buffer.data(), size_t(n))) {
            ok = fail(shownName(), errno);
            break;
        }
    }
    ::close(in);
    return ok;
}

bool OutputFile::rename()
{
    // A new file gets the usual permissions (a temporary file is private);
    // a replaced one keeps its own.
    const mode_t mode = m_mode >= 0 ? mode_t(m_mode) : newFileMode();
    if (::fchmod(m_temp->handle(), mode) != 0)
        return fail(shownName(), errno);
    m_temp->close();
    if (::rename(QFile::encodeName(m_temp->fileName()).constData(), QFile::encodeName(m_final).constData()) != 0)
        return fail(shownName(), errno);
    m_temp->setAutoRemove(false);
    m_temp.reset();
    return true;
}

QString OutputFile::write(const QString &name, QByteArrayView bytes)
{
    OutputFile out(name);
    if (!out.open())
        return out.errorString();
    if (out.file().write(bytes.data(), bytes.size()) != bytes.size())
        return out.shownName() + QStringLiteral(": ") + out.file().errorString();
    if (!out.commit())
        return out.errorString();
    return {};
}
