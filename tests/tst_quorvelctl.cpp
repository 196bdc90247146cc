// SPDX-License-Identifier: MIT
// The command line quorvelctl: its interface and exit statuses.
#include "ExchangeFixture.h"
#include "testsupport/Quorvelctl.h"
#include "testsupport/TestHome.h"

#include "base/Version.h"
#include "base/texts/Texts.h"
#include "exchange/BackupFiles.h"
#include "exchange/FullDbDocument.h"
#include "exchange/JsonReader.h"
#include "exchange/Tjsonutils.h"
#include "store/TDBMaint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Quorvelctl::Run;

// A backup file holding `tables` (the tables' texts; with `everyTable` the others empty) with a
// checksum that matches.
QString writeBackup(const QString &path, const QString &tables, bool everyTable = true)
{
    // The tables are wrapped in braces so withEveryTable can treat them as one document object.
    const QString whole = QLatin1Char('{') + tables + QLatin1Char('}');
    const QString completed = everyTable ? ExchangeFixture::withEveryTable(whole) : whole;
    // The outer braces are stripped again so the checksum field can be added inside the same
    // object.
    const QString body = completed.mid(1, completed.size() - 2);
    const QString doc = QLatin1Char('{') + body + QStringLiteral(",\"checksum\" : \"")
                        + Tjsonutils::lineChecksum(Tjsonutils::lineCount(body)) + QStringLiteral("\"}");
    QFile f(path);
    // Not being able to write the file ends the whole test run through qFatal rather than failing
    // one test.
    if (!f.open(QIODevice::WriteOnly) || f.write(BackupFiles::fileBytes(doc)) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestQuorvelCtl : public QObject
{
    Q_OBJECT

private slots:

    void usage_exitStatus_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        // Status 0 is for help and version, 2 is for every usage error.
        QTest::newRow("help") << QStringList{"--help"} << 0;
        QTest::newRow("version") << QStringList{"--version"} << 0;
        QTest::newRow("nothing") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"erase"} << 2;
        QTest::newRow("restore without file") << QStringList{"restore"} << 2;
        QTest::newRow("document with extra") << QStringList{"document", "x"} << 2;
        QTest::newRow("home without folder") << QStringList{"document", "--home"} << 2;
        // An empty --home value, whether given as the next argument or as "--home=", counts as a
        // usage error.
        QTest::newRow("empty home") << QStringList{"--home", "", "document"} << 2;
        QTest::newRow("empty home, restore") << QStringList{"--home", "", "restore", "x.exp"} << 2;
        QTest::newRow("empty home=") << QStringList{"--home=", "backup"} << 2;
    }
    void usage_exitStatus()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        TestHome home;
        const Run r = Quorvelctl::run(args);
        QCOMPARE(r.exitCode, status);
        // Every usage error must also print the usage text on standard error.
        if (status == 2)
            QVERIFY(r.err.contains("Usage:"));
        // None of these runs may create the database in the test home.
        QVERIFY(!QFileInfo::exists(home.dbFile()));
    }

    // --help, its manual page and --version go to standard output and touch no data folder.
    void helpAndVersion_printedWithoutTouchingTheFolder_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("start");
        const QByteArray usage("Usage: quorvelctl [--home DIR] COMMAND [ARGUMENT...]\n");
        QTest::newRow("help") << QStringList{"--help"} << usage;
        QTest::newRow("help after the folder") << QStringList{"--home", "elsewhere", "--help"} << usage;
        // The manual page starts with a roff comment line.
        QTest::newRow("manual page") << QStringList{"--help=man"}
                                     << QByteArray(".\\\" Made by the build from the program's help");
        QTest::newRow("version") << QStringList{"--version"}
                                 << QByteArray("quorvelctl ") + Quorvel::Version + QByteArray("\n");
    }
    void helpAndVersion_printedWithoutTouchingTheFolder()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, start);
        TestHome home;
        const Run r = Quorvelctl::run(args);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith(start), r.out.left(200).constData());
        QVERIFY(r.err.isEmpty());
        QVERIFY(!QFileInfo::exists(home.dbFile()));
        // "elsewhere" is relative to the working directory. Help given after --home must not
        // create that folder.
        QVERIFY(!QFileInfo::exists(QStringLiteral("elsewhere")));
    }

    void emptyHomeVariable_countsAsUnset()
    {
        TestHome home; // QUORVEL_HOME is emptied below; this keeps the test's own folder clean
        QTemporaryDir data;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QUORVEL_HOME is present but empty, and XDG_DATA_HOME points at a temporary folder.
        env.insert(QStringLiteral("QUORVEL_HOME"), QString());
        env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        const Run r = Quorvelctl::run({QStringLiteral("document")}, env);
        QCOMPARE(r.exitCode, 0);
        // The database goes to the XDG data folder, as it would if the variable were unset, and
        // not into the working directory.
        QVERIFY(QFileInfo::exists(data.filePath(QStringLiteral("Quorvel/quorvel.db"))));
        QVERIFY(!QFileInfo::exists(QStringLiteral("quorvel.db")));
    }

    void hostileBackups_refusedWithAShortMessage_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("message");
        // %1 is the song id and %2 the raw JSON put in place of the title.
        const QString song = QStringLiteral("\"songs\": [ {\n\"id\": \"%1\",\n\"title\": %2,\n\"artist_id\": \"1\","
                                            "\n\"link\": \"\",\n\"lyrics\": \"\",\n\"duration\": \"\"\n}]");
        // 100,000 opening brackets followed by as many closing ones must hit the reader's depth
        // limit.
        QTest::newRow("array 100,000 deep")
            << song.arg(QStringLiteral("4"), QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']')))
            << JsonReader::tooDeepMessage().toUtf8();
        // The key prefix repeated 200,000 times, then a 1 and as many closing braces, nests
        // objects that deep.
        QTest::newRow("object 200,000 deep")
            << song.arg(QStringLiteral("4"), QStringLiteral("{\"a\":").repeated(200000) + QLatin1Char('1')
                                                 + QString(200000, QLatin1Char('}')))
            << JsonReader::tooDeepMessage().toUtf8();
        QTest::newRow("no exchanged table") << QStringLiteral("\"foo\": []") << QByteArray("none of the exchanged tables");
        // Truncated or forged: it would empty every table it leaves out.
        QTest::newRow("a table missing") << QStringLiteral("\"bands\": []") << QByteArray("the document lacks the table artists");
        // A 20 MB id leaves only its row out: restore_rowsLeftOut_listedBriefly.
    }
    void hostileBackups_refusedWithAShortMessage()
    {
        QFETCH(QString, body);
        QFETCH(QByteArray, message);
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto before = ExchangeFixture::snapshot(*db);
        // everyTable is false here, so each body stays exactly as given, missing tables included.
        const QString path = writeBackup(home.file(QStringLiteral("hostile.exp")), body, false);
        const Run r = Quorvelctl::run({QStringLiteral("--home"), home.path(), QStringLiteral("restore"), path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Restoring failed!"), r.err.left(500).constData());
        QVERIFY2(r.err.contains(message), r.err.left(500).constData());
        // The error stays under 1000 bytes, so it does not echo the huge input.
        QVERIFY2(r.err.size() < 1000, r.err.left(1000).constData());
        // Every refused restore leaves the database exactly as populated.
        QCOMPARE(ExchangeFixture::snapshot(*db), before);
    }

    void backupsInTheSameSecond_bothKept()
    {
        TestHome home;
        QStringList paths;
        for (int i = 0; i < 3; ++i) {
            const Run r = Quorvelctl::run({QStringLiteral("--home"), home.path(), QStringLiteral("backup")});
            QCOMPARE(r.exitCode, 0);
            paths << QString::fromUtf8(r.out).trimmed();
        }
        // If two runs printed the same path, removing duplicates would leave fewer than 3.
        paths.removeDuplicates();
        QCOMPARE(paths.size(), 3);
        QCOMPARE(BackupFiles::listBackupFiles(home.file(QStringLiteral("Savings"))).size(), 3);
    }

    void document_isTheDocumentOfTheCreatedDatabase()
    {
        TestHome home;
        const Run r = Quorvelctl::run({QStringLiteral("--home"), home.path(), QStringLiteral("document")});
        QCOMPARE(r.exitCode, 0);
        // The home starts without a database, and the command creates it.
        QVERIFY(QFileInfo::exists(home.dbFile()));
        auto db = home.openDb();
        // Standard output must match, byte for byte, the document built from the database the
        // command created.
        QCOMPARE(r.out, buildFullDbDocument(*db).text.toUtf8());
    }

    void backup_printsThePathOfTheWrittenFile()
    {
        TestHome home;
        {
            auto db = home.openDb();
            ExchangeFixture::populate(*db);
        }
        const Run r = Quorvelctl::run({QStringLiteral("--home"), home.path(), QStringLiteral("backup")});
        QCOMPARE(r.exitCode, 0);
        const QString path = QString::fromUtf8(r.out).trimmed();
        QVERIFY(path.startsWith(home.path() + QStringLiteral("/Savings/export_")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        auto db = home.openDb();
        // The file's bytes equal the file form of the document built from the same data.
        QCOMPARE(f.readAll(), BackupFiles::fileBytes(buildFullDbDocument(*db).text));
    }

    // A document that fails after much of it was built (the last table is
    // gone) prints nothing and writes no file, temporary ones included.
    void exportThatFailsLate_printsAndWritesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("document") << "document";
        QTest::newRow("backup") << "backup";
    }
    void exportThatFailsLate_printsAndWritesNothing()
    {
        QFETCH(QString, command);
        TestHome home;
        {
            auto db = home.openDb();
            ExchangeFixture::populate(*db);
            // Each song's lyrics are 100,000 lines of 10 characters, about 1,000,000 characters,
            // and there are five such songs. That much is built before the missing songcfg table
            // is reached.
            const QString lyrics = QStringLiteral("la la la\r\n").repeated(100000);
            for (int id = 100; id < 105; ++id)
                QVERIFY(db->ExecSql(QStringLiteral("insert into songs values(?,?,1,'',?,'')"),
                                    {id, QStringLiteral("Long %1").arg(id), lyrics}).ok());
            // Dropping songcfg makes the export fail late, as described above.
            QVERIFY(db->ExecSql(QStringLiteral("drop table songcfg")).ok());
        }
        const Run r = Quorvelctl::run({QStringLiteral("--home"), home.path(), command});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.isEmpty(), r.out.left(200).constData());
        // The error uses the English expFailed text and names the missing table.
        QVERIFY2(r.err.contains(Texts(Texts::English).Text("expFailed").toUtf8()) && r.err.contains("songcfg"),
                 r.err.constData());
        // QDir::Hidden is included so that leftover hidden temporary files would also show up.
        QCOMPARE(QDir(home.savingsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A refused row stops the import unless the good rows are asked for; a dry
    // run changes nothing; what is exported reads back the same.
    void songFiles_previewImportExport()
    {
        QTemporaryDir home;
        const QString csv = home.filePath(QStringLiteral("in.csv"));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The input starts with a byte order mark and is separated by semicolons. Row 5 has a
        // quoted title containing ';'. Row 6 has the duration "3:1x", which is not mm:ss.
        f.write("\xef\xbb\xbf" "code;title;artist;duration;link\r\n5;\"Hello; world\";Abba;03:10;\r\n"
                "6;Second;Abba;3:1x;\r\n");
        f.close();
        const QString dir = home.path();
        auto exported = [&] { return Quorvelctl::run({"--home", dir, "export-songs"}); };

        Run r = Quorvelctl::run({"--home", dir, "import-songs", csv, "--dry-run"});
        // A dry run that finds a refused row exits with 1 and reports what each row would become.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.contains("new song, new artist") && r.out.contains("refused: duration not mm:ss"),
                 r.out.constData());
        // The export is still only its comma-separated header, so the dry run stored nothing.
        QCOMPARE(exported().out, QByteArray("code,title,artist,duration,link\r\n"));

        r = Quorvelctl::run({"--home", dir, "import-songs", csv});
        // Without --skip-refused, one refused row stops the import altogether.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("nothing was imported"));
        QCOMPARE(exported().out, QByteArray("code,title,artist,duration,link\r\n"));

        QCOMPARE(Quorvelctl::run({"--home", dir, "import-songs", csv, "--skip-refused"}).exitCode, 0);
        const Run out = exported();
        QCOMPARE(out.exitCode, 0);
        // The export quotes the title and spells it with a capital W.
        QVERIFY2(out.out.contains("5,\"Hello; World\",Abba,03:10,"), out.out.constData());

        const QString again = home.filePath(QStringLiteral("out.csv"));
        QCOMPARE(Quorvelctl::run({"--home", dir, "export-songs", "-o", again}).exitCode, 0);
        // Re-reading the exported file finds every song already there and refuses nothing, so the
        // round trip keeps the data.
        r = Quorvelctl::run({"--home", dir, "import-songs", again, "--dry-run"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("already there"), r.out.constData());

        // A missing file argument is a usage error (2). A file that does not exist is a failure
        // (1).
        QCOMPARE(Quorvelctl::run({"--home", dir, "import-songs"}).exitCode, 2);
        QCOMPARE(Quorvelctl::run({"--home", dir, "import-songs", home.filePath(QStringLiteral("none.csv"))}).exitCode, 1);
    }

    // What a file holds reaches the terminal as text, never as its commands.
    void songFiles_controlCharactersAreShownEscaped()
    {
        QTemporaryDir home;
        const QString csv = home.filePath(QStringLiteral("in.csv"));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The title holds an escape sequence, the artist a bell character, and row 6 another
        // escape sequence along with an invalid duration.
        f.write("code,title,artist,duration\r\n5,Clear\x1b[2J,Abba\x07,03:10\r\n6,Bad,Abba,3:1x\x1b]0;t\x07\r\n");
        f.close();
        const Run r = Quorvelctl::run({"--home", home.path(), "import-songs", csv, "--dry-run"});
        QCOMPARE(r.exitCode, 1);
        // Control characters appear as backslash-x with uppercase hex digits.
        QVERIFY2(r.out.contains("Clear\\x1B[2J") && r.out.contains("Abba\\x07"), r.out.constData());
        // No raw escape or bell byte reaches the output.
        QVERIFY(!r.out.contains('\x1b') && !r.out.contains('\x07'));
    }

    // The restore goes on without the rows the engine refuses, and says which, briefly.
    void restore_rowsLeftOut_listedBriefly()
    {
        TestHome home;
        auto db = home.openDb();
        // The first band's id is 2,000,000 x characters. The next two rows both use id 3.
        const QString body = QStringLiteral("\"bands\": [ {\n\"id\": \"%1\",\n\"name\": \"A\"\n},{\n\"id\": \"3\",\n"
                                            "\"name\": \"B\"\n},{\n\"id\": \"3\",\n\"name\": \"C\"\n}]")
                                 .arg(QString(2000000, QLatin1Char('x')));
        const QString path = writeBackup(home.file(QStringLiteral("rows.exp")), body);
        const Run r = Quorvelctl::run({QStringLiteral("--home"), home.path(), QStringLiteral("restore"), path});
        // The restore still succeeds, even though two rows are left out.
        QCOMPARE(r.exitCode, 0);
        const QString out = QString::fromUtf8(r.out);
        QVERIFY2(out.contains(QStringLiteral("Import was succesful!")), r.out.left(500).constData());
        QVERIFY2(out.contains(QStringLiteral("2 row(s) of the document could not be stored and were left out:")),
                 r.out.left(500).constData());
        // Row 1 is quoted with its value cut short, and the report gives the engine's reason.
        QVERIFY2(out.contains(QStringLiteral("bands, row 1: 'xxxxxxxx")) && out.contains(QStringLiteral("is not a valid integer value")),
                 r.out.left(500).constData());
        QVERIFY2(out.contains(QStringLiteral("bands, row 3: UNIQUE constraint failed: Bands.id")), r.out.left(800).constData());
        // Despite the 2 MB id, the whole report stays under 1000 bytes.
        QVERIFY2(r.out.size() < 1000, r.out.left(1000).constData());
        // Only the first row with id 3 was stored.
        QCOMPARE(db->FirstRowText(QStringLiteral("select group_concat(id||name) from bands")).value, QStringLiteral("3B"));
    }

    void restore_importsAGoodFileAndRefusesATamperedOne()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto original = ExchangeFixture::snapshot(*db);
        const QString path = BackupFiles::writeBackupFile(*db, home.savingsFolder()).path;
        // The tables are emptied, so a successful restore can be told apart from data that was
        // never removed.
        ExchangeFixture::emptyAll(*db);
        const auto emptied = ExchangeFixture::snapshot(*db);

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray good = f.readAll();
        f.close();
        const QString tampered = home.file(QStringLiteral("tampered.exp"));
        QFile t(tampered);
        QVERIFY(t.open(QIODevice::WriteOnly));
        // Adding a line break after the name changes the content without updating its checksum.
        t.write(QByteArray(good).replace("\"name\": \"Alpha\"", "\"name\": \"Alpha\"\r\n"));
        t.close();

        Run r = Quorvelctl::run({QStringLiteral("--home"), home.path(), QStringLiteral("restore"), tampered});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Invalid checksum!"), r.err.constData());
        // A file with a bad checksum changes nothing.
        QCOMPARE(ExchangeFixture::snapshot(*db), emptied);

        r = Quorvelctl::run({QStringLiteral("--home"), home.path(), QStringLiteral("restore"), home.file(QStringLiteral("none.exp"))});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("Restoring failed!"));

        r = Quorvelctl::run({QStringLiteral("--home"), home.path(), QStringLiteral("restore"), path});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("Import was succesful!"));
        // Restoring the untouched backup brings back exactly the populated data.
        QCOMPARE(ExchangeFixture::snapshot(*db), original);
    }
};

// quorvelctl runs as its own process, so the test needs no GUI application.
QTEST_GUILESS_MAIN(TestQuorvelCtl)
#include "tst_quorvelctl.moc"
