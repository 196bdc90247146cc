// SPDX-License-Identifier: MIT
// Files the user names: a regular file or a new name is replaced whole, a
// link is followed and stays, a FIFO or a device is written into and never
// replaced, "-" is standard output, and a write error is an error; for the
// helper itself and for every command that takes -o or --pdf.
#include "PlaylistsFixture.h"
#include "testsupport/OutputTargets.h"
#include "testsupport/Quorvelctl.h"
#include "testsupport/TestHome.h"

#include "store/OutputFile.h"
#include "store/TDBMaint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstring>

using namespace OutputTargets;
using Quorvelctl::Run;

namespace {

// Tests OutputFile, the writer for files the user names, and the output options of the
// command-line program, judged by what is on disk afterwards: content, file kind through kindOf,
// permissions, symlinks and folder listings. readAll, writeFile, modeOf and entries are small
// helpers over Qt and POSIX calls. FifoReader, from OutputTargets, makes a FIFO and hands back the
// bytes read from it. The commands test first runs each command into a plain new file to learn its
// content, then runs it again for each kind of target.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that can't be opened yields a marker that no expected content equals, so the
    // comparison fails with a readable value.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

unsigned modeOf(const QString &path)
{
    struct stat st;
    // Keeps only the nine permission bits, so 0640 compares directly; returns 0 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0;
}

QStringList entries(const QString &folder)
{
    // Hidden and system entries are listed too, sorted by name, so leftover temporary files or
    // FIFOs show up in comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TstOutputTargets : public QObject
{
    Q_OBJECT

private slots:
    void file_replacedWhole_linksFollowed_data();
    void file_replacedWhole_linksFollowed();
    void notCommitted_leavesEverythingAsItWas();
    void fifo_isWrittenIntoAndStaysAFifo();
    void linkToADevice_isWrittenIntoAndStays();
    void fullDevice_isAnErrorAndStaysADevice();
    void folder_isRefused();
    void commands_writeToEveryKindOfTarget_data();
    void commands_writeToEveryKindOfTarget();
};

void TstOutputTargets::file_replacedWhole_linksFollowed_data()
{
    QTest::addColumn<QString>("setup");  // what is there before: "", "file", "link", "link to link", "relative link", "dangling link"
    QTest::newRow("new name") << "";
    QTest::newRow("regular file") << "file";
    QTest::newRow("link to a file") << "link";
    QTest::newRow("link to a link to a file") << "link to link";
    QTest::newRow("relative link") << "relative link";
    QTest::newRow("link to a new name") << "dangling link";
}

void TstOutputTargets::file_replacedWhole_linksFollowed()
{
    QFETCH(QString, setup);
    TestHome home;
    const QString dir = home.file(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(dir));
    const QString real = dir + QStringLiteral("/real.txt");
    const QString named = dir + QStringLiteral("/named.txt");
    QString written = named; // the file that must hold the content afterwards
    if (setup != QLatin1String("")) {
        if (setup != QLatin1String("dangling link")) {
            // The old content is longer than the new, so a write that didn't truncate would leave
            // old bytes at the end.
            QVERIFY(writeFile(real, "the old, longer content of the file"));
            // This mode differs from the default for new files, so the permission check can tell a
            // kept mode from a fresh one.
            QVERIFY(::chmod(QFile::encodeName(real).constData(), 0640) == 0);
        }
        if (setup == QLatin1String("file")) {
            written = real;
        } else if (setup == QLatin1String("link to link")) {
            QVERIFY(QFile::link(real, dir + QStringLiteral("/middle")));
            QVERIFY(QFile::link(dir + QStringLiteral("/middle"), named));
            written = real;
        } else if (setup == QLatin1String("relative link")) {
            // The link target is relative, so it resolves against the link's folder, not the
            // working directory.
            QVERIFY(::symlink("real.txt", QFile::encodeName(named).constData()) == 0);
            written = real;
        } else {
            QVERIFY(QFile::link(real, named));
            written = real;
        }
    }
    // Only the plain-file case names real.txt as the target; every other case writes through
    // named.txt.
    const QString target = setup == QLatin1String("file") ? real : named;
    const QStringList before = entries(dir);

    // write returns an empty string on success and the error text otherwise.
    QCOMPARE(OutputFile::write(target, "new content"), QString());

    QCOMPARE(readAll(written), QByteArray("new content"));
    QCOMPARE(kindOf(written), unsigned(S_IFREG));
    if (setup.contains(QLatin1String("link")))
        QVERIFY2(QFileInfo(named).isSymLink(), "the link stays a link");
    // A file replaced keeps its permissions; a new one gets the usual ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A new name and a dangling link both create the file, so both get the fresh mode.
    const bool replaced = setup != QLatin1String("") && setup != QLatin1String("dangling link");
    // Worked numbers: with umask 022, a new file gets 0666 & ~022 = 0644.
    QCOMPARE(modeOf(written), replaced ? 0640u : unsigned(0666 & ~mask));
    // Nothing else is left in the folder.
    QStringList expected = before;
    // The only allowed addition is the written file, which is new in the "new name" and "dangling
    // link" cases.
    if (!expected.contains(QFileInfo(written).fileName()))
        expected << QFileInfo(written).fileName();
    expected.sort();
    QCOMPARE(entries(dir), expected);
}

void TstOutputTargets::notCommitted_leavesEverythingAsItWas()
{
    TestHome home;
    const QString real = home.file(QStringLiteral("real.txt"));
    QVERIFY(writeFile(real, "old"));
    const QString fifo = home.file(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QStringList before = entries(home.path());
    // Each OutputFile is opened, written and flushed, then destroyed at the end of its iteration
    // with nothing called after the flush.
    for (const QString &target : {real, fifo, home.file(QStringLiteral("new.txt"))}) {
        OutputFile out(target);
        QVERIFY2(out.open(), qPrintable(out.errorString()));
        QVERIFY(out.file().write("half of it") > 0);
        QVERIFY(out.file().flush());
    }
    // The folder keeps the same entries, so no temporary file remains and new.txt never appeared.
    QCOMPARE(entries(home.path()), before);
    QCOMPARE(readAll(real), QByteArray("old"));
    QCOMPARE(kindOf(fifo), unsigned(S_IFIFO));
}

void TstOutputTargets::fifo_isWrittenIntoAndStaysAFifo()
{
    TestHome home;
    const QString fifo = home.file(QStringLiteral("pipe"));
    FifoReader reader(fifo);
    QVERIFY(reader.made());
    // 7 bytes times 40000 makes 280000 bytes.
    const QByteArray bytes = QByteArray("a line\n").repeated(40000); // more than a pipe holds at once
    QCOMPARE(OutputFile::write(fifo, bytes), QString());
    // The reader got every byte in order, and no file was made beside the FIFO.
    QCOMPARE(reader.finish(), bytes);
    QCOMPARE(kindOf(fifo), unsigned(S_IFIFO));
    QCOMPARE(entries(home.path()), QStringList{QStringLiteral("pipe")});
}

void TstOutputTargets::linkToADevice_isWrittenIntoAndStays()
{
    TestHome home;
    const QString link = home.file(QStringLiteral("sink"));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), link));
    // Writing through a link to /dev/null must leave the link in place, not replace it with a
    // regular file.
    QCOMPARE(OutputFile::write(link, "anything"), QString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QStringLiteral("/dev/null"));
    QCOMPARE(kindOf(QStringLiteral("/dev/null")), unsigned(S_IFCHR));
    QCOMPARE(entries(home.path()), QStringList{QStringLiteral("sink")});
}

