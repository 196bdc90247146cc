// SPDX-License-Identifier: MIT
// The Playlists page on the large catalogue of the other pages (10,000 songs),
// with a band whose repertoire holds 2,000 songs and 100 playlists of 60
// entries (breaks among them), beside 19 smaller bands: page refresh, choosing
// a playlist, and the editor opening, moving an entry and saving.
#include "BenchSupport.h"
#include "context/AppContext.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"
#include "catalogue/ui/TfrmName.h"
#include "playlists/PlaylistOps.h"
#include "playlists/ui/ListsPage.h"
#include "playlists/ui/TfrmList.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// The catalogue size: every song id below is kept in 1..Songs by taking it modulo this value.
constexpr int Songs = 10000;
constexpr int Repertoire = 2000;
constexpr int Playlists = 100;
constexpr int Entries = 60;

// Fills one band: its base configuration and profile, a row for song 0, `songs` repertoire songs
// starting after `firstSong`, and `playlists` playlists. `programme` is the next programme id; it
// is shared across bands and advanced once per playlist, so ids stay unique over all calls.
void addBand(TDBMaint &db, int band, int firstSong, int songs, int playlists, int &programme)
{
    db.ExecSql(QStringLiteral("insert into bands values(?,?)"), {band, QStringLiteral("Band %1").arg(band)});
    db.ExecSql(QStringLiteral("insert into repcfg values(?,?,?,0)"), {band, band, QStringLiteral("Base config %1").arg(band)});
    db.ExecSql(QStringLiteral("insert into profiles values(?,?,'Base profile',0)"), {band, band});
    db.ExecSql(QStringLiteral("insert into repertoire values(?,0,-1,-1)"), {band});
    db.ExecSql(QStringLiteral("insert into songcfg values(?,0,-1,0,-1,-1,'')"), {band});
    for (int s = 0; s < songs; ++s) {
        // The ids wrap inside 1..Songs. Band 0 (firstSong 0, 2,000 songs) gets songs 1..2000; band
        // 19 (firstSong 7600, 250 songs) gets 7601..7850.
        const int song = 1 + (firstSong + s) % Songs;
        // "or ignore" skips a repeated band and song pair instead of failing. The last value is 0
        // for every tenth song (s % 10 == 0) and 1 for the others.
        db.ExecSql(QStringLiteral("insert or ignore into repertoire values(?,?,-1,?)"), {band, song, s % 10 ? 1 : 0});
        // The three varying values range over 60..259, 0..2 and 0..23.
        db.ExecSql(QStringLiteral("insert or ignore into songcfg values(?,?,-1,?,?,?,'')"),
                   {band, song, 60 + s % 200, s % 3, s % 24});
    }
    for (int p = 0; p < playlists; ++p, ++programme) {
        // The event type 1 + p % 7 refers to the seven programname rows inserted by generate. The
        // date takes month 1 + p % 12, day 1 + p / 12 and minute p % 60; for p = 99 that gives
        // 2026-04-09 20:39:00.
        db.ExecSql(QStringLiteral("insert into programme values(?,?,?,?,'Hall',0,0)"),
                   {programme, band, 1 + p % 7,
                    QStringLiteral("2026-%1-%2 20:%3:00")
                        .arg(1 + p % 12, 2, 10, QLatin1Char('0'))
                        .arg(1 + p / 12, 2, 10, QLatin1Char('0'))
                        .arg(p % 60, 2, 10, QLatin1Char('0'))});
        QList<int> ids;
        for (int n = 0; n < Entries; ++n)
            ids << (n % 15 == 14 ? 0 : 1 + (firstSong + p * 7 + n * 31) % Songs);
        // The display numbers are derived from the ids and stored with each entry beside its
        // position n.
        const QStringList numbers = PlaylistOps::displayNumbers(ids);
        for (int n = 0; n < Entries; ++n)
            db.ExecSql(QStringLiteral("insert into lists values(?,?,?,?)"), {ids.at(n), programme, n, numbers.at(n)});
    }
}

