// SPDX-License-Identifier: MIT
// The Repertoire and Profiles pages beside the Songs page, on one database of
// 10 bands, 20,000 songs and full repertoires in three configurations: page
// refresh, filter and search, each as the user triggers it.
#include "BenchSupport.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"
#include "catalogue/ui/ProfilesPage.h"
#include "catalogue/ui/RepertoirePage.h"
#include "catalogue/ui/SongsPage.h"
#include "store/Database.h"
#include "store/TDBMaint.h"
#include "store/TDataset.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// These sizes shape the generated data and the printed heading; the Repertoire check requires
// exactly Songs rows, and the Profiles check requires Songs / 2 rows.
constexpr int Bands = 10;
constexpr int Songs = 20000;

// Builds the database in folder. First a catalogue comes from Bench::addCatalogue, then the
// statements below derive bands, groups, members, configurations, repertoires and profiles from
// the ids with arithmetic alone.
void generate(const QString &folder)
{
    TDBMaint db;
    Database::openOrCreate(db, folder + QStringLiteral("/quorvel.db"));
    // The whole generation runs in one transaction, and commit is reached only when every
    // statement has succeeded.
    TDBTransaction tx(db);
    Bench::addCatalogue(db, 500, Songs);
    // A few worked ids. Group 37 belongs to band 37/10 = 3, and member 23 to band 23/5 = 4. Band 4
    // gets configurations 12, 13 and 14, where min(k,1) marks only the first as 0. Song 15 in band
    // 2 gets 2*10 + 15%10 = 25 and flag min(15%7,1) = 1, while song 14 gets flag 0. Profile ids
    // run band*3 to band*3+2: id%3 = 1 takes the even songs and id%3 = 2 the multiples of three.
    const QStringList sql = {
        // Bands, ten groups and five members each.
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                       "INSERT INTO bands SELECT i, 'Band '||i FROM n").arg(Bands - 1),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                       "INSERT INTO songgroups SELECT i, 'Group '||i FROM n").arg(Bands * 10 - 1),
        QStringLiteral("INSERT INTO songgroupsof SELECT id/10, id FROM songgroups"),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                       "INSERT INTO members SELECT i, 'Given'||i, 'Family'||i, 'Nick'||i FROM n").arg(Bands * 5 - 1),
        QStringLiteral("INSERT INTO memberof SELECT id/5, id FROM members WHERE id>=0"),
        // The base configuration and two more per band.
        QStringLiteral("INSERT INTO repcfg SELECT b.id*3+k.k, b.id, 'Configuration '||b.id||'/'||k.k, "
                       "min(k.k,1) FROM bands b, (SELECT 0 k UNION ALL SELECT 1 UNION ALL SELECT 2) k"),
        QStringLiteral("INSERT INTO repertoire SELECT id, 0, -1, -1 FROM bands"),
        QStringLiteral("INSERT INTO songcfg SELECT id, 0, -1, 0, -1, -1, '' FROM repcfg"),
        // Every song in every band, one in seven inactive.
        QStringLiteral("INSERT INTO repertoire SELECT b.id, s.id, b.id*10 + s.id%10, min(s.id%7,1) "
                       "FROM bands b, songs s WHERE s.id>0"),
        QStringLiteral("INSERT INTO songcfg SELECT c.id, r.song_id, c.band_id*5 + r.song_id%5, 60 + r.song_id%200, "
                       "r.song_id%3, r.song_id%24, 'info '||r.song_id FROM repcfg c "
                       "JOIN repertoire r ON r.band_id=c.band_id AND r.song_id>0"),
        // The base profile with every song, and two profiles of half and a third of the songs.
        QStringLiteral("INSERT INTO profiles SELECT id*3, id, 'Base profile', 0 FROM bands"),
        QStringLiteral("INSERT INTO profiles SELECT id*3+1, id, 'Half '||id, 1 FROM bands"),
        QStringLiteral("INSERT INTO profiles SELECT id*3+2, id, 'Third '||id, 1 FROM bands"),
        QStringLiteral("INSERT INTO songprofile SELECT s.id, p.id FROM profiles p, songs s WHERE s.id>0 AND "
                       "(p.type=0 OR (p.id%3=1 AND s.id%2=0) OR (p.id%3=2 AND s.id%3=0))"),
    };
    // The statements run in list order because later ones read rows that earlier ones insert.
    // songgroupsof reads songgroups, memberof reads members, and the second songcfg insert joins
    // the repertoire rows. A failing statement ends the program, printing its text with the error.
    for (const QString &s : sql) {
        if (const Result r = db.ExecSql(s); !r.ok())
            qFatal("%s: %s", qPrintable(s), qPrintable(r.error));
    }
    tx.commit();
}

