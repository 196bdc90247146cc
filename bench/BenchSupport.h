// SPDX-License-Identifier: MIT
#pragma once

#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>
#include <vector>

namespace Bench {

// A figure of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline qint64 statusKiB(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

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

// Milliseconds since `t` started.
inline double msOf(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The value at fraction `p` of the sorted timings (0.5: the median).
inline double percentileOf(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

inline double medianOf(std::vector<double> v)
{
    return percentileOf(std::move(v), 0.5);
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

// Inserts `count` rows through one prepared statement; the rows inserted.
inline int insertMany(TDBMaint &db, const char *sql, int count, const std::function<QVariantList(int)> &values)
{
    Statement insert(db, QString::fromLatin1(sql));
    for (int i = 0; i < count; ++i) {
        insert.bindAll(values(i));
        if (!insert.exec())
            qFatal("insert failed: %s: %s", sql, qPrintable(insert.error()));
    }
    return count;
}

// The large database of the benchmarks: 10 bands, 20,000 songs, full
// repertoires in three configurations, 200 playlists of 60 entries, 50
// members with a device each, `scale` times over (more songs, bands,
// playlists, members, profiles and devices, each band as large as at 1x);
// the rows inserted.
inline int generateLarge(TDBMaint &db, int scale = 1)
{
    const int songs = 20000 * scale, artists = 2000 * scale, bands = 10 * scale, repertoire = 2500, configs = 3,
              programmes = 200 * scale, entries = 60, members = 50 * scale;
    int rows = 0;
    TDBTransaction tx(db);
    db.ExecSql(QStringLiteral("delete from songs where id<>0"));
    rows += insertMany(db, "insert into artists values(?,?)", artists,
                       [](int i) { return QVariantList{i + 1, QStringLiteral("Előadó \"%1\"").arg(i)}; });
    rows += insertMany(db, "insert into songs values(?,?,?,?,?,?)", songs, [&](int i) {
        return QVariantList{i + 1, QStringLiteral("Song title %1 \\ ő").arg(i), i % artists + 1,
                            QStringLiteral("http://example.org/song/%1").arg(i),
                            QStringLiteral("first line\r\nsecond line %1\nthird").arg(i), QStringLiteral("00:03:25")};
    });
    rows += insertMany(db, "insert into bands values(?,?)", bands,
                       [](int i) { return QVariantList{i, QStringLiteral("Band %1").arg(i)}; });
    rows += insertMany(db, "insert into songgroups values(?,?)", 20,
                       [](int i) { return QVariantList{i, QStringLiteral("Group %1").arg(i)}; });
    rows += insertMany(db, "insert into songgroupsof values(?,?)", bands * 10, [](int i) { return QVariantList{i / 10, i % 10}; });
    rows += insertMany(db, "insert into members values(?,?,?,?)", members, [](int i) {
        return QVariantList{i, QStringLiteral("Given"), QStringLiteral("Family %1").arg(i), QStringLiteral("N%1").arg(i)};
    });
    rows += insertMany(db, "insert into memberof values(?,?)", members, [](int i) { return QVariantList{i / 5, i}; });
    rows += insertMany(db, "insert into repertoire values(?,?,?,?)", bands * repertoire,
                       [&](int i) { return QVariantList{i / repertoire, (i * 7) % songs + 1, i % 10, 1}; });
    rows += insertMany(db, "insert into repcfg values(?,?,?,?)", bands * configs, [&](int i) {
        return QVariantList{i, i / configs, QStringLiteral("Config %1").arg(i), i % configs == 0 ? 0 : 1};
    });
    rows += insertMany(db, "insert into songcfg values(?,?,?,?,?,?,?)", bands * configs * repertoire, [&](int i) {
        const int cfg = i / repertoire, band = cfg / configs, n = i % repertoire;
        return QVariantList{cfg, ((band * repertoire + n) * 7) % songs + 1, band * 5, 120, 0, n % 24,
                            QStringLiteral("info")};
    });
    rows += insertMany(db, "insert into programname values(?,?)", programmes,
                       [](int i) { return QVariantList{i, QStringLiteral("Event %1").arg(i)}; });
    rows += insertMany(db, "insert into programme values(?,?,?,?,?,0,0)", programmes, [&](int i) {
        return QVariantList{i, i % bands, i,
                            QDateTime(QDate(2020, 1, 1).addDays(i), QTime(20, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                            QStringLiteral("Place %1").arg(i)};
    });
    rows += insertMany(db, "insert into lists values(?,?,?,?)", programmes * entries, [&](int i) {
        return QVariantList{(i * 13) % songs + 1, i / entries, i % entries, QStringLiteral("%1.").arg(i % entries + 1)};
    });
    rows += insertMany(db, "insert into profiles values(?,?,?,?)", 30 * scale, [&](int i) {
        return QVariantList{i, i % bands, QStringLiteral("Profile %1").arg(i), i < bands ? 0 : 1};
    });
    rows += insertMany(db, "insert into songprofile values(?,?)", 5000 * scale,
                       [&](int i) { return QVariantList{i % songs + 1, i / 250 + 10}; });
    rows += insertMany(db, "insert into devices values(?,?,?,1,1,1,1,1,1,1,?,NULL)", members, [](int i) {
        return QVariantList{i, i, QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Tablet")};
    });
    rows += insertMany(db, "insert into dev_settings values(?,?,?,'',0)", members, [](int i) {
        return QVariantList{i, i, QStringLiteral("AA:BB:CC:DD:EE:%1").arg(i, 2, 16, QLatin1Char('0'))};
    });
    if (const Result r = tx.commit(); !r.ok())
        qFatal("generate failed: %s", qPrintable(r.error));
    return rows;
}

} // namespace Bench