// Builds either the large database (20 bands) or one with only band 0 and its base configuration.
// Everything is written in one transaction that is committed before return.
void generate(const QString &folder, bool large)
{
    TDBMaint db;
    // The result of the open is not checked here.
    Database::openOrCreate(db, folder + QStringLiteral("/quorvel.db"));
    TDBTransaction tx(db);
    Bench::addCatalogue(db, 500, large ? Songs : 0);
    for (int t = 1; t <= 7; ++t)
        db.ExecSql(QStringLiteral("insert into programname values(?,?)"), {t, QStringLiteral("Event %1").arg(t)});
    int programme = 0;
    if (large) {
        addBand(db, 0, 0, Repertoire, Playlists, programme);
        for (int b = 1; b < 20; ++b)
            addBand(db, b, b * 400, 250, 5, programme);
    } else {
        db.ExecSql(QStringLiteral("insert into bands values(0,'Band 0')"));
        db.ExecSql(QStringLiteral("insert into repcfg values(0,0,'Base config',0)"));
    }
    tx.commit();
}

// Wall-clock and processor time of one step, medians of 15 after a warm-up, in
// milliseconds. The processor time leaves out what other programs on a busy
// machine take; the wall-clock time includes the waits for the disk.
struct Time
{
    double wall = 0;
    double cpu = 0;
};

