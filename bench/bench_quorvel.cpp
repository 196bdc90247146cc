// SPDX-License-Identifier: MIT
// One table of figures on a large database (10 bands, 20,000 songs, full
// repertoires in three configurations, 200 playlists of 60 entries): start-up
// to the Songs page, each page's refresh, the document, a backup and a restore,
// as whole processes and in process, with sqlite3's .dump and load of the same
// file as yardsticks. Run by `tools/dev.sh bench` on a Release build.
#include "BenchSupport.h"
#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"
#include "exchange/BackupFiles.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ImportPipeline.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int g_rows = 0;

struct Run
{
    double wall = 0; // ms
    double cpu = 0;  // ms, user + system
    double rssMb = 0;
    int status = -1;
};

// Runs a program as its own process; stdin and stdout from and to files.
Run runProcess(const QStringList &args, const QString &in = QString(), const QString &out = QStringLiteral("/dev/null"))
{
    std::vector<QByteArray> storage;
    std::vector<char *> argv;
    for (const QString &a : args)
        storage.push_back(a.toLocal8Bit());
    for (QByteArray &a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray inPath = in.toLocal8Bit(), outPath = out.toLocal8Bit();
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!in.isEmpty()) {
            const int fd = open(inPath.constData(), O_RDONLY);
            dup2(fd, 0);
        }
        const int fd = open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    Run r;
    r.wall = double(t.nsecsElapsed()) / 1e6;
    r.cpu = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
    r.rssMb = double(ru.ru_maxrss) / 1024.0;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Median of `n` runs (wall and CPU each), the highest peak memory.
Run medianRun(int n, const std::function<Run()> &once)
{
    std::vector<double> wall, cpu;
    Run m;
    for (int i = 0; i < n; ++i) {
        const Run r = once();
        if (r.status != 0)
            qFatal("a measured process failed (%d)", r.status);
        wall.push_back(r.wall);
        cpu.push_back(r.cpu);
        m.rssMb = std::max(m.rssMb, r.rssMb);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    m.wall = wall[wall.size() / 2];
    m.cpu = cpu[cpu.size() / 2];
    m.status = 0;
    return m;
}

// Child: the whole process from its start to the Songs page shown; prints its CPU time.
int startupOnce(const QString &folder, int argc, char *argv[])
{
    Bench::quietOffscreen();
    QApplication app(argc, argv);
    Messages::setScripted(true);
    TForm1 form(folder);
    if (!form.FormCreate())
        return 1;
    form.show();
    form.FormShow();
    QApplication::processEvents();
    return 0;
}

// One line: wall and CPU time; with a yardstick, its times and both ratios.
void row(const char *name, const Run &r, const char *yardName = nullptr, const Run *yard = nullptr)
{
    std::printf("%-34s %9.1f %9.1f", name, r.wall, r.cpu);
    if (yard)
        std::printf("   %-16s %9.1f %9.1f %7.2fx %7.2fx", yardName, yard->wall, yard->cpu, r.wall / yard->wall,
                    r.cpu / yard->cpu);
    std::printf("\n");
}

double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Median wall and CPU time of `n` runs of a step in this process.
Run inProcess(int n, const std::function<void()> &step)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        const double c = cpuNow();
        step();
        QApplication::processEvents();
        cpu.push_back(cpuNow() - c);
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    Run r;
    r.wall = wall[wall.size() / 2];
    r.cpu = cpu[cpu.size() / 2];
    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], "--startup-once") == 0)
        return startupOnce(QString::fromLocal8Bit(argv[2]), argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--generate") == 0) { // the large database in a folder, for profiling
        QCoreApplication app(argc, argv);
        TDBMaint db;
        if (!Database::openOrCreate(db, QString::fromLocal8Bit(argv[2]) + QStringLiteral("/quorvel.db")))
            return 1;
        g_rows = Bench::generateLarge(db);
        return 0;
    }

    Bench::quietOffscreen();
    QApplication app(argc, argv);
    Messages::setScripted(true);
    const QString self = QCoreApplication::applicationFilePath();
    const QString ctl = QStringLiteral(QUORVEL_CTL_PATH);
    QTemporaryDir emptyHome, largeHome, work;
    {
        TDBMaint db;
        if (!Database::openOrCreate(db, emptyHome.filePath(QStringLiteral("quorvel.db"))))
            qFatal("cannot create the empty database");
    }
    const QString dbFile = largeHome.filePath(QStringLiteral("quorvel.db"));
    {
        TDBMaint db;
        if (!Database::openOrCreate(db, dbFile))
            qFatal("cannot create the database: %s", qPrintable(db.LastError));
        g_rows = Bench::generateLarge(db);
    }
    for (const QTemporaryDir *home : {&emptyHome, &largeHome})
        Settings(home->filePath(QStringLiteral("quorvel.ini"))).writeInt(QStringLiteral("lastPageIndex"), 0);

    // Yardsticks: sqlite3 writing the dump of the file, and loading it into a new one.
    const QString dump = work.filePath(QStringLiteral("dump.sql"));
    const Run dumpRun = medianRun(5, [&] { return runProcess({QStringLiteral("sqlite3"), dbFile, QStringLiteral(".dump")}, {}, dump); });
    const QString loaded = work.filePath(QStringLiteral("loaded.db"));
    const Run loadRun = medianRun(3, [&] {
        QFile::remove(loaded);
        return runProcess({QStringLiteral("sqlite3"), loaded}, dump);
    });

    // Whole processes of quorvelctl.
    const QStringList home{ctl, QStringLiteral("--home"), largeHome.path()};
    const Run documentRun = medianRun(5, [&] { return runProcess(home + QStringList{QStringLiteral("document")}); });
    const QString backupList = work.filePath(QStringLiteral("backup.txt"));
    const Run backupRun = medianRun(3, [&] { return runProcess(home + QStringList{QStringLiteral("backup")}, {}, backupList); });
    QFile listFile(backupList);
    listFile.open(QIODevice::ReadOnly);
    const QString backup = QString::fromUtf8(listFile.readAll()).trimmed();
    const double backupMb = double(QFileInfo(backup).size()) / (1024.0 * 1024.0);
    const Run restoreRun =
        medianRun(3, [&] { return runProcess(home + QStringList{QStringLiteral("restore"), backup}); });

    // One value of 200 MB (lyrics): the restore's memory must not grow with a value's size either.
    QTemporaryDir hugeHome;
    double hugeMb = 0;
    Run hugeRestore;
    {
        {
            TDBMaint db;
            Database::openOrCreate(db, hugeHome.filePath(QStringLiteral("quorvel.db")));
            Statement update(db, QStringLiteral("update songs set lyrics=? where id=0"));
            const QByteArray lyrics(200 * 1024 * 1024, 'x');
            update.bindText(0, std::string_view(lyrics.constData(), size_t(lyrics.size())));
            update.exec();
        }
        const QStringList hugeCtl{ctl, QStringLiteral("--home"), hugeHome.path()};
        const QString list = work.filePath(QStringLiteral("huge.txt"));
        runProcess(hugeCtl + QStringList{QStringLiteral("backup")}, {}, list);
        QFile f(list);
        f.open(QIODevice::ReadOnly);
        const QString file = QString::fromUtf8(f.readAll()).trimmed();
        hugeMb = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
        hugeRestore = runProcess(hugeCtl + QStringList{QStringLiteral("restore"), file});
    }

    // In process.
    Run documentIn, restoreIn;
    {
        TDBMaint db;
        Database::connect(db, dbFile);
        documentIn = inProcess(5, [&] { buildFullDbDocument(db); });
        restoreIn = inProcess(3, [&] { ImportPipeline::restoreFile(db, backup, ImportOptions{largeHome.filePath(QStringLiteral("Savings")), Texts(Texts::English)}); });
    }

    // Start-up to the Songs page, as whole processes.
    auto startup = [&](const QString &folder) {
        runProcess({self, QStringLiteral("--startup-once"), folder});
        return medianRun(7, [&] { return runProcess({self, QStringLiteral("--startup-once"), folder}); });
    };
    const Run startEmpty = startup(emptyHome.path());
    const Run startLarge = startup(largeHome.path());

    // Each page's refresh in the window.
    Run refresh[5];
    {
        TForm1 form(largeHome.path());
        if (!form.FormCreate())
            qFatal("cannot open the database");
        form.show();
        form.FormShow();
        for (int page = TForm1::PageSongs; page <= TForm1::PageSettings; ++page) {
            form.ShowPage(page);
            QApplication::processEvents();
            refresh[page] = inProcess(7, [&] { form.RefreshPage(page); });
        }
        form.close();
    }

    std::printf("%d rows; backup file %.1f MB; medians of 5 (3 for backup, restore and load, 7 for start-up)\n",
                g_rows, backupMb);
    std::printf("%-34s %9s %9s   %-16s %9s %9s %8s %8s\n", "", "wall ms", "cpu ms", "yardstick", "wall ms", "cpu ms",
                "wall", "cpu");
    row("start-up to Songs page, empty db", startEmpty);
    row("start-up to Songs page", startLarge, "empty db", &startEmpty);
    const char *pages[] = {"refresh Songs page", "refresh Repertoire page", "refresh Playlists page",
                           "refresh Profiles page", "refresh Settings page"};
    for (int page = 0; page < 5; ++page)
        row(pages[page], refresh[page]);
    row("quorvelctl document", documentRun, "sqlite3 .dump", &dumpRun);
    row("document build, in process", documentIn);
    row("quorvelctl backup", backupRun, "sqlite3 .dump", &dumpRun);
    row("quorvelctl restore", restoreRun, "sqlite3 load", &loadRun);
    row("restore, in process", restoreIn);
    std::printf("%-34s %9.1f %9s   %-16s %9.1f %9s %8s %7.2fx\n", "peak memory of restore, MB", restoreRun.rssMb, "",
                "backup file, MB", backupMb, "", "", restoreRun.rssMb / backupMb);
    std::printf("%-34s %9.1f %9s   %-16s %9.1f %9s %8s %7.2fx\n", "peak memory, 200 MB value restore", hugeRestore.rssMb, "",
                "backup file, MB", hugeMb, "", "", hugeRestore.rssMb / hugeMb);
    std::printf("%-34s %9.1f %9s   %-16s %9.1f %9s %8s %7.2fx\n", "peak memory of sqlite3 load, MB", loadRun.rssMb, "",
                "backup file, MB", backupMb, "", "", loadRun.rssMb / backupMb);
    return 0;
}
