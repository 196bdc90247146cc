// SPDX-License-Identifier: MIT
// The SOAP client against a service described as Java web services describe
// themselves: the description read, the calls' parameters, faults, errors and
// the time limits of the settings.
#include "FakeHbService.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "exchange/CloudWorkers.h"
#include "exchange/HbWebService.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>

Q_DECLARE_METATYPE(FakeHbService::Style)

namespace {

SoapSettings soapFor(const QString &wsdl, int receiveMs = 5000)
{
    SoapSettings s;
    s.wsdl = wsdl;
    s.timeouts = SoapTimeouts{5000, 5000, receiveMs};
    return s;
}

// A loopback port nobody listens on.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

class TstSoapClient : public QObject
{
    Q_OBJECT
private slots:
    void calls_bothElementStyles_carryParametersInOrderAndExactly_data();
    void calls_bothElementStyles_carryParametersInOrderAndExactly();
    void fault_isAFailedCallKeepingItsText();
    void httpErrorAndUnreachableService_areFailedCalls();
    void timeLimits_areReadFromTheSettingsSection();
    void receiveLimit_cutsASlowReply_andAllowsAPromptOne();
    void tls_certificateVerified_trustedThroughTheCaFileOnly();
    void expectedChecksum_isTheLastEscapedChecksumMember();
};

void TstSoapClient::calls_bothElementStyles_carryParametersInOrderAndExactly_data()
{
    QTest::addColumn<FakeHbService::Style>("style");
    QTest::addColumn<bool>("withScheme");
    QTest::newRow("unqualified, imported schema, address without scheme") << FakeHbService::Unqualified << false;
    QTest::newRow("qualified, inline schema, address with scheme") << FakeHbService::Qualified << true;
    QTest::newRow("unqualified, description split in two") << FakeHbService::Split << true;
}

void TstSoapClient::calls_bothElementStyles_carryParametersInOrderAndExactly()
{
    QFETCH(FakeHbService::Style, style);
    QFETCH(bool, withScheme);
    FakeHbService service(style);
    service.counter = 6;
    service.fetchReply = QStringLiteral("{\"Result\":\"x\",\"Message\":\"Árvíztűrő <ok> & \\\"fine\\\"\"}");
    HbWebService ws(soapFor(withScheme ? service.wsdlUrl() : service.wsdlSetting()));

    QString error;
    QCOMPARE(ws.getMaxCounter(QStringLiteral("quorvel"), QStringLiteral("hu"), &error), 6);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const SoapResult fetched = ws.fetchFullDb(QStringLiteral("anna"), QStringLiteral("s3cret&<x>"), 0,
                                              QStringLiteral("quorvel"), QStringLiteral("en"));
    QVERIFY2(fetched.ok, qPrintable(fetched.error));
    QCOMPARE(fetched.value, service.fetchReply);

    // A document with CR LF, a lone CR, quotes, markup characters and accents arrives byte for byte.
    const QString document = QStringLiteral("{\"songs\": [ {\n\"lyrics\": \"a\r\nb\rc <b>&amp; \\\" ő\"\n}]}");
    const SoapResult posted = ws.postFullDb(QStringLiteral("anna"), QStringLiteral("pw"), 6, document,
                                            QStringLiteral("AA:BB:CC:DD:EE:FF"), QStringLiteral("quorvel"),
                                            QStringLiteral("en"));
    QVERIFY2(posted.ok, qPrintable(posted.error));
    QCOMPARE(posted.value, service.postReply);

    QVERIFY2(service.refused.isEmpty(), qPrintable(service.refused.join(QLatin1Char('\n'))));
    QCOMPARE(service.callsOf(QStringLiteral("getMaxCounter")), (QStringList{"quorvel", "hu"}));
    QCOMPARE(service.callsOf(QStringLiteral("fetchFullDb")), (QStringList{"anna", "s3cret&<x>", "0", "quorvel", "en"}));
    QCOMPARE(service.callsOf(QStringLiteral("postFullDb")),
             (QStringList{"anna", "pw", "6", document, "AA:BB:CC:DD:EE:FF", "quorvel", "en"}));
}

void TstSoapClient::fault_isAFailedCallKeepingItsText()
{
    FakeHbService service;
    service.faults.insert(QStringLiteral("getMaxCounter"), QStringLiteral("Unknown schema <nope>"));
    service.faults.insert(QStringLiteral("postFullDb"), QStringLiteral("Access denied"));
    HbWebService ws(soapFor(service.wsdlUrl()));
    QString error;
    QCOMPARE(ws.getMaxCounter(QStringLiteral("nope"), QStringLiteral("en"), &error), -1);
    QVERIFY2(error.contains(QLatin1String("Unknown schema <nope>")), qPrintable(error));
    const SoapResult posted = ws.postFullDb(QStringLiteral("a"), QStringLiteral("b"), 1, QStringLiteral("{}"),
                                            QString(), QStringLiteral("s"), QStringLiteral("en"));
    QVERIFY(!posted.ok);
    QVERIFY(posted.value.isEmpty());
    QVERIFY2(posted.error.contains(QLatin1String("Access denied")), qPrintable(posted.error));
}

void TstSoapClient::httpErrorAndUnreachableService_areFailedCalls()
{
    FakeHbService service;
    QString error;
    // A description address the service does not know: HTTP 404.
    HbWebService wrongPath(soapFor(service.wsdlUrl().replace(QLatin1String("?wsdl"), QLatin1String("?nothing"))));
    QCOMPARE(wrongPath.getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), -1);
    QVERIFY2(error.contains(QLatin1String("Not Found"), Qt::CaseInsensitive), qPrintable(error));

