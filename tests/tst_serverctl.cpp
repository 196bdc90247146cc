// SPDX-License-Identifier: MIT
// quorvelctl server-export and server-import against a server on 127.0.0.1.
#include "ExchangeFixture.h"
#include "ServerPeer.h"
#include "testsupport/ServerProcess.h"
#include "testsupport/TestHome.h"

#include "base/texts/Texts.h"
#include "exchange/FullDbDocument.h"
#include "store/TDBMaint.h"

#include <QFileInfo>
#include <QTest>

namespace {

// quorvelctl, while this process's event loop keeps the server going.
ProgramRun ctl(const QStringList &args)
{
    return runProgram(QStringLiteral(QUORVEL_CTL_PATH), args);
}

QStringList serverArgs(const TestHome &home, const char *command, quint16 port)
{
    return {QStringLiteral("--home"), home.path(), QLatin1String(command), ServerPeer::host(), QString::number(port)};
}

// Test data carries these values as int, and the switch casts them back. Silence has no case
// there, so the peer accepts the connection and never answers.
enum Misbehaviour { Refuse, Silence, Drop, ForeignChecksum, BrokenDocument };

} // namespace

class TstServerCtl : public QObject
{
    Q_OBJECT
private slots:
    void serverExport_sendsTheDatabaseAndExitsZero();
    void serverImport_replacesTheDatabaseAndExitsZero();
    void serverImport_rowsLeftOut_listedAfterTheSuccess();
    void failure_exitsOneWithTheMessageAndKeepsTheDatabase_data();
    void failure_exitsOneWithTheMessageAndKeepsTheDatabase();
    void usageError_exitsTwo_data();
    void usageError_exitsTwo();
};

void TstServerCtl::serverExport_sendsTheDatabaseAndExitsZero()
{
    TestHome home;
    auto db = home.openDb();
    ExchangeFixture::populate(*db);
    ServerPeer peer;
    peer.acceptDocument();
    // The peer lives in this process, so the server must be up before quorvelctl starts. The exit
    // code is checked with stderr as the failure message.
    const ProgramRun r = ctl(serverArgs(home, "server-export", peer.port()));
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(QString::fromUtf8(r.out).trimmed(), Texts(Texts::English).Text(QStringLiteral("expSuccess")));
    // The peer must receive exactly the document this program builds from the same database.
    // Standard output must be exactly the English success text.
    QCOMPARE(peer.document, buildFullDbDocument(*db).text);
}

void TstServerCtl::serverImport_replacesTheDatabaseAndExitsZero()
{
    TestHome home;
    auto db = home.openDb();
    ExchangeFixture::populate(*db);
    // The document and snapshot are taken before the tables are emptied, so a successful import is
    // shown by the snapshot coming back equal.
    const QString document = buildFullDbDocument(*db).text;
    const auto original = ExchangeFixture::snapshot(*db);
    ExchangeFixture::emptyAll(*db);
    ServerPeer peer;
    peer.serveDocument(document);
    const ProgramRun r = ctl(serverArgs(home, "server-import", peer.port()));
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(QString::fromUtf8(r.out).trimmed(), Texts(Texts::English).Text(QStringLiteral("impSuccess")));
    QCOMPARE(ExchangeFixture::snapshot(*db), original);
    // QTRY_COMPARE keeps this process's event loop turning until the peer has read the closing
    // RSYNC, which may still be pending after quorvelctl has exited.
    QTRY_COMPARE(peer.received.last().cmd(), QStringLiteral("RSYNC"));
}

void TstServerCtl::serverImport_rowsLeftOut_listedAfterTheSuccess()
{
    TestHome home;
    auto db = home.openDb();
    ExchangeFixture::populate(*db);
    // The document is changed so that the second band takes the first band's id. An empty result
    // would mean that change could not be made.
    const QString document = ExchangeFixture::secondBandTakesFirstId(buildFullDbDocument(*db).text);
    QVERIFY(!document.isEmpty());
    ExchangeFixture::emptyAll(*db);
    ServerPeer peer;
    peer.serveDocument(document);
    const ProgramRun r = ctl(serverArgs(home, "server-import", peer.port()));
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // The report on rows left out comes on its own line after the success text, and the exit code
    // stays 0.
    QCOMPARE(QString::fromUtf8(r.out).trimmed(),
             Texts(Texts::English).Text(QStringLiteral("impSuccess")) + QLatin1Char('\n')
                 + ExchangeFixture::secondBandLeftOutReport());
    // Only band 1, Alpha, is imported, and 3 songcfg rows remain.
    QCOMPARE(db->FirstRowText(QStringLiteral("select group_concat(id||name) from bands")).value, QStringLiteral("1Alpha"));
    QCOMPARE(db->FirstRowText(QStringLiteral("select count(*) from songcfg")).value, QStringLiteral("3"));
}

