// SPDX-License-Identifier: MIT
#include "base/TNaplo.h"

#include <QFileInfo>
#include <cmath>

namespace {
// Chunk size in bytes for copying the kept part of the log in cut().
constexpr qint64 CopyBlock = 65536;
// Largest difference in milliseconds allowed between the tick-based estimate and the wall clock.
constexpr qint64 ResyncSkewMs = 120;
// Largest age in ticks of a sync before the wall clock is taken again.
constexpr uint32_t ResyncAfterMs = 2000;
} // namespace

TNaplo::TNaplo()
{
    m_elapsed.start();
    // By default, ticks are milliseconds since construction truncated to 32 bits. Tests may
    // replace both ticks and now.
    ticks = [this] { return static_cast<uint32_t>(m_elapsed.elapsed()); };
}

TNaplo::~TNaplo()
{
    m_stream.close();
}

QString TNaplo::sanitise(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1String("chr(9)"));
    text.replace(QLatin1Char('\r'), QLatin1String("chr(13)"));
    text.replace(QLatin1Char('\n'), QLatin1String("chr(10)"));
    text.replace(QChar(u'\0'), QLatin1String("chr(0)"));
    return text;
}

QString TNaplo::stamp()
{
    const QDateTime wall = now();
    const uint32_t t = ticks();
    QDateTime result;
    const bool synced = m_syncTime.isValid();
    // Unsigned subtraction keeps the elapsed count right across a 32-bit wrap: a sync at
    // 4294967290 followed by tick 5 gives 11.
    const QDateTime est = synced ? m_syncTime.addMSecs(static_cast<qint64>(static_cast<uint32_t>(t - m_syncTick)))
                                 : QDateTime();
    // The tick counter gives steady milliseconds between two wall-clock readings;
    // resynchronise when the two drift apart or the last sync is old.
    if (!synced || std::llabs(est.msecsTo(wall)) > ResyncSkewMs
        || static_cast<uint32_t>(t - m_syncTick) > ResyncAfterMs) {
        // Example: a sync at tick 1000 and 10:00:00.000 makes tick 1500 estimate 10:00:00.500. A
        // wall reading of 10:00:00.700 differs by 200 ms, more than 120, so it resyncs. Tick 3100
        // resyncs anyway, being 2100 ms after the sync.
        result = wall;
        m_syncTick = t;
        m_syncTime = wall;
    } else {
        result = est;
    }
    return result.toString(QStringLiteral("yy.MM.dd HH:mm:ss.zzz ")) + QLatin1Char(' ');
}

// Opens the file once, lazily and read-write without truncating it, positioned at the end. An
// empty FileName keeps every line from being written.
bool TNaplo::openStream()
{
    if (m_stream.isOpen())
        return true;
    if (FileName.isEmpty())
        return false;
    m_stream.setFileName(FileName);
    if (!m_stream.open(QIODevice::ReadWrite))
        return false;
    return m_stream.seek(m_stream.size());
}

void TNaplo::AddLine(const QString &text)
{
    if (!Enabled)
        return;
    if (!openStream())
        return; // the line is lost; the program goes on
    const QString prefix = TimeStamps ? stamp() : QString();
    const QByteArray bytes = (prefix + sanitise(text)).toUtf8() + "\r\n";
    // Seeks to the end before each write. A short write drops the line and skips the size check.
    if (!m_stream.seek(m_stream.size()) || m_stream.write(bytes) != bytes.size())
        return;
    m_stream.flush();
    if (m_stream.size() > MaxSize)
        cut();
}

// Keeps the last half of the maximum size (cut at a byte position).
void TNaplo::cut()
{
    // Logging is off during the cut so that nothing is written into the file being rewritten.
    Enabled = false;
    m_stream.close();
    const QString tmpName = FileName + QLatin1String(".tmp");
    QFile log(FileName);
    QFile tmp(tmpName);
    bool ok = log.open(QIODevice::ReadOnly);
    if (ok)
        ok = log.seek(log.size() - MaxSize / 2);
    QFile::remove(tmpName);
    if (ok)
        ok = tmp.open(QIODevice::WriteOnly);
    while (ok) {
        const QByteArray block = log.read(CopyBlock);
        if (tmp.write(block) != block.size())
            ok = false;
        // A block shorter than CopyBlock means the end of the file was reached.
        if (block.size() < CopyBlock)
            break;
    }
    log.close();
    tmp.close();
    // The log is replaced only after a full copy. If the copy failed or the old log cannot be
    // removed, the temporary file is deleted and the old log stays.
    if (ok && QFile::remove(FileName))
        ok = QFile::rename(tmpName, FileName);
    else
        QFile::remove(tmpName);
    Enabled = true;
    // Reopens the file and positions it at the new end.
    openStream();
}
