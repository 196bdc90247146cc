// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>

// The activity log: one line per event, time-stamped, appended to a text file
// that is cut to its last half when it grows past the maximum size.
class TNaplo
{
public:
    TNaplo();
    ~TNaplo();

    QString FileName;
    bool Enabled = false;
    qint64 MaxSize = 10000000;
    bool TimeStamps = true;

    void AddLine(const QString &text);

    // Clock seams for tests: wall clock and millisecond tick counter.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::function<uint32_t()> ticks;

    // Tab, CR, LF and NUL replaced by chr(9), chr(13), chr(10), chr(0).
    static QString sanitise(QString text);

private:
    QString stamp();
    bool openStream();
    void cut();

    QFile m_stream;
    uint32_t m_syncTick = 0;
    QDateTime m_syncTime;
    QElapsedTimer m_elapsed;
};
