// SPDX-License-Identifier: MIT
// The editor's live step round trip against a real quorvel-server holding the
// large benchmark database: from LiveLink's start to the server's answer
// (connection, CMPCLIVE, the server's check of its copy, live.json written,
// the answer), 200 steps through band 0's playlist of 60 entries.
#include "BenchSupport.h"
#include "ServerBench.h"
#include "base/texts/Texts.h"
#include "exchange/LiveLink.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir serverHome;
    Bench::createLargeDatabase(serverHome.path());
    const quint16 link = Bench::freePort(), http = Bench::freePort();
    QProcess server;
    Bench::startServer(server, serverHome.path(), link, http);

    const Texts texts(Texts::English);
    LiveLink step(texts);
    std::vector<double> trips;
    const int steps = 200;
    for (int i = 0; i <= steps; ++i) {
        std::optional<Result> answer;
        const QMetaObject::Connection c =
            QObject::connect(&step, &LiveLink::finished, [&](const Result &r) { answer = r; });
        QElapsedTimer t;
        t.start();
        step.start(QStringLiteral("127.0.0.1"), link, LiveStep{0, 0, i % 60 + 1});
        while (!answer)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double ms = Bench::msOf(t);
        QObject::disconnect(c);
        if (!answer->ok())
            qFatal("the step was not taken: %s", qPrintable(answer->error));
        if (i > 0) // the first one also opens what the server reads
            trips.push_back(ms);
    }
    std::printf("live step round trip:      %7.2f ms median, %7.2f ms at the 95th percentile (%d steps)\n",
                Bench::medianOf(trips), Bench::percentileOf(trips, 0.95), steps);
    server.terminate();
    server.waitForFinished(10000);
    return 0;
}
