// SPDX-License-Identifier: MIT
#include "server/StopSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One socket pair per process, made by the first StopSignals and kept by later ones; the handler
// writes into end 0 and the notifier reads end 1.
int pipeEnds[2] = {-1, -1};

void onSignal(int number)
{
    // SIGINT and SIGTERM both fit in one byte, so readSignal passes on the same number the handler
    // got.
    const unsigned char byte = static_cast<unsigned char>(number);
    // Nothing else is safe in a signal handler; a full pipe already says "stop".
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
}

} // namespace

StopSignals::StopSignals(QObject *parent) : QObject(parent)
{
    if (pipeEnds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0)
        qFatal("cannot make the signal pipe");
    m_notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets a system call cut short by either signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

StopSignals::~StopSignals()
{
    // Back to default handling, so a later signal ends the process instead of going into the pipe.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
}

void StopSignals::readSignal()
{
    unsigned char byte = 0;
    if (::read(pipeEnds[1], &byte, 1) == 1)
        emit stopRequested(int(byte));
}
