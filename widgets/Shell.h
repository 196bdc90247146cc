// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Hands a link to the desktop's default handler. Tests record instead of opening.
namespace Shell {

void open(const QString &link);

void setRecording(bool on);
QStringList takeOpened();

} // namespace Shell
