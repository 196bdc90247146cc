// SPDX-License-Identifier: MIT
// quorvelctl cloud-export and cloud-import against the web service on 127.0.0.1.
#include "ExchangeFixture.h"
#include "FakeHbService.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "exchange/FullDbDocument.h"
#include "store/TDBMaint.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// The password handed to quorvelctl through the environment; the export and import tests also
// check that it never reaches the log file.
const QString Password = QStringLiteral("Pw-5ecret!");

// The outcome of one quorvelctl run; exitCode stays -1 and both texts stay empty when the process
// does not end within a minute or does not exit normally, so any comparison against 0, 1 or 2
// fails instead of passing by accident.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs quorvelctl while this process keeps serving the service.
Run ctl(const QStringList &args, const QString &password = Password)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Pins the child's locale so its output does not depend on the machine that runs the tests.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // An inherited QUORVEL_PASSWORD is removed first, so a null password really starts the tool
    // without one, as the "no password in the environment" usage row needs.
    env.remove(QStringLiteral("QUORVEL_PASSWORD"));
    if (!password.isNull())
        env.insert(QStringLiteral("QUORVEL_PASSWORD"), password);
    p.setProcessEnvironment(env);
    // QSignalSpy::wait spins this process's event loop for up to 60 s, which is what lets the fake
    // service in this process answer the child's calls.
    QSignalSpy finished(&p, &QProcess::finished);
    p.start(QStringLiteral(QUORVEL_CTL_PATH), args);
    Run r;
    // Timeout or crash: the default Run, with exitCode -1, is returned.
    if (!finished.wait(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The user is passed as "Anna", while the export and import tests expect "anna" in the calls the
// service receives; a null wsdl leaves out --wsdl, so the tool uses the address stored in
// quorvel.ini.
QStringList cloudArgs(const TestHome &home, const char *command, const QString &wsdl = QString())
{
    QStringList args{QStringLiteral("--home"), home.path(), QLatin1String(command), QStringLiteral("--user"),
                     QStringLiteral("Anna"), QStringLiteral("--schema"), QStringLiteral("quorvel")};
    if (!wsdl.isNull())
        args << QStringLiteral("--wsdl") << wsdl;
    return args;
}

Settings settingsOf(const TestHome &home)
{
    return Settings(home.file(QStringLiteral("quorvel.ini")));
}

// Stores the local counter and sets the three HTTP timeouts in the SETTINGS group to 20000 ms, so
// only the behaviour under test can make a run fail.
void prepare(const TestHome &home, int counter)
{
    Settings settings = settingsOf(home);
    settings.writeInt(QStringLiteral("counter"), counter);
    for (const char *key : {"connectTimeoutMS", "sendTimeoutMS", "receiveTimeoutMS"})
        settings.writeInt(QStringLiteral("SETTINGS"), QLatin1String(key), 20000);
}

// A missing log file reads as an empty string: "contains" checks for the password then pass, and
// checks for an expected line fail.
QString logText(const TestHome &home)
{
    QFile f(home.file(QStringLiteral("quorvel_log.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TstCloudCtl : public QObject
{
    Q_OBJECT
private slots:
    void usage_data();
    void usage();
    void cloudExport_uploadsWithTheLocalCounter_andKeepsTheReplysCounter();
    void cloudExport_serviceNewer_failsWithLateError();
    void cloudImport_replacesDatabase_orChangesNothing();
};

// Each row lacks something required, gives an empty user, passes the password as an argument or
// leaves --wsdl without a value; every row must end with exit code 2 and a usage text.
void TstCloudCtl::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("password");
    QTest::newRow("no user") << QStringList{"cloud-export", "--schema", "q"} << Password;
    QTest::newRow("no schema") << QStringList{"cloud-import", "--user", "a"} << Password;
    QTest::newRow("empty user") << QStringList{"cloud-export", "--user", "", "--schema", "q"} << Password;
    QTest::newRow("password as an argument")
        << QStringList{"cloud-export", "--user", "a", "--schema", "q", "--password", "x"} << Password;
    QTest::newRow("no password in the environment") << QStringList{"cloud-import", "--user", "a", "--schema", "q"}
                                                    << QString();
    QTest::newRow("wsdl without value") << QStringList{"cloud-import", "--user", "a", "--schema", "q", "--wsdl"}
                                        << Password;
}

void TstCloudCtl::usage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, password);
    TestHome home;
    const Run r = ctl(QStringList{QStringLiteral("--home"), home.path()} + args, password);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.contains(QLatin1String("Usage:")));
    // No database file appears, so the tool rejects the arguments before it opens the data folder.
    QVERIFY(!QFile::exists(home.dbFile()));
}

void TstCloudCtl::cloudExport_uploadsWithTheLocalCounter_andKeepsTheReplysCounter()
{
    FakeHbService hb;
    hb.counter = 6;
    TestHome home;
    {
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
    }
    prepare(home, 6);
    // A stored address on port 1 that cannot work: success shows that --wsdl takes precedence, and
    // the check below shows that it is not written back.
    settingsOf(home).writeString(QStringLiteral("wsdl"), QStringLiteral("127.0.0.1:1/not-this-one?wsdl"));

    const Run r = ctl(cloudArgs(home, "cloud-export", hb.wsdlSetting()));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out, hb.postReply + QLatin1Char('\n'));
    const QStringList posted = hb.callsOf(QStringLiteral("postFullDb"));
    // User, password and the local counter 6 as text; the fourth argument is the full database
    // document, built again here from the same database.
    QCOMPARE(posted.mid(0, 3), (QStringList{"anna", Password, "6"}));
    {
        auto db = home.openDb();
        QCOMPARE(posted.at(3), buildFullDbDocument(*db).text);
    }
    // 7 is the Counter in the fake service's post reply, not the local 6 plus one; the transfer
    // tests show the same 7 after a local counter of 2.
    QCOMPARE(settingsOf(home).readInt(QStringLiteral("counter"), -1), 7);
    // --wsdl held for this run only.
    QCOMPARE(settingsOf(home).readString(QStringLiteral("wsdl"), QString()),
             QStringLiteral("127.0.0.1:1/not-this-one?wsdl"));
    const QString log = logText(home);
    QVERIFY(log.contains(QStringLiteral("Upload done ") + hb.postReply));
    QVERIFY(!log.contains(Password));
}

void TstCloudCtl::cloudExport_serviceNewer_failsWithLateError()
{
    FakeHbService hb;
    hb.counter = 6;
    TestHome home;
    // The service holds counter 6 and the local copy 5, so the export must stop before posting:
    // exit code 1, the lateErrorUpload text, no postFullDb call and the local counter unchanged.
    prepare(home, 5);
    settingsOf(home).writeString(QStringLiteral("wsdl"), hb.wsdlUrl());
    const Run r = ctl(cloudArgs(home, "cloud-export"));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(Texts(Texts::English).Text(QStringLiteral("lateErrorUpload"))), qPrintable(r.err));
    QCOMPARE(hb.count(QStringLiteral("postFullDb")), 0);
    QCOMPARE(settingsOf(home).readInt(QStringLiteral("counter"), -1), 5);
}

