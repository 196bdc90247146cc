// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstdio>

// What a program without a window says on its standard output or error:
// UTF-8, written at once (a script reading it sees each line as it comes).
namespace Console {

void write(FILE *stream, const QString &text);

} // namespace Console
