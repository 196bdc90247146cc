// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

class TDBMaint;

// What every fuzz target shares: made once per process.
namespace Fuzz {

// A fresh data folder (QUORVEL_HOME points at it) with the program's texts in English.
QString home();
// The data folder's database, created by the program's own path; written
// without waiting for the disk, as nothing of it has to survive.
TDBMaint &database();

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Stops the run as a crash would when a property does not hold.
void require(bool condition, const char *what);

} // namespace Fuzz