    error.clear();
    HbWebService nobody(soapFor(QStringLiteral("127.0.0.1:%1/HarbiloWs/HbWebService?wsdl").arg(closedPort())));
    QCOMPARE(nobody.getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), -1);
    QVERIFY(!error.isEmpty());

    // A description without the service and port of ours.
    error.clear();
    HttpResponder other([](const HttpResponder::Request &) {
        HttpResponder::Response r;
        r.body = "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" targetNamespace=\"urn:x\"/>";
        return r;
    });
    HbWebService wrongService(soapFor(other.url(QStringLiteral("/x?wsdl"))));
    QCOMPARE(wrongService.getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), -1);
    QVERIFY2(error.contains(QLatin1String("hbWebServicePort")), qPrintable(error));
    QVERIFY(service.calls.isEmpty());
}

void TstSoapClient::timeLimits_areReadFromTheSettingsSection()
{
    TestHome home;
    Settings settings(home.file(QStringLiteral("quorvel.ini")));
    const SoapTimeouts defaults = SoapTimeouts::fromSettings(settings);
    QCOMPARE(defaults.connectMs, 100);
    QCOMPARE(defaults.sendMs, 100);
    QCOMPARE(defaults.receiveMs, 100);
    // The same section as every other key, whatever the spelling.
    settings.writeInt(QStringLiteral("Settings"), QStringLiteral("connectTimeoutMS"), 1500);
    settings.writeInt(QStringLiteral("SETTINGS"), QStringLiteral("sendTimeoutMS"), 2500);
    settings.writeInt(QStringLiteral("settings"), QStringLiteral("RECEIVETIMEOUTMS"), 3500);
    settings.writeString(QStringLiteral("wsCaFile"), QStringLiteral("/etc/quorvel/ca.pem"));
    const SoapSettings read = SoapSettings::fromSettings(settings, QStringLiteral("h:1/w?wsdl"));
    QCOMPARE(read.timeouts.connectMs, 1500);
    QCOMPARE(read.timeouts.sendMs, 2500);
    QCOMPARE(read.timeouts.receiveMs, 3500);
    QCOMPARE(read.caFile, QStringLiteral("/etc/quorvel/ca.pem"));
    QCOMPARE(read.wsdl, QStringLiteral("h:1/w?wsdl"));
}

void TstSoapClient::receiveLimit_cutsASlowReply_andAllowsAPromptOne()
{
    FakeHbService service;
    service.counter = 3;
    service.delayMs.insert(QStringLiteral("getMaxCounter"), 700);
    QString error;
    HbWebService impatient(soapFor(service.wsdlUrl(), 250));
    QCOMPARE(impatient.getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), -1);
    QVERIFY2(error.contains(QLatin1String("receive")), qPrintable(error));

    error.clear();
    HbWebService patient(soapFor(service.wsdlUrl(), 3000));
    QCOMPARE(patient.getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), 3);
}

void TstSoapClient::tls_certificateVerified_trustedThroughTheCaFileOnly()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    const QString certFile = QFINDTESTDATA("fixtures/loopback-cert.pem");
    QFile keyFile(QFINDTESTDATA("fixtures/loopback-key.pem"));
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate::fromPath(certFile).value(0));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    FakeHbService service(FakeHbService::Unqualified, tls);
    service.counter = 4;
    QVERIFY(service.wsdlUrl().startsWith(QLatin1String("https://")));

    // A certificate nobody vouches for is refused.
    SoapSettings soap = soapFor(service.wsdlUrl());
    QString error;
    QCOMPARE(HbWebService(soap).getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), -1);
    QVERIFY2(error.contains(QLatin1String("certificate"), Qt::CaseInsensitive), qPrintable(error));
    QVERIFY(service.calls.isEmpty());

    // The CA file setting adds it to the system's trusted certificates.
    soap.caFile = certFile;
    error.clear();
    QCOMPARE(HbWebService(soap).getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), 4);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // A CA file that cannot be read fails the call instead of trusting less or more.
    soap.caFile = QStringLiteral("/nonexistent/ca.pem");
    QCOMPARE(HbWebService(soap).getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), -1);
    QVERIFY2(error.contains(QLatin1String("/nonexistent/ca.pem")), qPrintable(error));
}

void TstSoapClient::expectedChecksum_isTheLastEscapedChecksumMember()
{
    // A value that looks like the member comes first; the document's own member is the last.
    const QString document = QStringLiteral("{\"songs\": [ {\n\"title\": \"x,\\\"checksum\\\" : \\\"BAD\\\"\"\n}],"
                                            "\"checksum\" : \"0A1B2C\"}");
    QVERIFY(document.contains(QLatin1String("x,\\\"checksum\\\" : \\\"BAD")));
    const QString reply = FakeHbService::replyFor(document, QStringLiteral("ok"), 3);
    QCOMPARE(TwsDownloadThread::expectedChecksum(reply), QStringLiteral("0A1B2C"));
    QCOMPARE(TwsDownloadThread::expectedChecksum(QStringLiteral("{\"Result\":\"\",\"Message\":\"no\"}")), QString());
}

QTEST_GUILESS_MAIN(TstSoapClient)
#include "tst_soapclient.moc"
