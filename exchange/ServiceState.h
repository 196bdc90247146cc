// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What the last web-service reply said. The context of a run holds one; a
// worker fills a copy that the main thread takes over when it reports.
struct ServiceState
{
    QString ServiceMessage;
    int ServerCounter = 0;
};
