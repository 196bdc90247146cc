// SPDX-License-Identifier: MIT
// The printed playlist of 200 rows to PDF, and a 2,000-song repertoire to a workbook.
#include "BenchSupport.h"

#include "catalogue/ExportQueries.h"
#include "playlists/PlaylistReport.h"
#include "store/Database.h"
#include "store/TDBMaint.h"
#include "store/TDataset.h"
#include "store/Workbook.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    // Called before the QApplication is constructed, so whatever it sets is in place when the
    // application starts.
    Bench::quietOffscreen();
    QApplication app(argc, argv);
    // The database, the PDF and the workbook all live in this directory, which is removed when
    // main returns.
    QTemporaryDir home;
    TDBMaint db;
    // If the database cannot be opened or created, the bench exits with status 1 and prints no
    // figure.
    if (!Database::openOrCreate(db, home.filePath(QStringLiteral("quorvel.db"))).ok())
        return 1;

    PlaylistReport::Data data;
    data.band = QStringLiteral("Band");
    data.listName = QStringLiteral("Gala (05/31/2013 19:00) Hall");
    // Rows are numbered "1." to "200.", and each carries its number again as the third field.
    for (int i = 1; i <= 200; ++i)
        data.rows << PlaylistReport::Row{QStringLiteral("%1.").arg(i), QStringLiteral("A song title of some length %1").arg(i),
                                         QString::number(i), QStringLiteral("Singer"), QStringLiteral("F#m"),
                                         QStringLiteral("info text")};
    const QString pdf = home.filePath(QStringLiteral("list.pdf"));
    // Each of the 9 runs overwrites the same PDF file; the median is printed.
    const Bench::Timing print = Bench::medians(9, [&] { PlaylistReport::writePdf(pdf, data); });
    // The page count is computed from the row count, not read back from the written file.
    std::printf("200-row playlist to PDF (%d pages): %8.1f ms wall, %8.1f ms cpu\n",
                PlaylistReport::pageCount(200), print.wall, print.cpu);

    {
        // One transaction covers every insert of the block and is committed at its end.
        TDBTransaction tx(db);
        db.ExecSql(QStringLiteral("insert into bands values (0,'Band')"));
        db.ExecSql(QStringLiteral("insert into repcfg values (0,0,'Base config',0)"));
        db.ExecSql(QStringLiteral("insert into songgroups values (1,'Rock')"));
        db.ExecSql(QStringLiteral("insert into members values (1,'A','B','Singer')"));
        Bench::addCatalogue(db, 200, 2000);
        // Every song with an id above 0 goes into band 0's repertoire and gets a songcfg row for
        // band 0.
        db.ExecSql(QStringLiteral("insert into repertoire select 0, id, 1, 1 from songs where id>0"));
        db.ExecSql(QStringLiteral("insert into songcfg select 0, id, 1, 120, 0, 3, 'info' from songs where id>0"));
        tx.commit();
    }
    // One dataset is reused: openRepertoire reopens it in each run.
    TDataset rows(db);
    const QString folder = home.filePath(QStringLiteral("XLS"));
    int count = 0;
    const Bench::Timing book = Bench::medians(9, [&] {
        ExportQueries::openRepertoire(rows, BandId(0), QStringLiteral("0"));
        // Set in every run; the value printed is the count of the last run.
        count = rows.recordCount();
        Workbook::ExportToWorkbook(rows, folder, QStringLiteral("Band_repertoire"), QStringLiteral("Repertoire"), 16, true,
                                   QStringLiteral("Band_Repertoire"), home.filePath(QStringLiteral("r.xlsx")));
    });
    std::printf("%d-song repertoire to a workbook:   %8.1f ms wall, %8.1f ms cpu\n", count, book.wall, book.cpu);
    return 0;
}
