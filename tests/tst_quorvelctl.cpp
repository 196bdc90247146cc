// SPDX-License-Identifier: MIT
// The command line quorvelctl: its interface and exit statuses.
#include "ExchangeFixture.h"
#include "testsupport/TestHome.h"

#include "app/texts/Texts.h"
#include "exchange/BackupFiles.h"
#include "exchange/FullDbDocument.h"
#include "store/TDBMaint.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run ctl(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUORVEL_CTL_PATH), args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

class TestQuorvelCtl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Texts::SetLanguage(Texts::English); }

    void usage_exitStatus_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("help") << QStringList{"--help"} << 0;
        QTest::newRow("version") << QStringList{"--version"} << 0;
        QTest::newRow("nothing") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"erase"} << 2;
        QTest::newRow("restore without file") << QStringList{"restore"} << 2;
        QTest::newRow("document with extra") << QStringList{"document", "x"} << 2;
        QTest::newRow("home without folder") << QStringList{"document", "--home"} << 2;
    }
    void usage_exitStatus()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        TestHome home;
        const Run r = ctl(args);
        QCOMPARE(r.exitCode, status);
        if (status == 2)
            QVERIFY(r.err.contains("Usage:"));
        QVERIFY(!QFileInfo::exists(home.dbFile()));
    }

    void document_isTheDocumentOfTheCreatedDatabase()
    {
        TestHome home;
        const Run r = ctl({QStringLiteral("--home"), home.path(), QStringLiteral("document")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QFileInfo::exists(home.dbFile()));
        auto db = home.openDb();
        QCOMPARE(r.out, buildFullDbDocument(*db).text.toUtf8());
    }

    void backup_printsThePathOfTheWrittenFile()
    {
        TestHome home;
        {
            auto db = home.openDb();
            ExchangeFixture::populate(*db);
        }
        const Run r = ctl({QStringLiteral("--home"), home.path(), QStringLiteral("backup")});
        QCOMPARE(r.exitCode, 0);
        const QString path = QString::fromUtf8(r.out).trimmed();
        QVERIFY(path.startsWith(home.path() + QStringLiteral("/Savings/export_")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        auto db = home.openDb();
        QCOMPARE(f.readAll(), BackupFiles::fileBytes(buildFullDbDocument(*db).text));
    }

    void restore_importsAGoodFileAndRefusesATamperedOne()
    {
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto original = ExchangeFixture::snapshot(*db);
        const QString path = BackupFiles::writeBackupFile(*db).path;
        ExchangeFixture::emptyAll(*db);
        const auto emptied = ExchangeFixture::snapshot(*db);

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray good = f.readAll();
        f.close();
        const QString tampered = home.file(QStringLiteral("tampered.exp"));
        QFile t(tampered);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write(QByteArray(good).replace("\"name\": \"Alpha\"", "\"name\": \"Alpha\"\r\n"));
        t.close();

        Run r = ctl({QStringLiteral("--home"), home.path(), QStringLiteral("restore"), tampered});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Invalid checksum!"), r.err.constData());
        QCOMPARE(ExchangeFixture::snapshot(*db), emptied);

        r = ctl({QStringLiteral("--home"), home.path(), QStringLiteral("restore"), home.file(QStringLiteral("none.exp"))});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("Restoring failed!"));

        r = ctl({QStringLiteral("--home"), home.path(), QStringLiteral("restore"), path});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("Import was succesful!"));
        QCOMPARE(ExchangeFixture::snapshot(*db), original);
    }
};

QTEST_GUILESS_MAIN(TestQuorvelCtl)
#include "tst_quorvelctl.moc"
