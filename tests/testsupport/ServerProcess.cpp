// SPDX-License-Identifier: MIT
#include "testsupport/ServerProcess.h"

#include <QFile>
#include <QTcpServer>
#include <QTest>

namespace {
// The child gets the C.UTF-8 locale and no inherited QUORVEL_HOME, so a home set in the test
// runner's environment does not reach it. The server gets its folder from --home instead.
QProcessEnvironment plainEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("QUORVEL_HOME"));
    return env;
}
} // namespace

ProgramRun runProgram(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(plainEnvironment());
    p.start(program, args);
    ProgramRun r;
    // Not started: the result keeps exitCode -1 and empty output.
    if (!p.waitForStarted(10000))
        return r;
    (void)QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, timeoutMs);
    // Timed out or crashed: the program is killed and reaped, and the result stays at -1 with no
    // output.
    if (p.state() != QProcess::NotRunning || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

ServerProcess::ServerProcess(const QString &program, const QString &home) : m_program(program), m_home(home)
{
    m_process.setProcessEnvironment(plainEnvironment());
}

ServerProcess::~ServerProcess()
{
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

// The probe takes a port the system picks and releases it when it goes out of scope. Another
// process can take that port before the server binds it. Returns 0 when listening fails.
quint16 ServerProcess::freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

bool ServerProcess::start(const QStringList &extra)
{
    // Each probe is closed before the next, so the system may hand out the same port twice; the
    // loop keeps the two ports apart.
    m_linkPort = freePort();
    do {
        m_httpPort = freePort();
    } while (m_httpPort == m_linkPort);
    return launch(extra);
}

// Reuses the ports from start() without checking them again, so clients keep their addresses.
bool ServerProcess::restart(const QStringList &extra)
{
    return launch(extra);
}

bool ServerProcess::launch(const QStringList &extra)
{
    // The log file stays in the home between runs. Searching from its earlier length means a
    // "Server start:" line from a previous run does not count.
    const qsizetype logged = log().size();
    m_process.start(m_program, QStringList{QStringLiteral("--home"), m_home, QStringLiteral("--link"),
                                           QStringLiteral("127.0.0.1:%1").arg(m_linkPort), QStringLiteral("--http"),
                                           QStringLiteral("127.0.0.1:%1").arg(m_httpPort)}
                                   + extra);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    // The wait also ends early if the process exits. Its stderr and the new part of the log then
    // become errorText.
    const bool started = QTest::qWaitFor(
        [&] { return !isRunning() || log().indexOf(QLatin1String("Server start:"), logged) >= 0; }, 20000);
    if (!started || !isRunning()) {
        m_error = QString::fromUtf8(m_process.readAllStandardError()) + log().mid(logged);
        return false;
    }
    return true;
}

int ServerProcess::terminate()
{
    // Already ended: reports how it ended earlier instead of signalling again.
    if (!isRunning())
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    m_process.terminate();
    if (!QTest::qWaitFor([&] { return !isRunning(); }, 20000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
        return -1;
    }
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

QString ServerProcess::log() const
{
    QFile f(m_home + QStringLiteral("/quorvel_log.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool ServerProcess::waitForLog(const QString &text, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return log().contains(text); }, timeoutMs);
}
