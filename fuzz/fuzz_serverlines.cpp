// SPDX-License-Identifier: MIT
// The server link's reading side: bytes as they arrive assembled into lines,
// each line read as an envelope; and an envelope written around the input
// reads back to the same part.
#include "FuzzSupport.h"

#include "exchange/ServerLines.h"
#include "exchange/Tjsonutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    // The bytes arrive in two pieces, split where the first byte says.
    const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(uint8_t(bytes.at(0))) % (bytes.size() + 1);
    ServerLines lines;
    int read = 0;
    const auto onLine = [&](const QByteArray &line) {
        Fuzz::require(line.size() <= ServerLines::Limit, "a line fits the receive buffer");
        Fuzz::require(!line.contains('\0'), "a line holds no NUL");
        Tjsonutils msg;
        const bool valid = msg.parseMessage(line);
        Fuzz::require(valid == msg.error.isEmpty(), "a refused line says why, a valid one does not");
        ++read;
        return true;
    };
    lines.feed(QByteArrayView(bytes).first(cut), onLine);
    lines.feed(QByteArrayView(bytes).sliced(cut), onLine);
    Fuzz::require(lines.pending().size() <= ServerLines::Limit, "the buffer stays bounded");

    // What the link writes, it reads back. (One parameter only: the link writes
    // one object per parameter, which a reader takes only when there is one.)
    Tjsonutils writer;
    const QString part = QString::fromUtf8(bytes.left(7000));
    writer.addParam(QStringLiteral("pcounter"), QString::number(read));
    const QString line = writer.buildMessage(QStringLiteral("127.0.0.1"), QStringLiteral("CMPCGET"),
                                             writer.version(), part, QStringLiteral("response"));
    Tjsonutils reader;
    Fuzz::require(reader.parseMessage(line.toUtf8()), "a written envelope is valid");
    Fuzz::require(reader.dbase == part, "the part reads back");
    Fuzz::require(reader.getParam(QStringLiteral("pcounter")) == QString::number(read), "the params read back");
    return 0;
}
