// SPDX-License-Identifier: MIT
// Start-up to the first shown frame, on an empty database and on large ones
// (5,000 and 20,000 songs, 20 bands with repertoires, configurations and playlists).
#include "BenchSupport.h"
#include "widgets/Messages.h"
#include "base/Settings.h"
#include "app/ui/TForm1.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>
#include <cstdio>

namespace {

// Fills the database in one transaction. Each band gets a base configuration, a base profile, 251
// repertoire and songcfg rows, and 5 programmes of 40 list entries. With 0 bands, the `% songs`
// below is never evaluated, so the empty case (0 songs) never divides by zero.
void generate(const QString &folder, int songs, int bands)
{
    TDBMaint db;
    Database::openOrCreate(db, folder + QStringLiteral("/quorvel.db"));
    TDBTransaction tx(db);
    Bench::addCatalogue(db, 200, songs);
    db.ExecSql(QStringLiteral("insert into programname values(0,'Gala')"));
    for (int b = 0; b < bands; ++b) {
        db.ExecSql(QStringLiteral("insert into bands values(?,?)"), {b, QStringLiteral("Band %1").arg(b)});
        db.ExecSql(QStringLiteral("insert into repcfg values(?,?,'Base config',0)"), {b, b});
        db.ExecSql(QStringLiteral("insert into profiles values(?,?,'Base profile',0)"), {b, b});
        // s runs 0..250, which is 251 songs per band. Neighbouring bands share one song: band 0
        // ends at 250, where band 1 starts. Indexes also wrap: band 19, s=250 gives 5000 % 5000 =
        // 0. "insert or ignore" skips the rows such clashes would duplicate.
        for (int s = 0; s <= 250; ++s) {
            const int song = (b * 250 + s) % songs;
            db.ExecSql(QStringLiteral("insert or ignore into repertoire values(?,?,-1,1)"), {b, song});
            db.ExecSql(QStringLiteral("insert or ignore into songcfg values(?,?,-1,120,0,0,'')"), {b, song});
        }
        for (int p = 0; p < 5; ++p) {
            const int prog = b * 5 + p;
            // The month is p+1 written after a literal 0, so it stays two digits for the five
            // programmes of each band.
            db.ExecSql(QStringLiteral("insert into programme values(?,?,0,?,'Hall',0,0)"),
                       {prog, b, QStringLiteral("2026-0%1-01 20:00:00").arg(p + 1)});
            // Entry n of programme prog is song (b*250+n) % songs, labelled "n+1.". For example,
            // band 2, n=3 gives song 503 with label "4.".
            for (int n = 0; n < 40; ++n)
                db.ExecSql(QStringLiteral("insert into lists values(?,?,?,?)"),
                           {(b * 250 + n) % songs, prog, n, QStringLiteral("%1.").arg(n + 1)});
        }
    }
    tx.commit();
}

// Times everything from constructing the form through FormCreate, show, FormShow and one event
// pass; closing the form is not counted.
double startOnce(const QString &folder)
{
    QElapsedTimer t;
    t.start();
    TForm1 form(folder);
    if (!form.FormCreate().ok())
        qFatal("cannot open %s", qPrintable(folder));
    form.show();
    form.FormShow();
    // Runs the queued show and paint events inside the timed span, so the figure reaches the first
    // frame and not just the show call.
    QApplication::processEvents();
    // Nanoseconds divided by 1e6 keep fractions of a millisecond.
    const double ms = double(t.nsecsElapsed()) / 1e6;
    form.close();
    return ms;
}

// Start-up with `page` as the last shown page: median of 9 after a warm-up.
double startUp(const QString &folder, int page)
{
    // Stores the page index in the folder's quorvel.ini before any run, so every start in this
    // call opens on that page.
    Settings(folder + QStringLiteral("/quorvel.ini")).writeInt(QStringLiteral("lastPageIndex"), page);
    // This warm-up run is discarded.
    startOnce(folder);
    std::vector<double> runs;
    for (int i = 0; i < 9; ++i)
        runs.push_back(startOnce(folder));
    std::sort(runs.begin(), runs.end());
    // With 9 sorted runs, index 9/2 = 4 is the middle one.
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::quietOffscreen();
    QApplication app(argc, argv);
    Messages::setScripted(true);
    QTemporaryDir empty;
    QTemporaryDir large;
    QTemporaryDir larger;
    generate(empty.path(), 0, 0);
    generate(large.path(), 5000, 20);
    generate(larger.path(), 20000, 20); // shows whether start-up grows with the catalogue
    std::printf("start-up to first frame (median of 9), ms\n");
    std::printf("%-28s %10s %10s %10s\n", "shown page", "empty", "5000/20", "20000/20");
    // The order of these names matches the index 0..4 that startUp writes as lastPageIndex.
    const char *names[] = {"Songs", "Repertoire", "Playlists", "Profiles", "Settings"};
    for (int page = 0; page < 5; ++page)
        std::printf("%-28s %10.1f %10.1f %10.1f\n", names[page], startUp(empty.path(), page),
                    startUp(large.path(), page), startUp(larger.path(), page));
    return 0;
}
