// SPDX-License-Identifier: MIT
// Backup files in Savings/: writing, listing, the checksum test and restoring.
#include "ExchangeFixture.h"
#include "testsupport/TestHome.h"

#include "app/texts/Texts.h"
#include "exchange/BackupFiles.h"
#include "exchange/ImportPipeline.h"
#include "exchange/DocumentImport.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ImportWorker.h"
#include "store/TDBMaint.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

class TestBackup : public QObject
{
    Q_OBJECT

private:
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
    static void writeAll(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A populated database with a backup of it; then the database is changed.
    static QString backupThenChange(TDBMaint &db)
    {
        ExchangeFixture::populate(db);
        const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(db);
        if (!written.ok)
            qFatal("backup failed: %s", qPrintable(written.error));
        db.ExecSql(QStringLiteral("update songs set title='changed' where id=1"));
        db.ExecSql(QStringLiteral("delete from lists"));
        db.ExecSql(QStringLiteral("insert into bands values(7,'Extra')"));
        return written.path;
    }

private slots:
    void initTestCase() { Texts::SetLanguage(Texts::English); }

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
        const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(*db, when);
        QVERIFY2(written.ok, qPrintable(written.error));
        QCOMPARE(written.path, home.path() + QStringLiteral("/Savings/export_2015_03_07_9-5-3.exp"));
        const QByteArray bytes = readAll(written.path);
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\"}\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        QVERIFY(bytes.contains(QStringLiteral("Pécs").toUtf8()));
        const QString document = buildFullDbDocument(*db).text;
        QCOMPARE(QString::fromUtf8(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                 QString(document).replace(QLatin1String("\r\n"), QLatin1String("\n")) + QLatin1Char('\n'));
        QVERIFY(BackupFiles::checksumMatches(QString::fromUtf8(bytes)));
    }

    void incompleteDocument_writesNoFile()
    {
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql(QStringLiteral("drop table songcfg")));
        const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(*db);
        QVERIFY(!written.ok);
        QVERIFY(!written.error.isEmpty());
        QVERIFY(BackupFiles::listBackupFiles().isEmpty());
    }

    void listing_showsOnlyExpFiles()
    {
        TestHome home;
        QDir().mkpath(home.file(QStringLiteral("Savings")));
        writeAll(home.file(QStringLiteral("Savings/export_a.exp")), "x");
        writeAll(home.file(QStringLiteral("Savings/notes.txt")), "x");
        writeAll(home.file(QStringLiteral("Savings/export_b.exp")), "x");
        QCOMPARE(BackupFiles::listBackupFiles(),
                 (QStringList{QStringLiteral("export_a.exp"), QStringLiteral("export_b.exp")}));
    }

    void populatedDatabase_restoredEqualTableByTable()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto original = ExchangeFixture::snapshot(*db);
        const QString path = BackupFiles::writeBackupFile(*db).path;
        ExchangeFixture::emptyAll(*db);
        QVERIFY(ExchangeFixture::snapshot(*db) != original);
        const ImportResult result = ImportPipeline::restoreFile(*db, path);
        QCOMPARE(result.status, ImportResult::Imported);
        QCOMPARE(result.report, QString::fromLatin1(ImportSucceeded));
        QCOMPARE(ExchangeFixture::snapshot(*db), original);
    }

    void editedFile_checksumDecides_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<bool>("passes");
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
        const QString path = backupThenChange(*db);
        QByteArray bytes = readAll(path);
        QVERIFY(bytes.contains(from));
        writeAll(path, bytes.replace(from, to));
        const auto before = ExchangeFixture::snapshot(*db);
        const ImportResult result = ImportPipeline::restoreFile(*db, path);
        if (passes) {
            QCOMPARE(result.status, ImportResult::Imported);
            QCOMPARE(db->FirstRowText(QStringLiteral("select name from bands where id=1")), QStringLiteral("Omega"));
        } else {
            QCOMPARE(result.status, ImportResult::ChecksumError);
            QCOMPARE(ExchangeFixture::snapshot(*db), before);
        }
    }

    void fileWithBom_importsItsAccentedText()
    {
        TestHome home;
        auto db = home.openDb();
        const QString path = backupThenChange(*db);
        QVERIFY(db->ExecSql(QStringLiteral("update bands set name='x' where id=2")));
        writeAll(path, QByteArray("\xEF\xBB\xBF") + readAll(path));
        const BackupFiles::ReadResult read = BackupFiles::readBackupFile(path);
        QVERIFY(read.ok);
        QVERIFY(read.document.startsWith(QLatin1Char('{')));
        const ImportResult result = ImportPipeline::restoreFile(*db, path);
        QCOMPARE(result.status, ImportResult::Imported);
        QCOMPARE(db->FirstRowText(QStringLiteral("select name from bands where id=2")), QStringLiteral("Béta \"B\""));
        QCOMPARE(db->FirstRowText(QStringLiteral("select location from programme where id=2")), QStringLiteral("Pécs"));
    }

    void missingFile_isUnreadable()
    {
        TestHome home;
        auto db = home.openDb();
        const QString missing = home.file(QStringLiteral("nope.exp"));
        const ImportResult result = ImportPipeline::restoreFile(*db, missing);
        QCOMPARE(result.status, ImportResult::Unreadable);
        // The report names the file and why it could not be read.
        QVERIFY(result.report.startsWith(missing + QStringLiteral(": ")));
        QVERIFY(!result.report.contains(QStringLiteral("Unknown error")));
    }

    void restoreThread_importsOnItsOwnConnection()
    {
        TestHome home;
        auto db = home.openDb();
        const QString path = backupThenChange(*db);
        const BackupFiles::ReadResult read = BackupFiles::readBackupFile(path);
        QVERIFY(db->OpenQuery(QStringLiteral("select * from songs")) > 0); // the main connection stays open
        TRestoreDbThread thread(db->ConnectionString(), read.document);
        QSignalSpy finished(&thread, &QThread::finished);
        thread.start();
        QVERIFY(finished.wait(20000));
        QVERIFY(thread.result().ok());
        QCOMPARE(thread.result().report, QString::fromLatin1(ImportSucceeded));
        QCOMPARE(db->FirstRowText(QStringLiteral("select title from songs where id=1")), QStringLiteral("Song one"));
        QCOMPARE(db->RecordCount(QStringLiteral("select * from bands where id=7")), 0);
    }

    void workerConnection_hasTheProgramsSqlFunctions()
    {
        TestHome home;
        auto db = home.openDb();
        const ImportResult result = ImportPipeline::runOnOwnConnection(db->ConnectionString(), [](TDBMaint &own) {
            ImportResult r;
            r.report = own.FirstRowText(QStringLiteral("select ucase('árvíztűrő') || formatdate('2015-03-07 20:05:00', "
                                                       "'yyyy.mm.dd. hh:mm')"));
            r.status = own.LastError.isEmpty() ? ImportResult::Imported : ImportResult::Failed;
            return r;
        });
        QVERIFY2(result.ok(), qPrintable(result.report));
        QCOMPARE(result.report, QStringLiteral("ÁRVÍZTŰRŐ2015.03.07. 20:05"));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
