// SPDX-License-Identifier: MIT
// quorvelctl run as its own process, as a user runs it (QUORVEL_CTL_PATH
// names the executable the test was built with).
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace Quorvelctl {

struct Run
{
    int exitCode = -1; // -1: did not end on its own within a minute
    QByteArray out;
    QByteArray err;
};

// In the C.UTF-8 locale, whatever `env` says of it.
inline Run run(const QStringList &args, QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUORVEL_CTL_PATH), args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace Quorvelctl