void TstOutputTargets::fullDevice_isAnErrorAndStaysADevice()
{
    // /dev/full rejects writes with ENOSPC. The error text must name the path and the system's
    // message for that error.
    const QString error = OutputFile::write(QStringLiteral("/dev/full"), "does not fit");
    QVERIFY2(error.contains(QStringLiteral("/dev/full")) && error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
             qPrintable(error));
    QCOMPARE(kindOf(QStringLiteral("/dev/full")), unsigned(S_IFCHR));
}

void TstOutputTargets::folder_isRefused()
{
    TestHome home;
    OutputFile out(home.path());
    // A folder is refused with a message and stays a folder.
    QVERIFY(!out.open());
    QVERIFY(!out.errorString().isEmpty());
    QVERIFY(QFileInfo(home.path()).isDir());
}

void TstOutputTargets::commands_writeToEveryKindOfTarget_data()
{
    QTest::addColumn<QStringList>("args"); // after --home; @T stands for the target
    QTest::addColumn<QByteArray>("magic"); // how the content starts; empty: the same bytes as to a file
    QTest::addColumn<QString>("target");   // file, link, fifo, -, /dev/stdout, /dev/full
    // Two commands are compared byte for byte. Workbooks are checked by the ZIP signature and PDFs
    // by "%PDF-", since their bytes differ between runs.
    const struct
    {
        const char *name;
        QStringList args;
        QByteArray magic;
    } commands[] = {
        {"click-track", {"click-track", "--tempo", "90", "--measure", "3/4", "-o", "@T"}, {}},
        {"export-songs", {"export-songs", "-o", "@T"}, {}},
        {"workbook", {"workbook", "repertoire", "--band", "0", "-o", "@T"}, QByteArray("PK\x03\x04", 4)},
        {"print-playlist", {"print-playlist", "--band", "0", "--playlist", "0", "--pdf", "@T"}, "%PDF-"},
    };
    // Four commands times six targets make 24 rows.
    for (const auto &c : commands) {
        for (const char *target : {"file", "link", "fifo", "-", "/dev/stdout", "/dev/full"})
            QTest::addRow("%s to %s", c.name, target) << c.args << c.magic << QString::fromLatin1(target);
    }
}

