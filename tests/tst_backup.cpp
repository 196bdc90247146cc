// SPDX-License-Identifier: MIT
// Backup files in Savings/: writing, listing, the checksum test and restoring.
#include "ExchangeFixture.h"
#include "testsupport/TestHome.h"

#include "base/texts/Texts.h"
#include "exchange/BackupFiles.h"
#include "exchange/Tjsonutils.h"
#include "exchange/ImportPipeline.h"
#include "exchange/DocumentImport.h"
#include "exchange/ExchangedTables.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ImportWorker.h"
#include "store/FieldLimits.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QFileInfo>
#include <QTest>

// Each test makes its own TestHome, so it starts from a fresh database and a Savings folder that
// does not exist yet, and QUORVEL_HOME is put back when the test returns.
class TestBackup : public QObject
{
    Q_OBJECT

private:
    // A file that cannot be opened reads as an empty array, so a missing file shows up as a failed
    // comparison in the calling test rather than here.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
    // Truncate makes the given bytes the file's whole content, which the edit tests rely on when
    // they rewrite a backup in place.
    static void writeAll(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A populated database with a backup of it; then the database is changed.
    static QString backupThenChange(TDBMaint &db, const QString &savings)
    {
        // The fixture's rows are written first so that the backup holds them.
        ExchangeFixture::populate(db);
        const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(db, savings);
        // The callers need a real path, so a failed backup stops the run instead of returning an
        // empty one.
        if (!written.ok())
            qFatal("backup failed: %s", qPrintable(written.error));
        // These three changes make the database differ from the backup by a changed row, an
        // emptied table and an added row; a working restore brings back the title 'Song one',
        // fills lists again and removes band 7.
        db.ExecSql(QStringLiteral("update songs set title='changed' where id=1"));
        db.ExecSql(QStringLiteral("delete from lists"));
        db.ExecSql(QStringLiteral("insert into bands values(7,'Extra')"));
        return written.path;
    }

private slots:

    // Year, month and day keep two digits while hour, minute and second do not: 09:05:03 becomes
    // 9-5-3, and 23:59:10 stays 23-59-10.
    void fileName_hasUnpaddedTime()
    {
        QCOMPARE(BackupFiles::fileName(QDateTime(QDate(2015, 3, 7), QTime(9, 5, 3))),
                 QStringLiteral("export_2015_03_07_9-5-3.exp"));
        QCOMPARE(BackupFiles::fileName(QDateTime(QDate(2021, 11, 30), QTime(23, 59, 10))),
                 QStringLiteral("export_2021_11_30_23-59-10.exp"));
    }

    void backupFile_isUtf8WithCrLfLinesAndNoBom()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const QDateTime when(QDate(2015, 3, 7), QTime(9, 5, 3));
        // A fixed time gives a predictable file name inside the home's Savings folder.
        const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(*db, home.savingsFolder(), when);
        QVERIFY2(written.ok(), qPrintable(written.error));
        QCOMPARE(written.path, home.path() + QStringLiteral("/Savings/export_2015_03_07_9-5-3.exp"));
        const QByteArray bytes = readAll(written.path);
        // The file must not begin with the three bytes of a UTF-8 byte order mark.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        // The last line is the checksum's closing quote and the document's closing brace, followed
        // by CR LF.
        QVERIFY(bytes.endsWith("\"}\r\n"));
        // Counting LF and CR against CR LF pairs proves that every line end in the file is a full
        // CR LF pair, with no lone LF or CR.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        // Accented text from the fixture is stored as UTF-8 bytes.
        QVERIFY(bytes.contains(QStringLiteral("Pécs").toUtf8()));
        const QString document = buildFullDbDocument(*db).text;
        // With line ends normalised on both sides, the file is exactly the full-database document
        // plus one final line break.
        QCOMPARE(QString::fromUtf8(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                 QString(document).replace(QLatin1String("\r\n"), QLatin1String("\n")) + QLatin1Char('\n'));
        QVERIFY(BackupFiles::checksumMatches(QString::fromUtf8(bytes)));
    }

    void incompleteDocument_writesNoFile()
    {
        TestHome home;
        auto db = home.openDb();
        // Dropping songcfg leaves the database without a table that the document needs, so
        // building the document fails.
        QVERIFY(db->ExecSql(QStringLiteral("drop table songcfg")).ok());
        const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(*db, home.savingsFolder());
        QVERIFY(!written.ok());
        QVERIFY(!written.error.isEmpty());
        // No file is left in Savings after the failure, not even a partial one.
        QVERIFY(BackupFiles::listBackupFiles(home.savingsFolder()).isEmpty());
    }

    // Other files in Savings, such as notes.txt, are left out of the listing.
    void listing_showsOnlyExpFiles()
    {
        TestHome home;
        QDir().mkpath(home.file(QStringLiteral("Savings")));
        writeAll(home.file(QStringLiteral("Savings/export_a.exp")), "x");
        writeAll(home.file(QStringLiteral("Savings/notes.txt")), "x");
        writeAll(home.file(QStringLiteral("Savings/export_b.exp")), "x");
        QCOMPARE(BackupFiles::listBackupFiles(home.savingsFolder()),
                 (QStringList{QStringLiteral("export_a.exp"), QStringLiteral("export_b.exp")}));
    }

    void populatedDatabase_restoredEqualTableByTable()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto original = ExchangeFixture::snapshot(*db);
        const QString path = BackupFiles::writeBackupFile(*db, home.savingsFolder()).path;
        ExchangeFixture::emptyAll(*db);
        // This guard proves that emptying changed the snapshot, so the final equality cannot hold
        // by accident.
        QVERIFY(ExchangeFixture::snapshot(*db) != original);
        const ImportResult result = ImportPipeline::restoreFile(*db, path, home.importOptions());
        QCOMPARE(result.status, ImportResult::Imported);
        // A successful restore reports exactly the ImportSucceeded text.
        QCOMPARE(result.report, QString::fromLatin1(ImportSucceeded));
        QCOMPARE(ExchangeFixture::snapshot(*db), original);
    }

