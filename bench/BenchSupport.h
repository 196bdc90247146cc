// SPDX-License-Identifier: MIT
#pragma once

#include "store/TDBMaint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>
#include <vector>

namespace Bench {

// Offscreen, and quiet about the platform plugin's notes so the figures stand out.
inline void quietOffscreen()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type != QtDebugMsg && type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
}

// Median of `runs` timings after one warm-up, in milliseconds; pending events are part of a step.
inline double median(int runs, const std::function<void()> &step)
{
    step();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        QCoreApplication::processEvents();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Wall-clock and main-thread CPU medians of one set of runs, in milliseconds.
// On a machine shared with other work the CPU figure is the steadier one.
struct Timing
{
    double wall = 0;
    double cpu = 0;
};

inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Like median(), measuring both clocks.
inline Timing medians(int runs, const std::function<void()> &step)
{
    step();
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        const double c0 = threadCpuMs();
        t.start();
        step();
        QCoreApplication::processEvents();
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - c0);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

// `artists` artists and `songs` songs spread over them, inside the caller's transaction.
inline void addCatalogue(TDBMaint &db, int artists, int songs)
{
    for (int a = 1; a <= artists; ++a)
        db.ExecSql(QStringLiteral("insert into artists(id,name) values(?,?)"), {a, QStringLiteral("Artist %1").arg(a)});
    for (int s = 1; s <= songs; ++s)
        db.ExecSql(QStringLiteral("insert into songs values(?,?,?,?,'',?)"),
                   {s, QStringLiteral("Song title %1").arg(s), 1 + s % artists,
                    QStringLiteral("https://example.org/%1").arg(s),
                    QStringLiteral("00:03:%1").arg(s % 60, 2, 10, QLatin1Char('0'))});
}

// About 1,000,000 characters of document: 200 artists and 4,600 songs with a
// few lines of lyrics (quotes, backslashes, accents), in one transaction.
inline void addMegabyteDocument(TDBMaint &db)
{
    TDBTransaction tx(db);
    for (int a = 1; a <= 200; ++a)
        db.ExecSql(QStringLiteral("insert into artists values(?,?)"), {a, QStringLiteral("Előadó \"%1\"").arg(a)});
    for (int s = 1; s <= 4600; ++s)
        db.ExecSql(QStringLiteral("insert into songs values(?,?,?,?,?,?)"),
                   {s, QStringLiteral("Song title %1 / ő").arg(s), s % 200 + 1,
                    QStringLiteral("http://example.org/song/%1").arg(s),
                    QStringLiteral("first line of the song\r\nsecond line \\ %1\r\nthird line with \"quotes\"").arg(s),
                    QStringLiteral("00:03:25")});
    tx.commit();
}

} // namespace Bench
