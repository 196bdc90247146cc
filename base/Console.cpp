// SPDX-License-Identifier: MIT
#include "base/Console.h"

namespace Console {

void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Writes the raw bytes with nothing added, so the caller supplies any line end.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace Console
