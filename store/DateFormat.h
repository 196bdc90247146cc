// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>

namespace DateFormat {

// The catalogue's date patterns use the old letters: yyyy year, mm month except
// right after hh where it means minutes, nn minutes, dd day, hh hours, ss
// seconds, zzz milliseconds. Returns the equivalent Qt pattern.
QString toQtPattern(const QString &catalogPattern);

// Formats `dt` with a catalogue pattern (see toQtPattern).
QString format(const QDateTime &dt, const QString &catalogPattern);

// Reads a stored programme date ("yyyy-mm-dd hh:mm:ss", seconds optional).
QDateTime parseStored(const QString &text);

// The stored form "yyyy-mm-dd hh:mm:ss".
QString toStored(const QDateTime &dt);

} // namespace DateFormat