void TstOutputTargets::commands_writeToEveryKindOfTarget()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, magic);
    QFETCH(QString, target);
    TestHome home;
    {
        auto db = home.openDb();
        QVERIFY(PlaylistsFixture::fill(*db));
    }
    // out holds the file, link and FIFO targets, so entries(out) shows only what one run leaves
    // there.
    const QString out = home.file(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // Replaces "@T" with the target and puts --home first, so the command uses this test's
    // database.
    auto run = [&](const QString &to) {
        return Quorvelctl::run(QStringList{QStringLiteral("--home"), home.path()} + QStringList(args).replaceInStrings(QStringLiteral("@T"), to));
    };
    // What the command writes to a plain new file.
    const Run plain = run(home.file(QStringLiteral("plain")));
    QCOMPARE(plain.exitCode, 0);
    const QByteArray content = readAll(home.file(QStringLiteral("plain")));
    QVERIFY(content.size() > 10);
    // Workbooks and PDFs carry the time they were made: whole from their first to their last bytes.
    auto isTheContent = [&](const QByteArray &bytes) {
        if (magic.isEmpty())
            return bytes == content;
        if (!bytes.startsWith(magic))
            return false;
        // A ZIP archive without a trailing comment ends in its 22-byte end-of-central-directory
        // record, which begins with PK\x05\x06. A PDF ends with %%EOF.
        return magic.startsWith("PK") ? bytes.mid(bytes.size() - 22, 4) == QByteArray("PK\x05\x06", 4)
                                      : bytes.trimmed().endsWith("%%EOF");
    };
    // The plain run must already pass the check, so a changed format fails here rather than in a
    // target case.
    QVERIFY(isTheContent(content));

    if (target == QLatin1String("file") || target == QLatin1String("link")) {
        const QString real = out + QStringLiteral("/real");
        QVERIFY(writeFile(real, "old content"));
        // For "file" the target is real itself; for "link", named points at real and must still be
        // a link afterwards.
        const QString named = target == QLatin1String("file") ? real : out + QStringLiteral("/named");
        if (named != real)
            QVERIFY(QFile::link(real, named));
        const QStringList before = entries(out);
        const Run r = run(named);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        // On success the command prints the path it was given, so the output ends with named's
        // file name, not the link's target.
        QVERIFY(r.out.trimmed().endsWith(QFileInfo(named).fileName().toUtf8()));
        QVERIFY(isTheContent(readAll(real)));
        QCOMPARE(kindOf(real), unsigned(S_IFREG));
        QCOMPARE(QFileInfo(named).isSymLink(), target == QLatin1String("link"));
        // No temporary file stays beside the target.
        QCOMPARE(entries(out), before);
    } else if (target == QLatin1String("fifo")) {
        const QString fifo = out + QStringLiteral("/pipe");
        FifoReader reader(fifo);
        QVERIFY(reader.made());
        const Run r = run(fifo);
        // finish() returns everything read from the FIFO; the exit code is checked after it.
        const QByteArray read = reader.finish();
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(isTheContent(read), read.left(64).constData());
        QCOMPARE(kindOf(fifo), unsigned(S_IFIFO));
        QCOMPARE(entries(out), QStringList{QStringLiteral("pipe")});
    } else if (target == QLatin1String("-")) {
        // The content and nothing else: no path after it.
        const Run r = run(target);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        // Standard output must hold the whole content and nothing more.
        QVERIFY(isTheContent(r.out));
    } else if (target == QLatin1String("/dev/stdout")) {
        // Written into the output the process was given, then its name.
        const Run r = run(target);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.endsWith("/dev/stdout\n"));
        // Stripping the printed name leaves exactly the content.
        QVERIFY(isTheContent(r.out.chopped(int(qstrlen("/dev/stdout\n")))));
    } else {
        // /dev/full: exit code 1, nothing on stdout, the ENOSPC message on stderr, and the device
        // still a character device.
        const Run r = run(target);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)).toUtf8()), r.err.constData());
        QCOMPARE(kindOf(target), unsigned(S_IFCHR));
    }
}

QTEST_GUILESS_MAIN(TstOutputTargets)
#include "tst_outputtargets.moc"
