// SPDX-License-Identifier: MIT
// The settings file reader: any file reads, and a value written reads back.
#include "FuzzSupport.h"

#include "base/Settings.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const QString path = QDir(Fuzz::home()).filePath(QStringLiteral("quorvel.ini"));
    QFile::remove(path);
    QFile f(path);
    Fuzz::require(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(), "the input can be written");
    f.close();

    Settings settings(path);
    settings.readString(QStringLiteral("server"), QStringLiteral("default"));
    settings.readInt(QStringLiteral("exportIndex"), 0);
    settings.readInt(QStringLiteral("Other"), QStringLiteral("counter"), 7);

    // A plain value (no blanks at its ends, no line breaks) reads back as written.
    QString value = QString::fromUtf8(bytes.left(64)).simplified();
    value.remove(QLatin1Char('\0'));
    value = value.trimmed();
    settings.writeString(QStringLiteral("fuzzValue"), value);
    Settings again(path);
    Fuzz::require(again.readString(QStringLiteral("fuzzValue"), QStringLiteral("<none>")) == value,
                  "a written value reads back");
    return 0;
}
