// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// What a program run said and how it ended; exitCode -1 when it did not end
// normally in time.
struct ProgramRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` to its end in C.UTF-8 while this process's event loop keeps
// going (an in-process peer may be serving it).
ProgramRun runProgram(const QString &program, const QStringList &args, int timeoutMs = 60000);

// The real quorvel-server on 127.0.0.1: the link and the stage view each on a
// port that was free a moment before, its data folder given.
class ServerProcess
{
public:
    ServerProcess(const QString &program, const QString &home);
    ~ServerProcess();

    // Starts it with --home, --link and --http on 127.0.0.1 and waits until its
    // log says it has started; false (with the reason in errorText) when it does not.
    bool start(const QStringList &extra = {});
    // Starts it again on the ports it had (after terminate()).
    bool restart(const QStringList &extra = {});
    QString errorText() const { return m_error; }

    quint16 linkPort() const { return m_linkPort; }
    quint16 httpPort() const { return m_httpPort; }
    QString home() const { return m_home; }

    // Sends SIGTERM and waits; the exit status, -1 when it did not end normally.
    int terminate();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // The server's activity log.
    QString log() const;
    // Waits until the log holds `text`.
    bool waitForLog(const QString &text, int timeoutMs = 20000) const;

    // A TCP port on 127.0.0.1 that is free now.
    static quint16 freePort();

private:
    bool launch(const QStringList &extra);

    QString m_program;
    QString m_home;
    QProcess m_process;
    quint16 m_linkPort = 0;
    quint16 m_httpPort = 0;
    QString m_error;
};