// Each figure is the median of 15 runs of step, with a wall time and a CPU time as line prints
// them.
Bench::Timing measure(const std::function<void()> &step)
{
    return Bench::medians(15, step);
}

// The Profiles page leaves search and searchMiss default-constructed, but main passes None in
// their place, so those values are never printed.
struct Figures
{
    Bench::Timing refresh, filter, search, searchMiss, everyRow, firstFilter;
};

// The returned count is discarded; what matters is the cost of the call, which everyRow adds on
// top of a plain refresh.
void readEveryRow(TDataset *dataset)
{
    dataset->recordCount();
}

// The refresh, the filter on and off, a title search that matches near the
// end of the catalogue, one that matches nothing, and a refresh followed by
// reading every row (what the first filter or search after a refresh costs).
Figures songsPage(TForm1 &form)
{
    // The page is opened through its button handler first, so that RefreshPage and the controls
    // below act on the shown Songs page.
    form.sbSongClick();
    SongsPage *page = form.songsPage();
    Figures f;
    f.refresh = measure([&] { form.RefreshPage(TForm1::PageSongs); });
    f.filter = measure([&] {
        // 250 % count keeps the index in range on any list. With 100 entries it picks entry 50,
        // and with 300 it picks entry 250. The change handler is called directly after each
        // setCurrentIndex.
        page->cbSfilter->setCurrentIndex(250 % page->cbSfilter->count());
        page->cbSfilterChange();
        page->cbSfilter->setCurrentIndex(0);
        page->cbSfilterChange();
    });
    // The search field is set once, outside the timed steps, and both searches below rely on it
    // staying at this index.
    page->cbSearch->setCurrentIndex(1);
    f.search = measure([&] {
        page->edSS->setText(QStringLiteral("title 19876"));
        page->edSSKeyUp(Qt::Key_Return);
    });
    f.searchMiss = measure([&] {
        page->edSS->setText(QStringLiteral("no such title"));
        page->edSSKeyUp(Qt::Key_Return);
    });
    // Because this step includes the refresh, its excess over f.refresh is the cost of reading the
    // rows.
    f.everyRow = measure([&] {
        form.RefreshPage(TForm1::PageSongs);
        readEveryRow(page->Dset0);
    });
    // The filter is left on inside the timed step, so each run after the first refreshes a
    // filtered page; it is reset once after the last run.
    f.firstFilter = measure([&] {
        form.RefreshPage(TForm1::PageSongs);
        page->cbSfilter->setCurrentIndex(250 % page->cbSfilter->count());
        page->cbSfilterChange();
    });
    // The page is left unfiltered, so the row check and any later page start from the full list.
    page->cbSfilter->setCurrentIndex(0);
    page->cbSfilterChange();
    return f;
}

Figures repertoirePage(TForm1 &form)
{
    form.sbRepClick();
    RepertoirePage *page = form.repertoirePage();
    Figures f;
    f.refresh = measure([&] { form.RefreshPage(TForm1::PageRep); });
    f.filter = measure([&] {
        // The same wrap-around choice applies here: 5 % count picks entry 5 whenever the list has
        // more than five entries.
        page->cbRFilter->setCurrentIndex(5 % page->cbRFilter->count());
        page->cbRFilterChange();
        page->cbRFilter->setCurrentIndex(0);
        page->cbRFilterChange();
    });
    page->cbSearch2->setCurrentIndex(1);
    f.search = measure([&] {
        page->edRS->setText(QStringLiteral("title 19876"));
        page->edRSKeyUp(Qt::Key_Return);
    });
    f.searchMiss = measure([&] {
        page->edRS->setText(QStringLiteral("no such title"));
        page->edRSKeyUp(Qt::Key_Return);
    });
    f.everyRow = measure([&] {
        form.RefreshPage(TForm1::PageRep);
        readEveryRow(page->Dset1);
    });
    f.firstFilter = measure([&] {
        form.RefreshPage(TForm1::PageRep);
        page->cbRFilter->setCurrentIndex(5 % page->cbRFilter->count());
        page->cbRFilterChange();
    });
    // The filter is cleared before the check, which expects all Songs rows, because the song with
    // id 0 is not listed.
    page->cbRFilter->setCurrentIndex(0);
    page->cbRFilterChange();
    // Every song; the break is not listed.
    if (page->Dset1->recordCount() != Songs)
        qFatal("the repertoire shows %d rows", page->Dset1->recordCount());
    return f;
}

