// SPDX-License-Identifier: MIT
#include "widgets/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace Shell {

namespace {
bool g_recording = false;
QStringList g_opened;
} // namespace

void open(const QString &link)
{
    if (g_recording) {
        g_opened << link;
        return;
    }
    // The handler's answer is not ours to judge: an empty or bad link simply opens nothing.
    QDesktopServices::openUrl(QUrl::fromUserInput(link));
}

void setRecording(bool on)
{
    g_recording = on;
    g_opened.clear();
}

QStringList takeOpened()
{
    QStringList r;
    r.swap(g_opened);
    return r;
}

} // namespace Shell
