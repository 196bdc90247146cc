// SPDX-License-Identifier: MIT
// The Songs page with 10,000 songs against an empty catalogue: page refresh,
// artist filter and title search, each as the user triggers it.
#include "BenchSupport.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"
#include "catalogue/ui/SongsPage.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// Builds folder/quorvel.db in one transaction from Bench::addCatalogue and band 0. Passing 0 songs
// gives the empty case, so the two databases differ only in the song count passed on.
void generate(const QString &folder, int songs)
{
    TDBMaint db;
    Database::openOrCreate(db, folder + QStringLiteral("/quorvel.db"));
    TDBTransaction tx(db);
    Bench::addCatalogue(db, 500, songs);
    // Band 0 is added in both databases, so the page has the same band to show whether or not
    // there are songs.
    db.ExecSql(QStringLiteral("insert into bands values(0,'Band')"));
    tx.commit();
}

// Runs Bench::median over 15 repetitions; the printed heading says "median of 15", so both must
// change together.
double median(const std::function<void()> &step)
{
    return Bench::median(15, step);
}

struct Figures
{
    double refresh, filter, search, searchMiss;
};

// Opens the form on the folder as at start-up and switches to the Songs page. It then times four
// steps in order. The filter step needs the artist box loaded first, and both searches rely on the
// search kind set just before them.
Figures measure(const QString &folder)
{
    TForm1 form(folder);
    if (!form.FormCreate().ok())
        qFatal("cannot open %s", qPrintable(folder));
    form.show();
    form.FormShow();
    // Switches to the Songs page before songsPage() is used and before RefreshPage is timed.
    form.sbSongClick();
    SongsPage *page = form.songsPage();
    Figures f{};
    f.refresh = median([&] { form.RefreshPage(TForm1::PageSongs); });
    page->loadArtists(); // as when the user opens the box
    f.filter = median([&] {
        // Each repetition selects an artist and then returns to index 0, so every run starts from
        // the unfiltered list. The chosen index is 250 modulo the entry count: with 100 entries it
        // is 50, and with one entry or none it is 0.
        page->cbSfilter->setCurrentIndex(page->cbSfilter->count() > 1 ? 250 % page->cbSfilter->count() : 0);
        page->cbSfilterChange();
        page->cbSfilter->setCurrentIndex(0);
        page->cbSfilterChange();
    });
    // Set once, outside the timing; both searches below run with this search kind.
    page->cbSearch->setCurrentIndex(1);
    f.search = median([&] {
        // Setting the text and then sending Return as a key release follows what happens when the
        // user presses Enter in the box.
        page->edSS->setText(QStringLiteral("title 9876"));
        page->edSSKeyUp(Qt::Key_Return);
    });
    f.searchMiss = median([&] {
        page->edSS->setText(QStringLiteral("no such title"));
        page->edSSKeyUp(Qt::Key_Return);
    });
    // Closes this form before the next folder gets a form of its own.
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
    generate(empty.path(), 0);
    generate(large.path(), 10000);
    const Figures e = measure(empty.path());
    const Figures l = measure(large.path());
    std::printf("Songs page (median of 15), ms\n");
    std::printf("%-36s %10s %10s\n", "step", "empty", "10000");
    std::printf("%-36s %10.2f %10.2f\n", "page refresh (RefreshPage 0)", e.refresh, l.refresh);
    std::printf("%-36s %10.2f %10.2f\n", "artist filter on and off", e.filter, l.filter);
    std::printf("%-36s %10.2f %10.2f\n", "title search, match near the end", e.search, l.search);
    std::printf("%-36s %10.2f %10.2f\n", "title search, no match", e.searchMiss, l.searchMiss);
    return 0;
}
