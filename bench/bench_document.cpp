// SPDX-License-Identifier: MIT
// Times the full-database document on a database of about 100,000 rows: the
// document build, the restore import, and sqlite3's own .dump as a yardstick.
#include "base/texts/Texts.h"
#include "exchange/BackupFiles.h"
#include "exchange/ImportPipeline.h"
#include "exchange/DocumentImport.h"
#include "exchange/FullDbDocument.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {
const QString Break = QStringLiteral("BREAK");
} // namespace

namespace {

// Running total of rows added by every insertMany call; printed once generate returns.
int g_rows = 0;

// Rebinds one prepared statement for each row. A failing insert aborts with its SQL and error, so
// the timings never run on partial data. `g_rows` grows only after all `count` rows succeed.
void insertMany(TDBMaint &db, const QString &sql, int count, const std::function<QVariantList(int)> &values)
{
    Statement insert(db, sql);
    for (int i = 0; i < count; ++i) {
        insert.bindAll(values(i));
        if (!insert.exec())
            qFatal("insert failed: %s: %s", qPrintable(sql), qPrintable(insert.error()));
    }
    g_rows += count;
}

void generate(TDBMaint &db)
{
    // The row counts add up to 99,780: 20,000 songs, 20,000 repertoire rows, 40,000 songcfg rows,
    // 12,000 list rows, 5,000 songprofile rows, and small tables for the rest.
    const int songs = 20000, artists = 2000, bands = 10, repertoire = 2000, programmes = 200, entries = 60;
    TDBTransaction tx(db);
    insertMany(db, QStringLiteral("insert into artists values(?,?)"), artists,
               [](int i) { return QVariantList{i + 1, QStringLiteral("Előadó \"%1\"").arg(i)}; });
    insertMany(db, QStringLiteral("insert into songs values(?,?,?,?,?,?)"), songs, [](int i) {
        // Song i gets artist i % 2000 + 1, which always falls within the artist ids 1..2000
        // inserted above. The backslash, accent and CRLF put escaping work into the document.
        return QVariantList{i + 1, QStringLiteral("Song title %1 \\ ő").arg(i), i % 2000 + 1,
                            QStringLiteral("http://example.org/song/%1").arg(i),
                            QStringLiteral("first line\r\nsecond line %1").arg(i), QStringLiteral("00:03:25")};
    });
    insertMany(db, QStringLiteral("insert into bands values(?,?)"), bands,
               [](int i) { return QVariantList{i, QStringLiteral("Band %1").arg(i)}; });
    insertMany(db, QStringLiteral("insert into songgroups values(?,?)"), 20,
               [](int i) { return QVariantList{i, QStringLiteral("Group %1").arg(i)}; });
    insertMany(db, QStringLiteral("insert into songgroupsof values(?,?)"), bands * 10,
               [](int i) { return QVariantList{i / 10, i % 10}; });
    insertMany(db, QStringLiteral("insert into members values(?,?,?,?)"), 50,
               [](int i) { return QVariantList{i, QStringLiteral("Given"), QStringLiteral("Family %1").arg(i), QStringLiteral("N%1").arg(i)}; });
    insertMany(db, QStringLiteral("insert into memberof values(?,?)"), 50,
               [](int i) { return QVariantList{i / 5, i}; });
    // Row i goes to band i / 2000 with song (i * 7) % 20000 + 1; for example, i = 2001 gives band
    // 1, song 14008. Because 7 and 20,000 share no factor, all 20,000 rows name different songs.
    insertMany(db, QStringLiteral("insert into repertoire values(?,?,?,?)"), bands * repertoire,
               [&](int i) { return QVariantList{i / repertoire, (i * 7) % songs + 1, i % 10, 1}; });
    insertMany(db, QStringLiteral("insert into repcfg values(?,?,?,?)"), bands * 2,
               [](int i) { return QVariantList{i, i / 2, QStringLiteral("Config %1").arg(i), i % 2}; });
    // Config cfg belongs to band cfg / 2, and its n-th row uses the same song formula as
    // repertoire row band * 2000 + n. So each config lists exactly its band's repertoire; for
    // example, i = 2001 gives cfg 1, band 0, n 1, song 8.
    insertMany(db, QStringLiteral("insert into songcfg values(?,?,?,?,?,?,?)"), bands * 2 * repertoire, [&](int i) {
        const int cfg = i / repertoire, band = cfg / 2, n = i % repertoire;
        return QVariantList{cfg, ((band * repertoire + n) * 7) % songs + 1, band * 5, 120, 0, n % 24, QStringLiteral("info")};
    });
    insertMany(db, QStringLiteral("insert into programname values(?,?)"), programmes,
               [](int i) { return QVariantList{i, QStringLiteral("Event %1").arg(i)}; });
    insertMany(db, QStringLiteral("insert into programme values(?,?,?,?,?,0,0)"), programmes, [](int i) {
        return QVariantList{i, i % 10, i, QDateTime(QDate(2020, 1, 1).addDays(i), QTime(20, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                            QStringLiteral("Place %1").arg(i)};
    });
    // Row i goes to programme i / 60 at position i % 60 with label "position + 1."; for example, i
    // = 61 gives programme 1, position 1, label "2.", song 794.
    insertMany(db, QStringLiteral("insert into lists values(?,?,?,?)"), programmes * entries, [&](int i) {
        return QVariantList{(i * 13) % songs + 1, i / entries, i % entries, QStringLiteral("%1.").arg(i % entries + 1)};
    });
    insertMany(db, QStringLiteral("insert into profiles values(?,?,?,?)"), 30,
               [](int i) { return QVariantList{i, i % 10, QStringLiteral("Profile %1").arg(i), i < 10 ? 0 : 1}; });
    // Profile i / 250 + 10 covers ids 10..29, which are exactly the profiles inserted above with a
    // last column of 1. The songs run from 1 to 5000.
    insertMany(db, QStringLiteral("insert into songprofile values(?,?)"), 5000,
               [](int i) { return QVariantList{i % songs + 1, i / 250 + 10}; });
    // Device names run from D00 to D49. The settings rows end their address in the two-digit hex
    // id, from 00 to 31.
    insertMany(db, QStringLiteral("insert into devices values(?,?,?,1,1,1,1,1,1,1,?,NULL)"), 50,
               [](int i) { return QVariantList{i, i, QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Tablet")}; });
    insertMany(db, QStringLiteral("insert into dev_settings values(?,?,?,'',0)"), 50,
               [](int i) { return QVariantList{i, i, QStringLiteral("AA:BB:CC:DD:EE:%1").arg(i, 2, 16, QLatin1Char('0'))}; });
    // All inserts share one transaction; the commit's result is not checked.
    tx.commit();
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    const ImportOptions options{home.filePath(QStringLiteral("Savings")), Texts(Texts::English)};
    qputenv("QUORVEL_HOME", home.path().toUtf8());
    const QString file = home.filePath(QStringLiteral("quorvel.db"));
    TDBMaint db;
    if (const Result r = Database::openOrCreate(db, file); !r.ok())
        qFatal("cannot create the database: %s", qPrintable(r.error));
    generate(db);
    std::printf("rows generated:            %d\n", g_rows);

    QElapsedTimer t;
    t.start();
    // The timer covers only the build; the printed length and complete flag come from its result.
    const FullDbDocumentResult doc = buildFullDbDocument(db);
    const double build = ms(t);
    std::printf("buildFullDbDocument:       %8.1f ms (%lld characters, complete=%d)\n", build,
                static_cast<long long>(doc.text.size()), int(doc.ok()));

    t.restart();
    // Writes into the Savings folder; `written.path` is restored from further below.
    const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(db, options.savingsFolder);
    std::printf("backup file written:       %8.1f ms\n", ms(t));

    t.restart();
    bool ok = false;
    // Imports the document built above back into the same database it came from.
    const QString report = importFullDbDocument(doc.text, db, Break, &ok);
    std::printf("importFullDbDocument:      %8.1f ms (%s)\n", ms(t), ok ? "ok" : qPrintable(report));

    t.restart();
    // Restores the backup file written earlier. Only the Imported status counts as ok.
    const ImportResult restored = ImportPipeline::restoreFile(db, written.path, options);
    std::printf("restore from backup file:  %8.1f ms (%s)\n", ms(t),
                restored.status == ImportResult::Imported ? "ok" : "failed");

    t.restart();
    QProcess dump;
    dump.setStandardOutputFile(QProcess::nullDevice());
    // Output goes to the null device, so only the dump's own work is timed. If sqlite3 cannot
    // start, or takes longer than 120 s, the run prints "failed".
    dump.start(QStringLiteral("sqlite3"), {file, QStringLiteral(".dump")});
    const bool dumped = dump.waitForFinished(120000) && dump.exitCode() == 0;
    std::printf("sqlite3 .dump (yardstick): %8.1f ms (%s)\n", ms(t), dumped ? "ok" : "failed");
    // The exit code depends only on importFullDbDocument and the dump. The build's completeness
    // and the restore status are only printed.
    return ok && dumped ? 0 : 1;
}
