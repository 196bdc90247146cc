// SPDX-License-Identifier: MIT
// The Settings page of a band with 50 members and 200 devices (and of a band
// with none): the page refresh with "*" (members list, grid, device list) and
// the change to one member, each as the user triggers it, with the number of
// statements the engine started for one refresh.
#include "BenchSupport.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"
#include "catalogue/ui/SettingsPage.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"
#include "store/TDataset.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Every member is in band 0. Device ids start at 1: member 2's fourth device, with four per
// member, is 2*4 + 3 + 1 = 12. Its code is "D" plus the id in base 36 over two digits, "D0C", and
// id 200 gets "00:00:00:00:00:c8", with lowercase hex.
void generate(const QString &folder, int members, int devicesEach)
{
    TDBMaint db;
    Database::openOrCreate(db, folder + QStringLiteral("/quorvel.db"));
    TDBTransaction tx(db);
    db.ExecSql(QStringLiteral("insert into bands values(0,'Band')"));
    for (int m = 0; m < members; ++m) {
        db.ExecSql(QStringLiteral("insert into members values(?,?,?,?)"),
                   {m, QStringLiteral("Given %1").arg(m), QStringLiteral("Family %1").arg(m), QStringLiteral("N")});
        db.ExecSql(QStringLiteral("insert into memberof values(0,?)"), {m});
        for (int d = 0; d < devicesEach; ++d) {
            const int id = m * devicesEach + d + 1;
            db.ExecSql(QStringLiteral("insert into devices values(?,?,?,1,1,1,1,1,1,1,?,null)"),
                       {id, m, QStringLiteral("D%1").arg(id, 2, 36, QLatin1Char('0')).toUpper(),
                        QStringLiteral("Tablet %1").arg(id)});
            db.ExecSql(QStringLiteral("insert into dev_settings values(?,?,?,'',0)"),
                       {id, id, QStringLiteral("00:00:00:00:%1:%2").arg(id / 256, 2, 16, QLatin1Char('0')).arg(
                                    id % 256, 2, 16, QLatin1Char('0'))});
        }
    }
    tx.commit();
}

struct Figures
{
    double refresh, member, all;
    int statements, rows;
};

Figures measure(const QString &folder)
{
    TForm1 form(folder);
    if (!form.FormCreate().ok())
        qFatal("cannot open %s", qPrintable(folder));
    form.show();
    form.FormShow();
    form.sbSettingClick();
    SettingsPage *page = form.settingsPage();
    // f{} zeroes every field, and each one is then set below.
    Figures f{};
    f.refresh = Bench::median(15, [&] {
        form.RefreshPage(TForm1::PageSettings);
        // The count call stands for the full grid; the same call sets f.rows below from the last
        // refresh.
        page->Dset4_A->recordCount(); // every row read, as a full grid would
    });
    f.rows = page->Dset4_A->recordCount();
    // One member chosen, then "*" again: each change timed on its own.
    std::vector<double> toMember, toAll;
    // processEvents runs inside the timing, so work that the index change posts to the event loop
    // is counted.
    const auto timed = [](const std::function<void()> &step) {
        QElapsedTimer t;
        t.start();
        step();
        QApplication::processEvents();
        return double(t.nsecsElapsed()) / 1e6;
    };
    for (int i = 0; i < 16; ++i) {
        toMember.push_back(timed([&] {
            // With "*" and 50 members the index is 51 / 2 = 25. With only "*", both steps keep
            // index 0.
            page->cbMembers->setCurrentIndex(page->cbMembers->count() > 1 ? page->cbMembers->count() / 2 : 0);
        }));
        toAll.push_back(timed([&] { page->cbMembers->setCurrentIndex(0); }));
    }
    // The first of the 16 runs is left out of the sort. The other 15 occupy positions 1 to 15, and
    // their median, the eighth, sits at index 8.
    std::sort(toMember.begin() + 1, toMember.end());
    std::sort(toAll.begin() + 1, toAll.end());
    f.member = toMember[8];
    f.all = toAll[8];
    sqlite3 *handle = Statement::handleOf(form.db());
    int started = 0;
    // With SQLITE_TRACE_STMT, SQLite calls the callback as each statement starts running, and the
    // context pointer lets the captureless lambda count into started.
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void *counter, void *, void *) {
            ++*static_cast<int *>(counter);
            return 0;
        },
        &started);
    form.RefreshPage(TForm1::PageSettings);
    page->Dset4_A->recordCount();
    // A zero mask removes the callback before started goes out of scope; the count covers one
    // refresh and its row reading.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    f.statements = started;
    form.close();
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::quietOffscreen();
    QApplication app(argc, argv);
    Messages::setScripted(true);
    QTemporaryDir empty;
    QTemporaryDir large;
    // The empty band has neither members nor devices, so its grid and its member list hold only
    // what the page itself adds.
    generate(empty.path(), 0, 0);
    generate(large.path(), 50, 4);
    const Figures e = measure(empty.path());
    const Figures l = measure(large.path());
    std::printf("Settings page (median of 15), ms\n");
    std::printf("%-44s %10s %16s\n", "step", "empty band", "50 m./200 dev.");
    std::printf("%-44s %10.2f %16.2f\n", "page refresh (RefreshPage 4, \"*\")", e.refresh, l.refresh);
    std::printf("%-44s %10.2f %16.2f\n", "one member chosen (cbMembersChange)", e.member, l.member);
    std::printf("%-44s %10.2f %16.2f\n", "\"*\" chosen again (cbMembersChange)", e.all, l.all);
    std::printf("%-44s %10d %16d\n", "grid rows", e.rows, l.rows);
    std::printf("%-44s %10d %16d\n", "statements started by one refresh", e.statements, l.statements);
    return 0;
}
