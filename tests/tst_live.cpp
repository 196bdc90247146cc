// SPDX-License-Identifier: MIT
// What the band plays now, from the editor's side: one step over the link
// (LiveLink), a quick run of steps (LiveLeader) and `quorvelctl live` against
// the real quorvel-server; the address members open (`quorvelctl stage-url`).
#include "PlaylistsFixture.h"
#include "testsupport/Quorvelctl.h"
#include "testsupport/ServerProcess.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "exchange/LiveLeader.h"
#include "exchange/LiveLink.h"
#include "stage/StageUrl.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

namespace {

const QString Server = QStringLiteral(QUORVEL_SERVER_PATH);
const QString Host = QStringLiteral("127.0.0.1");

QString text(const char *key)
{
    return Texts(Texts::English).Text(key);
}

// The server's copy: band 0's playlist 0 holds Seven, a break, Eight and
// Hidden (four entries); playlist 1 belongs to band 0 too, playlist 2 to band 1.
struct LiveServer
{
    TestHome home;
    ServerProcess process{Server, home.path()};
    bool start()
    {
        auto db = home.openDb();
        return PlaylistsFixture::fill(*db) && process.start();
    }
    quint16 port() const { return process.linkPort(); }
    // The entries the log says were taken, in order.
    QList<int> takenEntries() const
    {
        QList<int> out;
        static const QRegularExpression line(QStringLiteral("Live from 127\\.0\\.0\\.1: band \\d+, playlist \\d+, entry (\\d+)"));
        for (auto it = line.globalMatch(process.log()); it.hasNext();)
            out << it.next().captured(1).toInt();
        return out;
    }
    QByteArray liveJson() const
    {
        QFile f(home.file(QStringLiteral("live.json")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

Quorvelctl::Run ctl(const TestHome &home, const QStringList &args)
{
    return Quorvelctl::run(QStringList{QStringLiteral("--home"), home.path()} + args);
}

StageUrl::Interface nic(const char *name, StageUrl::Interface::Kind kind, const QStringList &addresses, bool up = true)
{
    StageUrl::Interface i;
    i.name = QString::fromLatin1(name);
    i.kind = kind;
    i.up = up;
    i.loopback = i.name == QLatin1String("lo");
    for (const QString &a : addresses)
        i.addresses << QHostAddress(a);
    return i;
}

} // namespace

Q_DECLARE_METATYPE(StageUrl::Interface)

class TstLive : public QObject
{
    Q_OBJECT
private slots:
    void ctl_live_stepsAndStops_refusedOrUnreachableExitOne();
    void ctl_live_usageErrors_data();
    void ctl_live_usageErrors();
    void leader_quickRun_arrivesInOrderAndEndsOnTheLast();
    void link_silentServer_endsAtTheDeadline();
    void bandAddress_privateIPv4OfAnInterfaceThatIsUp_data();
    void bandAddress_privateIPv4OfAnInterfaceThatIsUp();
    void ctl_stageUrl_printsWhatTheSettingsGive();
};

void TstLive::ctl_live_stepsAndStops_refusedOrUnreachableExitOne()
{
    LiveServer server;
    QVERIFY2(server.start(), qPrintable(server.process.errorText()));
    TestHome editor;
    const QString port = QString::number(server.port());

    // Entry 4 is the row the editor's grid cannot show: the server counts it.
    Quorvelctl::Run r = ctl(editor, {"live", Host, port, "--band", "0", "--playlist", "0", "--entry", "4"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(server.process.waitForLog(QStringLiteral("Live from 127.0.0.1: band 0, playlist 0, entry 4")));
    QCOMPARE(server.liveJson(), QByteArray("{\"band\":0,\"playlist\":0,\"entry\":4}"));

    // No fifth entry, no playlist 0 of band 1: refused, and what plays stays.
    for (const QStringList &step : {QStringList{"--band", "0", "--playlist", "0", "--entry", "5"},
                                    QStringList{"--band", "1", "--playlist", "0", "--entry", "1"}}) {
        r = ctl(editor, QStringList{"live", Host, port} + step);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(QString::fromUtf8(r.err).trimmed(), text("liveRefused").arg(Host + QLatin1Char(':') + port));
    }
    QCOMPARE(server.liveJson(), QByteArray("{\"band\":0,\"playlist\":0,\"entry\":4}"));

    r = ctl(editor, {"live", Host, port, "--stop"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(server.process.waitForLog(QStringLiteral("Live from 127.0.0.1: ended")));
    QCOMPARE(server.liveJson(), QByteArray());

    // Nobody listens there.
    const QString nobody = QString::number(ServerProcess::freePort());
    r = ctl(editor, {"live", Host, nobody, "--stop"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(QString::fromUtf8(r.err).startsWith(
                 text("liveUnreachable").arg(Host + QLatin1Char(':') + nobody, QString()).chopped(3)),
             r.err.constData());
    QCOMPARE(server.process.terminate(), 0);
}

void TstLive::ctl_live_usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no address") << QStringList{"live", "--stop"};
    QTest::newRow("no port") << QStringList{"live", "127.0.0.1", "--stop"};
    QTest::newRow("nothing to say") << QStringList{"live", "127.0.0.1", "16639"};
    QTest::newRow("no entry") << QStringList{"live", "127.0.0.1", "16639", "--band", "0", "--playlist", "0"};
    QTest::newRow("entry 0") << QStringList{"live", "127.0.0.1", "16639", "--band", "0", "--playlist", "0", "--entry", "0"};
    QTest::newRow("stop with a step") << QStringList{"live", "127.0.0.1", "16639", "--stop", "--band", "0"};
    QTest::newRow("port 0") << QStringList{"live", "127.0.0.1", "0", "--stop"};
    QTest::newRow("stage-url with an argument") << QStringList{"stage-url", "x"};
}

void TstLive::ctl_live_usageErrors()
{
    QFETCH(QStringList, args);
    TestHome editor;
    const Quorvelctl::Run r = ctl(editor, args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.contains("Usage:"));
}

// Steps made faster than the server answers go out one at a time, in the
// order they were made; of those that wait only the latest goes.
void TstLive::leader_quickRun_arrivesInOrderAndEndsOnTheLast()
{
    LiveServer server;
    QVERIFY2(server.start(), qPrintable(server.process.errorText()));
    const Texts texts(Texts::English);
    LiveLeader leader(texts);
    QList<Result> results;
    connect(&leader, &LiveLeader::stepped, this, [&](const LiveStep &, const Result &r) { results << r; });

    const QList<int> made{1, 2, 3, 4, 3, 2, 1, 2, 3, 4, 1, 4, 2, 3, 1, 4, 3};
    for (int i = 0; i < made.size(); ++i) {
        leader.lead(Host, server.port(), LiveStep{0, 0, made.at(i)});
        // Now and then the loop turns, as between key presses.
        if (i % 3 == 0)
            QCoreApplication::processEvents();
    }
    QVERIFY(QTest::qWaitFor([&] { return !leader.isBusy(); }, 20000));
    QVERIFY(!results.isEmpty());
    for (const Result &r : std::as_const(results))
        QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY(QTest::qWaitFor([&] { return server.liveJson() == "{\"band\":0,\"playlist\":0,\"entry\":3}"; }, 5000));

    // What the server took is the steps made, in their order, some left out.
    const QList<int> taken = server.takenEntries();
    QVERIFY(!taken.isEmpty());
    QCOMPARE(taken.first(), made.first());
    QCOMPARE(taken.last(), made.last());
    qsizetype at = 0;
    for (int e : taken) {
        while (at < made.size() && made.at(at) != e)
            ++at;
        QVERIFY2(at < made.size(), "a step arrived out of the order it was made in");
        ++at;
    }

    // One step to its end: refused by the server, or nobody there.
    LiveLink link(texts);
    QCOMPARE(link.send(Host, server.port(), LiveStep{0, 1, 3}).outcome, Result::Refused);
    QCOMPARE(link.send(Host, ServerProcess::freePort(), LiveStep()).outcome, Result::Failed);
    QCOMPARE(server.process.terminate(), 0);
}

void TstLive::link_silentServer_endsAtTheDeadline()
{
    // A peer that takes the connection and never answers.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const Texts texts(Texts::English);
    LiveLink link(texts);
    link.setDeadline(300);
    QElapsedTimer clock;
    clock.start();
    const Result r = link.send(Host, silent.serverPort(), LiveStep{1, 2, 3});
    QCOMPARE(r.outcome, Result::Failed);
    QCOMPARE(r.error, text("liveNoAnswer").arg(Host + QLatin1Char(':') + QString::number(silent.serverPort())));
    QVERIFY(clock.elapsed() >= 300 && clock.elapsed() < 5000);
    QVERIFY(!link.isActive());
}

// Interfaces as data for the choice alone: nothing is bound to or connected to these addresses.
void TstLive::bandAddress_privateIPv4OfAnInterfaceThatIsUp_data()
{
    using I = StageUrl::Interface;
    QTest::addColumn<QList<StageUrl::Interface>>("interfaces");
    QTest::addColumn<QString>("expected");
    const I lo = nic("lo", I::Other, {"127.0.0.1", "::1"});
    QTest::newRow("loopback only") << QList<I>{lo} << QString();
    QTest::newRow("public and documentation addresses are no band's network")
        << QList<I>{lo, nic("eth0", I::Wired, {"192.0.2.2", "8.8.4.4"})} << QString();
    QTest::newRow("a wired private address") << QList<I>{lo, nic("eth0", I::Wired, {"fe80::1", "192.168.1.20"})}
                                             << QStringLiteral("192.168.1.20");
    QTest::newRow("Wi-Fi before cable") << QList<I>{nic("eth0", I::Wired, {"10.0.0.5"}), nic("wlan0", I::Wifi, {"192.168.8.3"})}
                                        << QStringLiteral("192.168.8.3");
    QTest::newRow("an interface that is down is not there")
        << QList<I>{nic("wlan0", I::Wifi, {"192.168.8.3"}, false), nic("eth0", I::Wired, {"10.1.2.3"})}
        << QStringLiteral("10.1.2.3");
    QTest::newRow("a container bridge comes last")
        << QList<I>{nic("docker0", I::Virtual, {"172.17.0.1"}), nic("enp3s0", I::Wired, {"172.31.255.9"})}
        << QStringLiteral("172.31.255.9");
    QTest::newRow("172.16/12 and no wider") << QList<I>{nic("eth0", I::Wired, {"172.15.0.1", "172.32.0.1", "172.16.0.1"})}
                                            << QStringLiteral("172.16.0.1");
    QTest::newRow("only a bridge: better than nothing") << QList<I>{lo, nic("virbr0", I::Virtual, {"192.168.122.1"})}
                                                        << QStringLiteral("192.168.122.1");
}

void TstLive::bandAddress_privateIPv4OfAnInterfaceThatIsUp()
{
    QFETCH(QList<StageUrl::Interface>, interfaces);
    QFETCH(QString, expected);
    const QHostAddress found = StageUrl::bandAddress(interfaces);
    QCOMPARE(found.isNull() ? QString() : found.toString(), expected);
}

void TstLive::ctl_stageUrl_printsWhatTheSettingsGive()
{
    TestHome editor;
    Settings settings(editor.file(QStringLiteral("quorvel.ini")));
    // Settings read to print an address, nothing more: no server starts and nothing listens here.
    // The address named, at the view's port.
    settings.writeString(QLatin1String(StageUrl::HostSetting), QStringLiteral("192.168.77.5"));
    settings.writeString(QLatin1String(StageUrl::ViewSetting), QStringLiteral("0.0.0.0:18080"));
    Quorvelctl::Run r = ctl(editor, {"stage-url"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("http://192.168.77.5:18080/\n"));

    // A view that listens on one address of the network is opened there.
    settings.writeString(QLatin1String(StageUrl::HostSetting), QString());
    settings.writeString(QLatin1String(StageUrl::ViewSetting), QStringLiteral("10.9.8.7:8080"));
    r = ctl(editor, {"stage-url"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("http://10.9.8.7:8080/\n"));

    // Never loopback: a host setting of 127.0.0.1 is not taken.
    const Texts texts(Texts::English);
    settings.writeString(QLatin1String(StageUrl::HostSetting), QStringLiteral("127.0.0.1"));
    settings.writeString(QLatin1String(StageUrl::ViewSetting), QStringLiteral("127.0.0.1:8080"));
    const QList<StageUrl::Interface> none{nic("lo", StageUrl::Interface::Other, {"127.0.0.1"})};
    const StageUrl::Found found = StageUrl::url(settings, texts, none);
    QVERIFY(!found.ok());
    QCOMPARE(found.why, text("stageNoAddress"));

    settings.writeString(QLatin1String(StageUrl::ViewSetting), QStringLiteral("here:8080"));
    r = ctl(editor, {"stage-url"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(QString::fromUtf8(r.err).trimmed(), text("stageBadView").arg(QStringLiteral("here:8080")));
}

QTEST_GUILESS_MAIN(TstLive)
#include "tst_live.moc"
