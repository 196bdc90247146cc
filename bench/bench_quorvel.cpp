// SPDX-License-Identifier: MIT
// One table of figures on a large database (10 bands, 20,000 songs, full
// repertoires in three configurations, 200 playlists of 60 entries): start-up
// to the Songs page, each page's refresh, the document, a backup and a restore,
// as whole processes and in process, with sqlite3's .dump and load of the same
// file as yardsticks; then the peak memory of document, backup and restore on
// the same database and on one ten times its size (`--memory`: only those).
// Run by `tools/dev.sh bench` on a Release build. A step that fails prints
// no figure, and says so.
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
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {


struct Run
{
    double wall = 0; // ms
    double cpu = 0;  // ms, user + system
    double rssMb = 0;
    int status = -1;
};

// Runs a program as a child of this process; stdin and stdout from and to
// files (no stdin when `in` is empty).
Run spawn(char *const argv[], const char *in, const char *out)
{
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        if (in && *in) {
            const int fd = open(in, O_RDONLY);
            dup2(fd, 0);
        }
        const int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        execvp(argv[0], argv);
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

// Helper (--measure IN OUT PROGRAM ARGS...): runs the program and prints its
// figures. A child's peak memory counts the memory of the process it was
// forked from, and the bench grows large; started afresh, this one is small.
int measure(char *argv[])
{
    const Run r = spawn(argv + 4, argv[2], argv[3]);
    std::printf("%.3f %.3f %.3f %d\n", r.wall, r.cpu, r.rssMb, r.status);
    return 0;
}

// Runs a program as its own process, through the small helper above; stdin
// and stdout from and to files.
Run runProcess(const QStringList &args, const QString &in = QString(), const QString &out = QStringLiteral("/dev/null"))
{
    std::vector<QByteArray> storage{"/proc/self/exe", "--measure", in.toLocal8Bit(), out.toLocal8Bit()};
    for (const QString &a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    QTemporaryFile figures;
    if (!figures.open())
        qFatal("cannot make a temporary file");
    spawn(argv.data(), nullptr, QFile::encodeName(figures.fileName()).constData());
    Run r;
    if (std::sscanf(figures.readAll().constData(), "%lf %lf %lf %d", &r.wall, &r.cpu, &r.rssMb, &r.status) != 4)
        r.status = -1;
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
    if (!form.FormCreate().ok())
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

// The first line a process printed to `file` (the path `backup` prints).
QString firstLine(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readLine()).trimmed() : QString();
}

// A figure that could not be measured: what failed instead of a number.
void failedRow(const char *name, const QString &why)
{
    std::printf("%-34s failed: %s\n", name, qPrintable(why));
}

// Peak memory of quorvelctl document, backup and restore on the large
// database `scale` times over: it must not grow with the database.
struct Memory
{
    int rows = 0;
    double backupMb = 0;
    double documentRss = 0, backupRss = 0, restoreRss = 0;
    QString failure; // empty when every run succeeded
};

Memory memoryAt(const QString &ctl, int scale, const QString &work)
{
    Memory m;
    QTemporaryDir home;
    {
        TDBMaint db;
        if (const Result r = Database::openOrCreate(db, home.filePath(QStringLiteral("quorvel.db"))); !r.ok())
            qFatal("cannot create the database: %s", qPrintable(r.error));
        m.rows = Bench::generateLarge(db, scale);
    }
    const QStringList args{ctl, QStringLiteral("--home"), home.path()};
    const Run document = runProcess(args + QStringList{QStringLiteral("document")});
    const QString list = work + QStringLiteral("/memory-backup.txt");
    const Run backup = runProcess(args + QStringList{QStringLiteral("backup")}, {}, list);
    const QString file = firstLine(list);
    const Run restore = backup.status == 0 ? runProcess(args + QStringList{QStringLiteral("restore"), file}) : Run{};
    if (document.status != 0 || backup.status != 0 || restore.status != 0) {
        m.failure = QStringLiteral("exit status of document %1, backup %2, restore %3")
                        .arg(document.status).arg(backup.status).arg(restore.status);
        return m;
    }
    m.backupMb = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
    m.documentRss = document.rssMb;
    m.backupRss = backup.rssMb;
    m.restoreRss = restore.rssMb;
    return m;
}

void printMemory(const QString &ctl, const QString &work)
{
    const Memory one = memoryAt(ctl, 1, work), ten = memoryAt(ctl, 10, work);
    if (!one.failure.isEmpty() || !ten.failure.isEmpty()) {
        failedRow("peak memory at 1x and 10x", one.failure.isEmpty() ? ten.failure : one.failure);
        return;
    }
    std::printf("%-34s %9s %9s   (%d / %d rows; backup file %.1f / %.1f MB)\n", "peak memory, MB", "1x", "10x",
                one.rows, ten.rows, one.backupMb, ten.backupMb);
    std::printf("%-34s %9.1f %9.1f\n", "  quorvelctl document", one.documentRss, ten.documentRss);
    std::printf("%-34s %9.1f %9.1f\n", "  quorvelctl backup", one.backupRss, ten.backupRss);
    std::printf("%-34s %9.1f %9.1f\n", "  quorvelctl restore", one.restoreRss, ten.restoreRss);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 5 && qstrcmp(argv[1], "--measure") == 0)
        return measure(argv);
    if (argc >= 3 && qstrcmp(argv[1], "--startup-once") == 0)
        return startupOnce(QString::fromLocal8Bit(argv[2]), argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--generate") == 0) { // the large database in a folder, for profiling
        QCoreApplication app(argc, argv);
        TDBMaint db;
        if (!Database::openOrCreate(db, QString::fromLocal8Bit(argv[2]) + QStringLiteral("/quorvel.db")).ok())
            return 1;
        Bench::generateLarge(db);
        return 0;
    }

    if (argc >= 2 && qstrcmp(argv[1], "--memory") == 0) { // only the peak memory at 1x and 10x
        QCoreApplication app(argc, argv);
        QTemporaryDir work;
        printMemory(QStringLiteral(QUORVEL_CTL_PATH), work.path());
        return 0;
    }

    Bench::quietOffscreen();
    QApplication app(argc, argv);
    Messages::setScripted(true);
    const QString self = QCoreApplication::applicationFilePath();
    const QString ctl = QStringLiteral(QUORVEL_CTL_PATH);
    QTemporaryDir emptyHome, largeHome, work;
    int rows = 0;
    {
        TDBMaint db;
        if (!Database::openOrCreate(db, emptyHome.filePath(QStringLiteral("quorvel.db"))).ok())
            qFatal("cannot create the empty database");
    }
    const QString dbFile = largeHome.filePath(QStringLiteral("quorvel.db"));
    {
        TDBMaint db;
        if (const Result r = Database::openOrCreate(db, dbFile); !r.ok())
            qFatal("cannot create the database: %s", qPrintable(r.error));
        rows = Bench::generateLarge(db);
    }
    for (const QTemporaryDir *home : {&emptyHome, &largeHome})
        Settings(home->filePath(QStringLiteral("quorvel.ini"))).writeInt(QStringLiteral("lastPageIndex"), 0);

    // Yardsticks: sqlite3 writing the dump of the file, and loading it into a new one.
    const QString dump = work.filePath(QStringLiteral("dump.sql"));
    const Run dumpRun = medianRun(5, [&] { return runProcess({QStringLiteral("sqlite3"), dbFile, QStringLiteral(".dump")}, {}, dump); });
    // sqlite3 has no collation LOCALE: it loads the same indexes with its own comparison.
    {
        QFile file(dump);
        if (!file.open(QIODevice::ReadWrite))
            qFatal("cannot read the dump");
        QByteArray text = file.readAll();
        text.replace(" COLLATE LOCALE", "");
        file.resize(0);
        file.seek(0);
        file.write(text);
    }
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
    const QString backup = firstLine(backupList);
    const double backupMb = double(QFileInfo(backup).size()) / (1024.0 * 1024.0);
    const Run restoreRun =
        medianRun(3, [&] { return runProcess(home + QStringList{QStringLiteral("restore"), backup}); });

    // One value of 200 MB (lyrics): the restore's memory must not grow with a value's size either.
    QTemporaryDir hugeHome;
    double hugeMb = 0;
    Run hugeRestore;
    QString hugeFailure;
    {
        {
            TDBMaint db;
            Database::openOrCreate(db, hugeHome.filePath(QStringLiteral("quorvel.db")));
            Statement update(db, QStringLiteral("update songs set lyrics=? where id=0"));
            const QByteArray lyrics(200 * 1024 * 1024, 'x');
            update.bindText(0, std::string_view(lyrics.constData(), size_t(lyrics.size())));
            if (!update.exec())
                hugeFailure = QStringLiteral("the value was not stored: ") + update.error();
        }
        const QStringList hugeCtl{ctl, QStringLiteral("--home"), hugeHome.path()};
        const QString list = work.filePath(QStringLiteral("huge.txt"));
        const Run hugeBackup = runProcess(hugeCtl + QStringList{QStringLiteral("backup")}, {}, list);
        const QString file = firstLine(list);
        if (hugeFailure.isEmpty() && hugeBackup.status != 0)
            hugeFailure = QStringLiteral("the backup exited with %1").arg(hugeBackup.status);
        if (hugeFailure.isEmpty()) {
            hugeMb = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
            hugeRestore = runProcess(hugeCtl + QStringList{QStringLiteral("restore"), file});
            if (hugeRestore.status != 0)
                hugeFailure = QStringLiteral("the restore exited with %1").arg(hugeRestore.status);
        }
    }

    // In process; a step that fails once has no figure.
    Run documentIn, restoreIn;
    QString documentInFailure, restoreInFailure;
    {
        TDBMaint db;
        Database::connect(db, dbFile);
        documentIn = inProcess(5, [&] {
            const FullDbDocumentResult doc = buildFullDbDocument(db);
            if (!doc.ok() && documentInFailure.isEmpty())
                documentInFailure = doc.error;
        });
        restoreIn = inProcess(3, [&] {
            const ImportResult restored = ImportPipeline::restoreFile(
                db, backup, ImportOptions{largeHome.filePath(QStringLiteral("Savings")), Texts(Texts::English)});
            if (!restored.ok() && restoreInFailure.isEmpty())
                restoreInFailure = QStringLiteral("status %1: %2").arg(int(restored.status)).arg(restored.report.trimmed());
        });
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
        if (!form.FormCreate().ok())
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
                rows, backupMb);
    std::printf("%-34s %9s %9s   %-16s %9s %9s %8s %8s\n", "", "wall ms", "cpu ms", "yardstick", "wall ms", "cpu ms",
                "wall", "cpu");
    row("start-up to Songs page, empty db", startEmpty);
    row("start-up to Songs page", startLarge, "empty db", &startEmpty);
    const char *pages[] = {"refresh Songs page", "refresh Repertoire page", "refresh Playlists page",
                           "refresh Profiles page", "refresh Settings page"};
    for (int page = 0; page < 5; ++page)
        row(pages[page], refresh[page]);
    row("quorvelctl document", documentRun, "sqlite3 .dump", &dumpRun);
    if (documentInFailure.isEmpty())
        row("document build, in process", documentIn);
    else
        failedRow("document build, in process", documentInFailure);
    row("quorvelctl backup", backupRun, "sqlite3 .dump", &dumpRun);
    row("quorvelctl restore", restoreRun, "sqlite3 load", &loadRun);
    if (restoreInFailure.isEmpty())
        row("restore, in process", restoreIn);
    else
        failedRow("restore, in process", restoreInFailure);
    std::printf("%-34s %9.1f %9s   %-16s %9.1f %9s %8s %7.2fx\n", "peak memory of restore, MB", restoreRun.rssMb, "",
                "backup file, MB", backupMb, "", "", restoreRun.rssMb / backupMb);
    if (hugeFailure.isEmpty())
        std::printf("%-34s %9.1f %9s   %-16s %9.1f %9s %8s %7.2fx\n", "peak memory, 200 MB value restore",
                    hugeRestore.rssMb, "", "backup file, MB", hugeMb, "", "", hugeRestore.rssMb / hugeMb);
    else
        failedRow("peak memory, 200 MB value restore", hugeFailure);
    std::printf("%-34s %9.1f %9s   %-16s %9.1f %9s %8s %7.2fx\n", "peak memory of sqlite3 load, MB", loadRun.rssMb, "",
                "backup file, MB", backupMb, "", "", loadRun.rssMb / backupMb);
    printMemory(ctl, work.path());
    return 0;
}
