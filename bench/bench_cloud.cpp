// SPDX-License-Identifier: MIT
// The download from the web service against a restore of the same document:
// the import of a service reply (checksum found in the escaped reply, the
// document unwrapped from "Result") beside the import of the document itself,
// then the whole download and upload through a service on 127.0.0.1 (SOAP,
// XML, worker threads and the import).
#include "FakeHbService.h"

#include "context/AppContext.h"
#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "exchange/CloudTransfer.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ImportPipeline.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Median of three timed runs after one warm-up, in milliseconds.
double median(const std::function<bool()> &step)
{
    // The warm-up run is untimed, so first-use costs stay out of the figure. Any failing run, the
    // warm-up included, stops the process, so a broken path is never timed as if it worked.
    if (!step())
        qFatal("bench step failed");
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        if (!step())
            qFatal("bench step failed");
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With three sorted timings, index 1 is the middle one: runs of 42, 90 and 40 ms sort to 40,
    // 42, 90 and report 42.
    return times[1];
}

// Adds songs / 10 artists and song s by artist 1 + s % (songs / 10). For example, with 20,000
// songs there are 2,000 artists and song 7 goes to artist 8. `songs` must be at least 10, since
// the modulo divides by songs / 10.
void generate(TDBMaint &db, int songs)
{
    TDBTransaction tx(db);
    Statement artists(db, QStringLiteral("insert into artists values(?,?)"));
    for (int a = 1; a <= songs / 10; ++a) {
        artists.bindAll({a, QStringLiteral("Előadó \"%1\"").arg(a)});
        artists.exec();
    }
    Statement songRows(db, QStringLiteral("insert into songs values(?,?,?,?,?,?)"));
    for (int s = 1; s <= songs; ++s) {
        songRows.bindAll({s, QStringLiteral("Song title %1").arg(s), 1 + s % (songs / 10),
                          QStringLiteral("https://example.org/%1").arg(s),
                          QStringLiteral("first line\r\nsecond line %1").arg(s), QStringLiteral("00:03:25")});
        songRows.exec();
    }
    // A single band holds every song in its repertoire, so the document also carries one
    // repertoire row per song.
    db.ExecSql(QStringLiteral("insert into bands values(1,'Band')"));
    Statement repertoire(db, QStringLiteral("insert into repertoire values(1,?,0,1)"));
    for (int s = 1; s <= songs; ++s) {
        repertoire.bindAll({s});
        repertoire.exec();
    }
    tx.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int songs = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    QTemporaryDir home;
    AppContext context(DataFolder(home.path()), Texts::English);
    if (const Result r = context.openDatabase(); !r.ok())
        qFatal("cannot create the database: %s", qPrintable(r.error));
    TDBMaint &db = context.db();
    generate(db, songs);

    const QString document = buildFullDbDocument(db).text;
    // Wraps the document the way the fake service would send it for a download. Printing both
    // sizes shows how much the wrapping adds.
    const QString reply = FakeHbService::replyFor(document, QStringLiteral("Download done"), 5);
    std::printf("songs %d, document %lld characters, reply %lld characters\n", songs,
                static_cast<long long>(document.size()), static_cast<long long>(reply.size()));

    // Each run imports into the very database the document was built from, so every run restores
    // the same content.
    const double restore = median([&] { return ImportPipeline::importDocument(db, document, ImportOptions::of(context.environment())).ok(); });
    std::printf("restore import (importDocument):          %8.1f ms\n", restore);
    const double replyImport = median([&] {
        // The checksum search runs inside the timed step, so its cost counts toward the download
        // import figure.
        const QString checksum = TwsDownloadThread::expectedChecksum(reply);
        return ImportPipeline::importServiceReply(db, reply, checksum, ServiceState{}, ImportOptions::of(context.environment())).ok();
    });
    std::printf("download import (importServiceReply):     %8.1f ms (%.2fx the restore)\n", replyImport,
                replyImport / restore);

    FakeHbService service;
    service.fetchReply = reply;
    // The 60-second limits go into the settings and, two lines below, into the transfer itself.
    for (const char *key : {"connectTimeoutMS", "sendTimeoutMS", "receiveTimeoutMS"})
        context.settings().writeInt(QStringLiteral("SETTINGS"), QLatin1String(key), 60000);
    CloudTransfer transfer(context.environment(), context.db());
    transfer.setWsdl(service.wsdlUrl());
    transfer.setTimeLimits(CloudTimeLimits{60000, 60000, 60000});
    // Each transfer gets its own event loop. The `finished` handler uses that loop as its context
    // object, so Qt drops the connection when the loop is destroyed at the end of the lambda.
    // Without this, a later run would still call handlers that capture dead locals.
    auto run = [&](bool upload) {
        QEventLoop loop;
        bool ok = false;
        QObject::connect(&transfer, &CloudTransfer::finished, &loop, [&](const CloudOutcome &o) {
            ok = o.ok();
            loop.quit();
        });
        const CloudSignIn signIn{QStringLiteral("admin"), QStringLiteral("pw"), QStringLiteral("quorvel")};
        // `ok` stays false unless the transfer reports success before the loop quits.
        upload ? transfer.startUpload(signIn) : transfer.startDownload(signIn);
        loop.exec();
        return ok;
    };
    const double download = median([&] { return run(false); });
    std::printf("whole download on 127.0.0.1:              %8.1f ms\n", download);
    service.counter = 0;
    const double upload = median([&] { return run(true); });
    std::printf("whole upload on 127.0.0.1 (with check):   %8.1f ms\n", upload);
    return 0;
}