void TstServerCtl::failure_exitsOneWithTheMessageAndKeepsTheDatabase_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("misbehaviour");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << "server-export" << int(Refuse) << "Connection failed [127.0.0.1:%1]";
    // The program's own 10 s: the command line has no shorter one.
    QTest::newRow("time-out") << "server-import" << int(Silence) << "Connection failed [127.0.0.1:%1]";
    QTest::newRow("export: disconnect") << "server-export" << int(Drop) << "Export failed!";
    QTest::newRow("import: disconnect") << "server-import" << int(Drop) << "Import failed!";
    QTest::newRow("invalid message") << "server-import" << int(ForeignChecksum) << "Message processing failed!";
    QTest::newRow("failed import") << "server-import" << int(BrokenDocument) << "Import failed!\nImport was failed! (";
}

void TstServerCtl::failure_exitsOneWithTheMessageAndKeepsTheDatabase()
{
    QFETCH(QString, command);
    QFETCH(int, misbehaviour);
    QFETCH(QString, message);
    TestHome home;
    auto db = home.openDb();
    ExchangeFixture::populate(*db);
    QString document = buildFullDbDocument(*db).text;
    // Removing Alpha's name leaves a row that cannot be imported. Only the BrokenDocument row
    // serves this document.
    document.replace(QStringLiteral(",\n\"name\": \"Alpha\""), QString()); // a row without its name
    // Song 3 is deleted after the document was built, so the database now differs from the
    // document. If any failing import had replaced the database, the snapshot below would change.
    QVERIFY(db->ExecSql(QStringLiteral("delete from songs where id=3")).ok());
    const auto before = ExchangeFixture::snapshot(*db);

    ServerPeer peer;
    // The port is read before the peer stops listening, so the refused row still has an address
    // that quorvelctl can try.
    const quint16 port = peer.port();
    switch (misbehaviour) {
    case Refuse:
        peer.stopListening();
        break;
    case Drop:
        peer.onMessage = [](ServerPeer &p, const ServerPeer::Message &) { p.dropConnection(); };
        break;
    case ForeignChecksum:
        peer.onMessage = [](ServerPeer &p, const ServerPeer::Message &) {
            p.send(ServerPeer::line(QStringLiteral("CMPCGET"),
                                    {{QStringLiteral("pcounter"), QStringLiteral("0")},
                                     {QStringLiteral("pmessagesize"), QStringLiteral("1")},
                                     {QStringLiteral("pdatapartsize"), QStringLiteral("1")}},
                                    QStringLiteral("{"), QString(), QStringLiteral("ABCDEF")));
        };
        break;
    case BrokenDocument:
        peer.serveDocument(document);
        break;
    default:
        break;
    }
    const ProgramRun r = ctl(serverArgs(home, command.toLatin1().constData(), port));
    QCOMPARE(r.exitCode, 1);
    const QString err = QString::fromUtf8(r.err);
    // The error text may continue after the message, e.g. a detail after "Import was failed! (",
    // so only its start is compared. Standard output must stay empty on a failure.
    QVERIFY2(err.startsWith(message.contains(QLatin1String("%1")) ? message.arg(port) : message), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QCOMPARE(ExchangeFixture::snapshot(*db), before);
}

// Each row breaks the argument rules: a missing host or port, port 0, a port above 65535, a port
// that is not a number, or one extra argument.
void TstServerCtl::usageError_exitsTwo_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no address") << QStringList{"server-export"};
    QTest::newRow("no port") << QStringList{"server-import", "127.0.0.1"};
    QTest::newRow("port 0") << QStringList{"server-export", "127.0.0.1", "0"};
    QTest::newRow("port 70000") << QStringList{"server-export", "127.0.0.1", "70000"};
    QTest::newRow("port not a number") << QStringList{"server-import", "127.0.0.1", "x"};
    QTest::newRow("one too many") << QStringList{"server-import", "127.0.0.1", "5000", "x"};
}

void TstServerCtl::usageError_exitsTwo()
{
    QFETCH(QStringList, args);
    TestHome home;
    const ProgramRun r = ctl(QStringList{QStringLiteral("--home"), home.path()} + args);
    // Exit code 2 and the usage text, and no database file in the home, so bad arguments are
    // refused before the database is opened or created.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.contains("Usage:"));
    QVERIFY(r.err.contains("server-export HOST PORT"));
    QVERIFY(!QFileInfo::exists(home.dbFile()));
}

QTEST_GUILESS_MAIN(TstServerCtl)
#include "tst_serverctl.moc"