// Processor time of the whole process in milliseconds, read from CLOCK_PROCESS_CPUTIME_ID.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The first call is an untimed warm-up. Each of the 15 timed calls is followed by processEvents
// inside the timing, so work the step queued for the event loop is counted too.
Time measureStep(const std::function<void()> &step)
{
    step();
    std::vector<double> wall, cpu;
    for (int i = 0; i < 15; ++i) {
        const double c0 = cpuMs();
        QElapsedTimer t;
        t.start();
        step();
        QApplication::processEvents();
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuMs() - c0);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    // With 15 sorted samples, index 7 is the median, the eighth smallest.
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

// On the empty database only `refresh` is measured; the other fields stay zero.
struct Figures
{
    Time refresh, choose, openEdit, moveEntry, save, saveMoved, writeSame, writeMoved, openCreate;
};

Figures measure(const QString &folder, bool large)
{
    // A form that fails to open its database stops the bench.
    TForm1 form(folder);
    if (!form.FormCreate().ok())
        qFatal("cannot open %s", qPrintable(folder));
    form.show();
    form.FormShow();
    form.sbListClick();
    ListsPage *page = form.listsPage();
    Figures f;
    f.refresh = measureStep([&] { form.RefreshPage(TForm1::PageLists); });
    // The remaining steps need playlists, which only the large database has.
    if (!large)
        return f;
    int pick = 0;
    // `pick` grows on each call, so every run selects a different index than the one before,
    // cycling through cb2's entries.
    f.choose = measureStep([&] { page->cb2->setCurrentIndex(++pick % page->cb2->count()); });
    // Back to the first entry; the band and programme read next, which every later step uses, are
    // taken from this selection.
    page->cb2->setCurrentIndex(0);
    TfrmList *editor = page->frmList();
    const BandId band = form.context().CurrentBandId();
    const int programme = form.context().CurrentProgrammeId();
    // Each run prepares the editor, shows it, lets it paint and hides it again, so every run opens
    // it afresh.
    f.openEdit = measureStep([&] {
        editor->prepareEdit(BandId::fromVariant(band), programme);
        editor->show();
        QApplication::processEvents();
        editor->hide();
    });
    // Opened once more outside the timing, so the moves below run on a shown editor.
    editor->prepareEdit(BandId::fromVariant(band), programme);
    editor->show();
    QApplication::processEvents();
    // The list is changed cumulatively: each of the 16 calls moves row 30 up, removes row 10 and
    // adds the middle row of LBS.
    f.moveEntry = measureStep([&] {
        editor->LBD->setCurrentRow(30);
        editor->btnUpClick();
        editor->LBD->setCurrentRow(10);
        editor->sbOutClick();
        editor->LBS->setCurrentRow(editor->LBS->count() / 2);
        editor->sbInClick();
    });
    editor->hide();
    // Taken after all the moves; every run of `save` writes this same input.
    const PlaylistOps::PlaylistInput input = editor->input();
    // After the warm-up call the stored playlist already equals `input`, so the timed saves write
    // unchanged content, each followed by the page's refresh.
    f.save = measureStep([&] {
        if (const Result r = PlaylistOps::edit(form.db(), BandId::fromVariant(band), programme, input); !r.ok())
            qFatal("save failed: %s", qPrintable(r.error));
        form.RefreshPage(TForm1::PageLists);
    });
    // One entry carried ten places up, then back: every save changes the playlist.
    PlaylistOps::PlaylistInput moved = input;
    // QList::move takes the entry at index 40 to index 30.
    moved.songIds.move(40, 30);
    bool flip = false;
    // `flip` alternates the saved list, so each save differs from the stored one. After this
    // step's 16 calls (an even number), `flip` is false and `input` is stored.
    f.saveMoved = measureStep([&] {
        flip = !flip;
        if (const Result r = PlaylistOps::edit(form.db(), BandId::fromVariant(band), programme, flip ? moved : input); !r.ok())
            qFatal("save failed: %s", qPrintable(r.error));
        form.RefreshPage(TForm1::PageLists);
    });
    // The save alone, without the page's refresh.
    f.writeSame = measureStep([&] {
        if (const Result r = PlaylistOps::edit(form.db(), BandId::fromVariant(band), programme, input); !r.ok())
            qFatal("save failed: %s", qPrintable(r.error));
    });
    // `flip` continues from false, so the first call writes `moved` and every call changes the
    // stored playlist.
    f.writeMoved = measureStep([&] {
        flip = !flip;
        if (const Result r = PlaylistOps::edit(form.db(), BandId::fromVariant(band), programme, flip ? moved : input); !r.ok())
            qFatal("save failed: %s", qPrintable(r.error));
    });
    // An empty list is passed for the new playlist.
    TDBList playlists;
    f.openCreate = measureStep([&] {
        editor->prepareCreate(BandId::fromVariant(band), playlists);
        editor->show();
        QApplication::processEvents();
        editor->hide();
    });
    form.close();
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::quietOffscreen();
    QApplication app(argc, argv);
    // Switched on before any form is created.
    Messages::setScripted(true);
    QTemporaryDir empty;
    QTemporaryDir large;
    // Both databases are built before either is measured.
    generate(empty.path(), false);
    generate(large.path(), true);
    const Figures e = measure(empty.path(), false);
    const Figures l = measure(large.path(), true);
    std::printf("Playlists page and editor (median of 15), ms: wall-clock / processor\n");
    std::printf("%-52s %17s %17s\n", "step", "empty", "large");
    // A null `empty` prints "-" in the empty column, for steps measured only on the large
    // database.
    auto line = [](const char *step, const Time *empty, const Time &large) {
        if (empty)
            std::printf("%-52s %8.2f /%7.2f %8.2f /%7.2f\n", step, empty->wall, empty->cpu, large.wall, large.cpu);
        else
            std::printf("%-52s %17s %8.2f /%7.2f\n", step, "-", large.wall, large.cpu);
    };
    line("page refresh (RefreshPage 2), 60 entries", &e.refresh, l.refresh);
    line("choose another playlist in cb2", nullptr, l.choose);
    line("editor opens on 60 entries, 2,000-song repertoire", nullptr, l.openEdit);
    line("editor: move up, remove, add", nullptr, l.moveEntry);
    line("save 60 entries and refresh the page", nullptr, l.save);
    line("save one entry moved 10 places, refresh the page", nullptr, l.saveMoved);
    line("save alone, the same 60 entries", nullptr, l.writeSame);
    line("save alone, one entry moved 10 places", nullptr, l.writeMoved);
    line("editor opens for a new playlist", nullptr, l.openCreate);
    return 0;
}
