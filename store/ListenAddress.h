// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QHostAddress;

// "ADDRESS:PORT" ("127.0.0.1:16639", "[::1]:16639", "0.0.0.0:16640"), the port
// from 1 to 65535; false when the text is not one.
bool parseListenAddress(const QString &text, QHostAddress &address, quint16 &port);
