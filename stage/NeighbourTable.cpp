// SPDX-License-Identifier: MIT
#include "stage/NeighbourTable.h"

#include "catalogue/DeviceOps.h"

#include <QFile>
#include <QList>

namespace NeighbourTable {

namespace {
constexpr qint64 MaxTableBytes = 1 << 20;
// The kernel's flag of an entry whose address is known (ATF_COM).
constexpr int Complete = 0x2;
} // namespace

QString addressIn(const QByteArray &table, const QString &ipv4)
{
    const QByteArray wanted = ipv4.toLatin1();
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) { // the first line is the heading
        const QList<QByteArray> columns = lines[i].simplified().split(' ');
        if (columns.size() < 4 || columns[0] != wanted)
            continue;
        bool ok = false;
        const int flags = columns[2].toInt(&ok, 16);
        if (!ok || !(flags & Complete))
            continue;
        const QString digits = DeviceOps::hexDigits(QString::fromLatin1(columns[3]));
        if (digits.size() == 12 && digits != QLatin1String("000000000000"))
            return digits;
    }
    return {};
}

QString addressOf(const QString &path, const QString &ipv4)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // /proc files have no size: read what comes, within the bound.
    return addressIn(file.read(MaxTableBytes), ipv4);
}

} // namespace NeighbourTable
