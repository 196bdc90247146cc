// SPDX-License-Identifier: MIT
#pragma once

#include "BenchSupport.h"
#include "exchange/ServerLink.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <optional>

// What the benchmarks of the server link and of quorvel-server share.
namespace Bench {

// A TCP port on 127.0.0.1 that is free now.
inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Runs the event loop until the link's transfer ends; how it ended.
inline ServerResult waitFor(ServerLink &link)
{
    std::optional<ServerResult> result;
    QObject::connect(&link, &ServerLink::finished, [&](const ServerResult &r) { result = r; });
    while (!result)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return *result;
}

// The large benchmark database in the data folder `folder`; says how many rows it holds.
inline void createLargeDatabase(const QString &folder)
{
    TDBMaint db;
    if (const Result r = Database::openOrCreate(db, folder + QStringLiteral("/quorvel.db")); !r.ok())
        qFatal("cannot create the database: %s", qPrintable(r.error));
    std::printf("benchmark database:        %d rows\n", Bench::generateLarge(db));
}

#ifdef QUORVEL_SERVER_PATH
// Starts quorvel-server in `home`, its link and stage view on 127.0.0.1, and
// waits until its log says it has started. QUORVEL_BENCH_SERVER names another
// build of it (an earlier one, to compare).
inline void startServer(QProcess &server, const QString &home, quint16 link, quint16 http)
{
    const QString other = qEnvironmentVariable("QUORVEL_BENCH_SERVER");
    server.start(other.isEmpty() ? QStringLiteral(QUORVEL_SERVER_PATH) : other,
                 {QStringLiteral("--home"), home, QStringLiteral("--link"), QStringLiteral("127.0.0.1:%1").arg(link),
                  QStringLiteral("--http"), QStringLiteral("127.0.0.1:%1").arg(http)});
    QFile log(home + QStringLiteral("/quorvel_log.txt"));
    for (int i = 0; i < 400; ++i) {
        if (log.open(QIODevice::ReadOnly) && log.readAll().contains("Server start:"))
            return;
        log.close();
        if (server.waitForFinished(50))
            break;
    }
    qFatal("quorvel-server did not start: %s", server.readAllStandardError().constData());
}
#endif

} // namespace Bench