void TstCloudCtl::cloudImport_replacesDatabase_orChangesNothing()
{
    FakeHbService hb;
    TestHome home;
    QMap<QString, QStringList> source, local;
    QString document;
    {
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        source = ExchangeFixture::snapshot(*db);
        // The document is built from the populated database; the database is then emptied and
        // given one band of its own, so a successful import is visible in the snapshot.
        document = buildFullDbDocument(*db).text;
        ExchangeFixture::emptyAll(*db);
        db->ExecSql(QStringLiteral("insert into bands values(9,'Local')"));
        local = ExchangeFixture::snapshot(*db);
    }
    prepare(home, 3);

    // A reply whose checksum does not match: failure, nothing changed.
    QString broken = document;
    // Overwrites the first character of the last quoted value in the document with Z; the import
    // rejects that reply with the dnFailed text.
    broken.replace(broken.lastIndexOf(QLatin1String("\" : \"")) + 5, 1, QStringLiteral("Z"));
    hb.fetchReply = FakeHbService::replyFor(broken, QStringLiteral("Download done"), 42);
    Run r = ctl(cloudArgs(home, "cloud-import", hb.wsdlUrl()));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(Texts(Texts::English).Text(QStringLiteral("dnFailed"))), qPrintable(r.err));
    {
        auto db = home.openDb();
        QCOMPARE(ExchangeFixture::snapshot(*db), local);
    }
    // After the failed import the database and the stored counter 3 are both as before.
    QCOMPARE(settingsOf(home).readInt(QStringLiteral("counter"), -1), 3);

    hb.fetchReply = FakeHbService::replyFor(document, QStringLiteral("Download done"), 42);
    r = ctl(cloudArgs(home, "cloud-import", hb.wsdlUrl()));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.out.startsWith(QLatin1String("Download done\n")));
    // The third argument is "0" even though the local counter is 3.
    QCOMPARE(hb.callsOf(QStringLiteral("fetchFullDb")), (QStringList{"anna", Password, "0", "quorvel", "en"}));
    {
        auto db = home.openDb();
        QCOMPARE(ExchangeFixture::snapshot(*db), source);
    }
    // 42 is the counter given to replyFor, stored after the import.
    QCOMPARE(settingsOf(home).readInt(QStringLiteral("counter"), -1), 42);
    QVERIFY(!logText(home).contains(Password));

    // A row the engine refuses is left out; the import succeeds and says which.
    const QString twice = ExchangeFixture::secondBandTakesFirstId(document);
    // An empty result would mean the fixture found nothing to change, and the step would prove
    // nothing.
    QVERIFY(!twice.isEmpty());
    hb.fetchReply = FakeHbService::replyFor(twice, QStringLiteral("Download done"), 43);
    r = ctl(cloudArgs(home, "cloud-import", hb.wsdlUrl()));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(ExchangeFixture::secondBandLeftOutReport()), qPrintable(r.out));
    // The reply's counter 43 is stored even though one row was left out.
    QCOMPARE(settingsOf(home).readInt(QStringLiteral("counter"), -1), 43);
}

QTEST_GUILESS_MAIN(TstCloudCtl)
#include "tst_cloudctl.moc"
