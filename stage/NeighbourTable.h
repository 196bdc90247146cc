// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// The machine's neighbour table (on Linux /proc/net/arp): which hardware
// address answers for an IPv4 address on the local network. It is how the
// stage view tells a member's device; a request through a router, or from a
// device that randomises its address, is not found.
namespace NeighbourTable {

inline constexpr const char *DefaultPath = "/proc/net/arp";
// The setting that names another table (a test's fixture file).
inline constexpr const char *Setting = "neighbourTable";

// The hardware address of `ipv4` in a table's text ("IP address  HW type
// Flags  HW address  Mask  Device" and one line a neighbour), as twelve
// upper-case hexadecimal digits; empty when the table has no complete entry.
QString addressIn(const QByteArray &table, const QString &ipv4);
// The same, read from the file at `path` (at most 1 MiB of it).
QString addressOf(const QString &path, const QString &ipv4);

} // namespace NeighbourTable