// The Profiles page has no filter or search: its "filter" is the choice of
// another profile in cbProfil (a third, then half of the repertoire).
Figures profilesPage(TForm1 &form)
{
    // Opening the page first makes cbProfil and Dset6 the controls of the shown Profiles page.
    form.sbProfileClick();
    ProfilesPage *page = form.profilesPage();
    Figures f;
    f.refresh = measure([&] { form.RefreshPage(TForm1::PageProfiles); });
    f.filter = measure([&] {
        page->cbProfil->setCurrentIndex(1);
        page->cbProfilChange();
        page->cbProfil->setCurrentIndex(0);
        page->cbProfilChange();
    });
    f.everyRow = measure([&] {
        form.RefreshPage(TForm1::PageProfiles);
        readEveryRow(page->Dset6);
    });
    f.firstFilter = measure([&] {
        form.RefreshPage(TForm1::PageProfiles);
        page->cbProfil->setCurrentIndex(1);
        page->cbProfilChange();
    });
    // Of the generated profiles, only the "Half" ones hold Songs / 2 = 10000 rows (the even ids);
    // the base profile holds 20000 and the "Third" ones 6666. So the check requires index 0 to be
    // such a profile.
    page->cbProfil->setCurrentIndex(0);
    page->cbProfilChange();
    if (page->Dset6->recordCount() != Songs / 2)
        qFatal("the profile shows %d rows", page->Dset6->recordCount());
    return f;
}

// A negative CPU time makes line print a dash in place of both the figures and the ratio.
const Bench::Timing None{-1, -1};

void line(const char *step, const Bench::Timing &songs, const Bench::Timing &rep, const Bench::Timing &prof)
{
    // The buffers rotate because printf reads every argument only after all of them have been
    // built. One row uses three pair results and two ratio results, fewer than the 8 and 4
    // buffers, so none is overwritten before it is printed. "%7.1f %7.1f" is 15 characters wide,
    // the same as the dash and the headings.
    auto pair = [](double wall, double cpu) {
        static char buf[8][24];
        static int n = 0;
        char *b = buf[n++ % 8];
        if (cpu < 0)
            std::snprintf(b, 24, "%15s", "-");
        else
            std::snprintf(b, 24, "%7.1f %7.1f", wall, cpu);
        return b;
    };
    auto ratio = [](double a, double b) {
        static char buf[4][16];
        static int n = 0;
        char *r = buf[n++ % 4];
        // A zero or negative Songs CPU time prints a dash rather than dividing. For example, 12.0
        // against 4.0 prints "3.00".
        if (a < 0 || b <= 0)
            std::snprintf(r, 16, "%8s", "-");
        else
            std::snprintf(r, 16, "%8.2f", a / b);
        return r;
    };
    std::printf("%-40s %s %s %s %s %s\n", step, pair(songs.wall, songs.cpu), pair(rep.wall, rep.cpu),
                pair(prof.wall, prof.cpu), ratio(rep.cpu, songs.cpu), ratio(prof.cpu, songs.cpu));
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::quietOffscreen();
    QApplication app(argc, argv);
    Messages::setScripted(true);
    QTemporaryDir folder;
    // The database file is complete and committed before the form opens the folder, and a failed
    // FormCreate ends the program.
    generate(folder.path());
    TForm1 form(folder.path());
    if (!form.FormCreate().ok())
        qFatal("cannot open %s", qPrintable(folder.path()));
    form.show();
    form.FormShow();
    // All three pages are measured on one form in this order; each page function resets its filter
    // before it returns.
    const Figures s = songsPage(form);
    const Figures r = repertoirePage(form);
    const Figures p = profilesPage(form);
    form.close();
    std::printf("Songs, Repertoire and Profiles pages: %d bands, %d songs, full repertoires in three "
                "configurations.\nMedian of 15 runs in ms: wall clock, then main-thread CPU time; the ratios "
                "are of CPU times.\n",
                Bands, Songs);
    // The column widths of 15 and 8 match the cells that pair and ratio produce.
    std::printf("%-40s %15s %15s %15s %8s %8s\n", "", "Songs", "Repertoire", "Profiles", "Rep/", "Prof/");
    std::printf("%-40s %15s %15s %15s %8s %8s\n", "step", "wall    cpu", "wall    cpu", "wall    cpu", "Songs",
                "Songs");
    line("page refresh (RefreshPage)", s.refresh, r.refresh, p.refresh);
    line("filter on and off (artist/group/profile)", s.filter, r.filter, p.filter);
    line("title search, match near the end", s.search, r.search, None);
    line("title search, no match", s.searchMiss, r.searchMiss, None);
    line("refresh, then every row read", s.everyRow, r.everyRow, p.everyRow);
    line("refresh, then the first filter choice", s.firstFilter, r.firstFilter, p.firstFilter);
    return 0;
}