    void editedFile_checksumDecides_data()
    {
        // Each row replaces the text `from` with `to` in a written backup; `passes` tells whether
        // the restore should get past the checksum test.
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<bool>("passes");
        // Adding or removing a line end changes the file's line count and is caught; replacing
        // Alpha with Omega keeps every line and passes, so this checksum does not detect an edited
        // value.
        QTest::newRow("line added") << QByteArray("\"name\": \"Alpha\"") << QByteArray("\"name\": \"Alpha\"\r\n") << false;
        QTest::newRow("line removed") << QByteArray("\"id\": \"1\",\r\n\"name\": \"Alpha\"")
                                      << QByteArray("\"id\": \"1\",\"name\": \"Alpha\"") << false;
        QTest::newRow("value changed") << QByteArray("\"name\": \"Alpha\"") << QByteArray("\"name\": \"Omega\"") << true;
    }
    void editedFile_checksumDecides()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(bool, passes);
        TestHome home;
        auto db = home.openDb();
        const QString path = backupThenChange(*db, home.savingsFolder());
        QByteArray bytes = readAll(path);
        // The guard makes sure the fixture's text is present, so the replace really edits the
        // file.
        QVERIFY(bytes.contains(from));
        writeAll(path, bytes.replace(from, to));
        // The snapshot is taken after the changes made by backupThenChange, so a refused restore
        // must leave exactly that state.
        const auto before = ExchangeFixture::snapshot(*db);
        const ImportResult result = ImportPipeline::restoreFile(*db, path, home.importOptions());
        if (passes) {
            QCOMPARE(result.status, ImportResult::Imported);
            QCOMPARE(db->FirstRowText(QStringLiteral("select name from bands where id=1")).value, QStringLiteral("Omega"));
        } else {
            QCOMPARE(result.status, ImportResult::ChecksumError);
            // A checksum error changes nothing in the database.
            QCOMPARE(ExchangeFixture::snapshot(*db), before);
        }
    }

    void fileWithBom_importsItsAccentedText()
    {
        TestHome home;
        auto db = home.openDb();
        const QString path = backupThenChange(*db, home.savingsFolder());
        // Band 2's name is overwritten, so the later comparison shows that the file's accented
        // value was really written back.
        QVERIFY(db->ExecSql(QStringLiteral("update bands set name='x' where id=2")).ok());
        // A UTF-8 byte order mark is put in front of the file's unchanged bytes.
        writeAll(path, QByteArray("\xEF\xBB\xBF") + readAll(path));
        const BackupFiles::ReadResult read = BackupFiles::readBackupFile(path);
        QVERIFY(read.ok());
        QVERIFY(read.checksumMatches);
        // The three mark bytes come before the first "{", so the document starts at offset 3 and
        // the checksum still matches.
        QCOMPARE(read.documentStart, qint64(3)); // the document starts at the first "{"
        const ImportResult result = ImportPipeline::restoreFile(*db, path, home.importOptions());
        QCOMPARE(result.status, ImportResult::Imported);
        QCOMPARE(db->FirstRowText(QStringLiteral("select name from bands where id=2")).value, QStringLiteral("Béta \"B\""));
        QCOMPARE(db->FirstRowText(QStringLiteral("select location from programme where id=2")).value, QStringLiteral("Pécs"));
    }

    void missingFile_isUnreadable()
    {
        TestHome home;
        auto db = home.openDb();
        const QString missing = home.file(QStringLiteral("nope.exp"));
        const ImportResult result = ImportPipeline::restoreFile(*db, missing, home.importOptions());
        QCOMPARE(result.status, ImportResult::Unreadable);
        // The report names the file and why it could not be read.
        QVERIFY(result.report.startsWith(missing + QStringLiteral(": ")));
        // The reason must be the real one, not Qt's generic "Unknown error" text.
        QVERIFY(!result.report.contains(QStringLiteral("Unknown error")));
    }

    void backupThenRestore_givesEveryValueBackByteForByte_data()
    {
        // Each value mixes line break kinds, some next to quotes and backslashes, to check that
        // none of them is changed or escaped away on the round trip.
        QTest::addColumn<QString>("value");
        QTest::newRow("lone LF") << "verse one\nverse two\n";
        QTest::newRow("CR LF") << "verse one\r\nverse two";
        QTest::newRow("lone CR") << "verse one\rverse two";
        QTest::newRow("mixed, doubled, at both ends") << "\nA\r\n\nB\r\rC\n\r";
        QTest::newRow("breaks beside quotes and backslashes") << "\"\n\\\n\\\"\r\n\"";
    }
    void backupThenRestore_givesEveryValueBackByteForByte()
    {
        QFETCH(QString, value);
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        // The same value goes into song 1's lyrics and title, two columns of the same row.
        QVERIFY(db->ExecSql(QStringLiteral("update songs set lyrics=?, title=? where id=1"), {value, value}).ok());
        // As much as a nickname takes.
        QVERIFY(db->ExecSql(QStringLiteral("update members set nname=? where id=2"), {value.left(FieldLimits::MemberNickname)})
                    .ok());
        // Collects every column of every exchanged table, in export order, as the hex of its UTF-8
        // bytes, so any change to a single CR or LF shows up as a different string.
        auto bytesOfEveryTable = [&] {
            QStringList all;
            for (const QString &table : ExchangedTables::exportOrder()) {
                Statement q(*db, QStringLiteral("select * from ") + table);
                while (q.step() == Statement::Row)
                    for (int c = 0; c < q.columnCount(); ++c)
                        all << table + QLatin1Char(':') + q.columnValue(c).toString().toUtf8().toHex();
            }
            return all;
        };
        const QStringList before = bytesOfEveryTable();
        const QString path = BackupFiles::writeBackupFile(*db, home.savingsFolder()).path;
        // Only the document's own line ends became CR LF.
        QCOMPARE(readAll(path), BackupFiles::fileBytes(buildFullDbDocument(*db).text));
        ExchangeFixture::emptyAll(*db);
        // Restoring into the emptied database has to bring back every stored byte.
        QCOMPARE(ImportPipeline::restoreFile(*db, path, home.importOptions()).status, ImportResult::Imported);
        QCOMPARE(bytesOfEveryTable(), before);
        // A second round trip writes the same file.
        const QString again = BackupFiles::writeBackupFile(*db, home.savingsFolder(), QDateTime(QDate(2001, 1, 1), QTime(1, 1, 1))).path;
        // Identical bytes show that the restore kept everything the writer puts into a file.
        QCOMPARE(readAll(again), readAll(path));
    }

    void olderFile_everyLineBreakCrLf_stillRestores()
    {
        // Older writers turned every line break, values' too, into CR LF.
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        QVERIFY(db->ExecSql(QStringLiteral("update songs set lyrics=? where id=1"), {QStringLiteral("a\nb\rc")}).ok());
        const QString document = buildFullDbDocument(*db).text;
        // The old format is rebuilt in two steps: CR LF pairs and lone CRs first become LF, then
        // every LF becomes CR LF, so the value "a\nb\rc" appears in the file as "a\r\nb\r\nc".
        QString old = document;
        old.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        old.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        const QString path = home.file(QStringLiteral("old.exp"));
        // The file ends with one more CR LF after the document, as the writer's own files do.
        writeAll(path, old.toUtf8() + "\r\n");
        ExchangeFixture::emptyAll(*db);
        QCOMPARE(ImportPipeline::restoreFile(*db, path, home.importOptions()).status, ImportResult::Imported);
        // Each break of the value comes back as CR LF, because the old file gives no way to tell a
        // value's own break from one the writer added.
        QCOMPARE(db->FirstRowText(QStringLiteral("select lyrics from songs where id=1")).value, QStringLiteral("a\r\nb\r\nc"));
        QCOMPARE(db->FirstRowText(QStringLiteral("select name from bands where id=2")).value, QStringLiteral("Béta \"B\""));
    }

    void sameSecond_secondBackupGetsASuffix()
    {
        TestHome home;
        auto db = home.openDb();
        const QDateTime when(QDate(2015, 3, 7), QTime(9, 5, 3));
        // The first backup is of the freshly created database, before any fixture rows exist.
        const BackupFiles::WriteResult first = BackupFiles::writeBackupFile(*db, home.savingsFolder(), when);
        const QByteArray firstBytes = readAll(first.path);
        // Populating makes the later backups differ from the first, so overwriting the first file
        // would be noticed.
        ExchangeFixture::populate(*db);
        const BackupFiles::WriteResult second = BackupFiles::writeBackupFile(*db, home.savingsFolder(), when);
        // A name already taken for the same second gets _2, then _3, before the extension.
        const BackupFiles::WriteResult third = BackupFiles::writeBackupFile(*db, home.savingsFolder(), when);
        QVERIFY(first.ok() && second.ok() && third.ok());
        QCOMPARE(QFileInfo(first.path).fileName(), QStringLiteral("export_2015_03_07_9-5-3.exp"));
        QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("export_2015_03_07_9-5-3_2.exp"));
        QCOMPARE(QFileInfo(third.path).fileName(), QStringLiteral("export_2015_03_07_9-5-3_3.exp"));
        // The first file keeps its original bytes after the later writes.
        QCOMPARE(readAll(first.path), firstBytes);
        QVERIFY(readAll(second.path) != firstBytes);
        // The listing holds exactly the three backups.
        QCOMPARE(BackupFiles::listBackupFiles(home.savingsFolder()).size(), 3); // no half-written file left behind
    }

    void invalidUtf8InAValue_readsAsReplacementCharacter()
    {
        TestHome home;
        auto db = home.openDb();
        const QString path = backupThenChange(*db, home.savingsFolder());
        QByteArray bytes = readAll(path);
        QVERIFY(bytes.contains("\"Alpha\""));
        // In the replacement value, the 0xFF byte and the lone 0xC3 before the closing quote are
        // not valid UTF-8.
        writeAll(path, bytes.replace("\"Alpha\"", "\"Al\xFFpha\xC3\""));
        QCOMPARE(ImportPipeline::restoreFile(*db, path, home.importOptions()).status, ImportResult::Imported);
        // Import still succeeds, and the stored name is what QString::fromUtf8 makes of the same
        // bytes.
        QCOMPARE(db->FirstRowText(QStringLiteral("select name from bands where id=1")).value,
                 QString::fromUtf8("Al\xFFpha\xC3"));
    }

    void restoreThread_importsOnItsOwnConnection()
    {
        TestHome home;
        auto db = home.openDb();
        const QString path = backupThenChange(*db, home.savingsFolder());
        // The main connection has already read from the database before the thread starts and
        // stays open while the thread works.
        QVERIFY(db->RecordCount(QStringLiteral("select * from songs")).value > 0); // the main connection stays open
        // The thread receives only the connection string and the file, not the TDBMaint, and opens
        // its own connection from the string.
        TRestoreDbThread thread(db->ConnectionString(), path, home.importOptions());
        QSignalSpy finished(&thread, &QThread::finished);
        thread.start();
        // The signal spy waits up to 20 seconds for the thread to finish.
        QVERIFY(finished.wait(20000));
        QVERIFY(thread.result().ok());
        QCOMPARE(thread.result().report, QString::fromLatin1(ImportSucceeded));
        // The main connection sees the restored data: song 1's title is back and band 7, added
        // after the backup, is gone.
        QCOMPARE(db->FirstRowText(QStringLiteral("select title from songs where id=1")).value, QStringLiteral("Song one"));
        QCOMPARE(db->RecordCount(QStringLiteral("select * from bands where id=7")).value, 0);
    }

    void import_takesAnAutomaticBackup_thatUndoesIt()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        // This is the state held in the backup file.
        const QString before = buildFullDbDocument(*db).text;
        const QString path = BackupFiles::writeBackupFile(*db, home.savingsFolder()).path;
        QVERIFY(db->ExecSql(QStringLiteral("delete from lists")).ok());
        QVERIFY(db->ExecSql(QStringLiteral("update bands set name='Changed' where id=1")).ok());
        // This is the state at the moment of the restore, which the automatic backup should keep.
        const QString edited = buildFullDbDocument(*db).text;

        const ImportResult restored = ImportPipeline::restoreFile(*db, path, home.importOptions());
        QVERIFY(restored.ok());
        // The restore returns the path of the backup it took beforehand, and that file's name is
        // one that isAutomatic accepts.
        QVERIFY(BackupFiles::isAutomatic(QFileInfo(restored.automaticBackup).fileName()));
        QCOMPARE(buildFullDbDocument(*db).text, before);
        // The ordinary restore of the automatic backup is the undo.
        QVERIFY(ImportPipeline::restoreFile(*db, restored.automaticBackup, home.importOptions()).ok());
        QCOMPARE(buildFullDbDocument(*db).text, edited);
        // Three files are in Savings: the own backup and one automatic backup for each of the two
        // restores.
        QCOMPARE(BackupFiles::listBackupFiles(home.savingsFolder()).size(), 3);
    }

    void automaticBackups_newestTenKept_ownBackupsAndFailedImportsLeaveNone()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const QString own = BackupFiles::writeBackupFile(*db, home.savingsFolder()).path;
        const QString folder = QFileInfo(own).absolutePath();
        // Eleven older automatic backups, oldest first.
        for (int i = 0; i < 11; ++i) {
            const QString name = QDir(folder).filePath(QStringLiteral("auto_before_import_2020_01_01_0-0-%1.exp").arg(i));
            QVERIFY(QFile::copy(own, name));
            QFile f(name);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-20 + i), QFileDevice::FileModificationTime));
        }
        // The restore adds a twelfth automatic backup; keeping the newest ten drops the two oldest
        // copies.
        QVERIFY(ImportPipeline::restoreFile(*db, own, home.importOptions()).ok());
        QStringList automatic = QDir(folder).entryList({QStringLiteral("auto_*.exp")}, QDir::Files);
        QCOMPARE(automatic.size(), 10);
        QVERIFY(!automatic.contains(QStringLiteral("auto_before_import_2020_01_01_0-0-0.exp")));
        QVERIFY(!automatic.contains(QStringLiteral("auto_before_import_2020_01_01_0-0-1.exp")));
        // The user's own backup is not an automatic one and is never pruned.
        QVERIFY(QFile::exists(own));

        // A failed import changed nothing: its backup goes again.
        QFile bad(home.file(QStringLiteral("Savings/export_bad.exp")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The two-line file has a bands entry whose id is "x", a value that the import does not
        // accept.
        bad.write("{\"bands\": [{\"id\": \"x\"}]\r\n");
        bad.close();
        QFile text(bad.fileName());
        QVERIFY(text.open(QIODevice::Append));
        // The checksum is computed for the file's two lines, so the file gets past the checksum
        // test and fails later, in the import itself.
        text.write((QStringLiteral(",\"checksum\" : \"") + Tjsonutils::lineChecksum(2) + QStringLiteral("\"}\r\n")).toUtf8());
        text.close();
        const ImportResult failed = ImportPipeline::restoreFile(*db, bad.fileName(), home.importOptions());
        // A failed import also returns no automatic backup path.
        QCOMPARE(failed.status, ImportResult::Failed);
        QVERIFY(failed.automaticBackup.isEmpty());
        // The list of automatic backups is exactly the same as before the failed import.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("auto_*.exp")}, QDir::Files), automatic);
    }

    void automaticBackupThatCannotBeWritten_stopsTheImport()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        // The document is taken before song 1 is deleted, so importing it would change the
        // database.
        const QString document = buildFullDbDocument(*db).text;
        QVERIFY(db->ExecSql(QStringLiteral("delete from songs where id=1")).ok());
        const auto before = ExchangeFixture::snapshot(*db);
        // Savings is a file: no backup can be written there.
        QFile blocker(home.file(QStringLiteral("Savings")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // importDocument takes the document text directly, so the refusal comes only from the
        // failed automatic backup.
        const ImportResult result = ImportPipeline::importDocument(*db, document, home.importOptions());
        QCOMPARE(result.status, ImportResult::NotBackedUp);
        QVERIFY(!result.report.isEmpty());
        // Without a backup, the import does not touch the database.
        QCOMPARE(ExchangeFixture::snapshot(*db), before);
    }

    void workerConnection_hasTheProgramsSqlFunctions()
    {
        TestHome home;
        auto db = home.openDb();
        // runOnOwnConnection opens a new connection from the string and hands it to the lambda,
        // whose ImportResult becomes the call's result.
        const ImportResult result = ImportPipeline::runOnOwnConnection(db->ConnectionString(), [](TDBMaint &own) {
            ImportResult r;
            // The query calls ucase and formatdate, which only work if the worker's connection has
            // the program's SQL functions.
            const ResultOf<QString> text = own.FirstRowText(QStringLiteral(
                "select ucase('árvíztűrő') || formatdate('2015-03-07 20:05:00', 'yyyy.mm.dd. hh:mm')"));
            r.report = text.value;
            r.status = text.ok() ? ImportResult::Imported : ImportResult::Failed;
            return r;
        });
        QVERIFY2(result.ok(), qPrintable(result.report));
        // ucase upper-cases the accented Hungarian letters too, and the pattern 'yyyy.mm.dd.
        // hh:mm' turns 2015-03-07 20:05:00 into 2015.03.07. 20:05.
        QCOMPARE(result.report, QStringLiteral("ÁRVÍZTŰRŐ2015.03.07. 20:05"));
    }
};

// QTEST_GUILESS_MAIN runs the tests on a QCoreApplication, without any window system.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
