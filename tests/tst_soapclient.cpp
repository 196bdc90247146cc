// SPDX-License-Identifier: MIT
// The SOAP client against a service described as Java web services describe
// themselves: the description read, the calls' parameters, faults, errors and
// the time limits of the settings.
#include "FakeHbService.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "exchange/CloudWorkers.h"
#include "exchange/HbWebService.h"
#include "exchange/WsdlReader.h"
#include "exchange/XmlTree.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>

// The declaration lets FakeHbService::Style be used as a QTest data column and fetched with
// QFETCH.
Q_DECLARE_METATYPE(FakeHbService::Style)

namespace {

// Connect and send limits are fixed at 5 seconds. The last value, receiveMs, is the one the
// receive-limit tests vary, with a 5-second default.
SoapSettings soapFor(const QString &wsdl, int receiveMs = 5000)
{
    SoapSettings s;
    s.wsdl = wsdl;
    s.timeouts = SoapTimeouts{5000, 5000, receiveMs};
    return s;
}

// `depth` elements, one inside the other, inside a SOAP body.
QByteArray deepEnvelope(int depth)
{
    // Each level adds "<a>" (3 bytes) and "</a>" (4 bytes), so 8 bytes per level covers it. For
    // example, depth 2 gives "<a><a></a></a>", 14 bytes. Envelope and Body add two more levels
    // around it.
    QByteArray inner;
    inner.reserve(depth * 8);
    for (int i = 0; i < depth; ++i)
        inner += "<a>";
    for (int i = 0; i < depth; ++i)
        inner += "</a>";
    return "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>" + inner
           + "</S:Body></S:Envelope>";
}

// A loopback port nobody listens on.
quint16 closedPort()
{
    // The listener picks a free loopback port and closes when the function returns, leaving a port
    // that nobody is listening on. If listening fails, serverPort() gives 0.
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
    void deepText_isRefusedBeforeItIsBuilt_data();
    void deepText_isRefusedBeforeItIsBuilt();
    void elementTree_ofAnyDepth_isFreed();
    void redirect_isFollowedOnlyWithinTheServicesOrigin_data();
    void redirect_isFollowedOnlyWithinTheServicesOrigin();
    void callLimit_endsAReplyThatTrickles();
    void replyLimit_refusesALargerReplyAsItArrives_data();
    void replyLimit_refusesALargerReplyAsItArrives();
};

// withScheme chooses between the service's full URL and its settings form without a scheme. Both
// must work.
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
    // The reply mixes accented letters, markup characters and escaped quotes. It must come back
    // from fetchFullDb unchanged.
    service.fetchReply = QStringLiteral("{\"Result\":\"x\",\"Message\":\"Árvíztűrő <ok> & \\\"fine\\\"\"}");
    HbWebService ws(soapFor(withScheme ? service.wsdlUrl() : service.wsdlSetting()));

    QString error;
    // The counter set on the fake, 6, comes back, and the error string stays empty.
    QCOMPARE(ws.getMaxCounter(QStringLiteral("quorvel"), QStringLiteral("hu"), &error), 6);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // The password holds "&", "<" and ">". The service must receive it as written, which is
    // checked against its recorded parameters below.
    const SoapResult fetched = ws.fetchFullDb(QStringLiteral("anna"), QStringLiteral("s3cret&<x>"), 0,
                                              QStringLiteral("quorvel"), QStringLiteral("en"));
    QVERIFY2(fetched.ok(), qPrintable(fetched.error));
    QCOMPARE(fetched.value, service.fetchReply);

    // A document with CR LF, a lone CR, quotes, markup characters and accents arrives byte for byte.
    const QString document = QStringLiteral("{\"songs\": [ {\n\"lyrics\": \"a\r\nb\rc <b>&amp; \\\" ő\"\n}]}");
    const SoapResult posted = ws.postFullDb(QStringLiteral("anna"), QStringLiteral("pw"), 6, document,
                                            QStringLiteral("AA:BB:CC:DD:EE:FF"), QStringLiteral("quorvel"),
                                            QStringLiteral("en"));
    QVERIFY2(posted.ok(), qPrintable(posted.error));
    QCOMPARE(posted.value, service.postReply);

    // refused holds whatever the fake service rejected in the requests. It must be empty for every
    // style.
    QVERIFY2(service.refused.isEmpty(), qPrintable(service.refused.join(QLatin1Char('\n'))));
    // callsOf gives a call's parameters as text, in the order sent. Numbers arrive as decimal
    // text, such as "0" and "6".
    QCOMPARE(service.callsOf(QStringLiteral("getMaxCounter")), (QStringList{"quorvel", "hu"}));
    QCOMPARE(service.callsOf(QStringLiteral("fetchFullDb")), (QStringList{"anna", "s3cret&<x>", "0", "quorvel", "en"}));
    QCOMPARE(service.callsOf(QStringLiteral("postFullDb")),
             (QStringList{"anna", "pw", "6", document, "AA:BB:CC:DD:EE:FF", "quorvel", "en"}));
}

// A SOAP fault makes getMaxCounter return -1 and makes postFullDb fail with an empty value. In
// both cases the error keeps the fault's text, markup included.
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
    QVERIFY(!posted.ok());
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
    // The address has no scheme and points at the closed port. The call fails with some error,
    // whatever its wording.
    HbWebService nobody(soapFor(QStringLiteral("127.0.0.1:%1/HarbiloWs/HbWebService?wsdl").arg(closedPort())));
    QCOMPARE(nobody.getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), -1);
    QVERIFY(!error.isEmpty());

    // A description without the service and port of ours.
    error.clear();
    // The responder serves a WSDL definitions element with no service or port. The error must name
    // the missing hbWebServicePort.
    HttpResponder other([](const HttpResponder::Request &) {
        HttpResponder::Response r;
        r.body = "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" targetNamespace=\"urn:x\"/>";
        return r;
    });
    HbWebService wrongService(soapFor(other.url(QStringLiteral("/x?wsdl"))));
    QCOMPARE(wrongService.getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), -1);
    QVERIFY2(error.contains(QLatin1String("hbWebServicePort")), qPrintable(error));
    // None of the three clients reached the fake service with a call. Each failure happened while
    // getting the description.
    QVERIFY(service.calls.isEmpty());
}

void TstSoapClient::timeLimits_areReadFromTheSettingsSection()
{
    TestHome home;
    Settings settings(home.file(QStringLiteral("quorvel.ini")));
    // With an empty settings file, each of the three limits defaults to 100 ms.
    const SoapTimeouts defaults = SoapTimeouts::fromSettings(settings);
    QCOMPARE(defaults.connectMs, 100);
    QCOMPARE(defaults.sendMs, 100);
    QCOMPARE(defaults.receiveMs, 100);
    // The same section as every other key, whatever the spelling.
    settings.writeInt(QStringLiteral("Settings"), QStringLiteral("connectTimeoutMS"), 1500);
    settings.writeInt(QStringLiteral("SETTINGS"), QStringLiteral("sendTimeoutMS"), 2500);
    settings.writeInt(QStringLiteral("settings"), QStringLiteral("RECEIVETIMEOUTMS"), 3500);
    settings.writeString(QStringLiteral("wsCaFile"), QStringLiteral("/etc/quorvel/ca.pem"));
    // The description address is passed in, not read from the file, and is kept exactly as given.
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
    // The fake waits 700 ms before answering. A 250 ms receive limit cuts the call, and the error
    // mentions "receive". A 3000 ms limit lets the same service answer 3.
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
    // The fake server does not ask the client for a certificate, so only the client's verification
    // of the server is being tested.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    FakeHbService service(FakeHbService::Unqualified, tls);
    service.counter = 4;
    QVERIFY(service.wsdlUrl().startsWith(QLatin1String("https://")));

    // A certificate nobody vouches for is refused.
    SoapSettings soap = soapFor(service.wsdlUrl());
    QString error;
    // Without a CA file, the loopback certificate is refused, and no call reaches the service.
    QCOMPARE(HbWebService(soap).getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), -1);
    QVERIFY2(error.contains(QLatin1String("certificate"), Qt::CaseInsensitive), qPrintable(error));
    QVERIFY(service.calls.isEmpty());

    // The CA file setting adds it to the system's trusted certificates.
    soap.caFile = certFile;
    error.clear();
    // The CA file is the server's own certificate file, which is enough for verification to pass.
    // The counter 4 then comes back.
    QCOMPARE(HbWebService(soap).getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), 4);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // A CA file that cannot be read fails the call instead of trusting less or more.
    soap.caFile = QStringLiteral("/nonexistent/ca.pem");
    // An unreadable CA path fails the call, and the error names that path.
    QCOMPARE(HbWebService(soap).getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), -1);
    QVERIFY2(error.contains(QLatin1String("/nonexistent/ca.pem")), qPrintable(error));
}

void TstSoapClient::expectedChecksum_isTheLastEscapedChecksumMember()
{
    // A value that looks like the member comes first; the document's own member is the last.
    const QString document = QStringLiteral("{\"songs\": [ {\n\"title\": \"x,\\\"checksum\\\" : \\\"BAD\\\"\"\n}],"
                                            "\"checksum\" : \"0A1B2C\"}");
    // This check makes sure the decoy is present in the document in its escaped form, so the test
    // really has something to skip.
    QVERIFY(document.contains(QLatin1String("x,\\\"checksum\\\" : \\\"BAD")));
    const QString reply = FakeHbService::replyFor(document, QStringLiteral("ok"), 3);
    // The checksum is taken from the last unescaped member, "0A1B2C", not from the escaped "BAD"
    // inside the title string.
    QCOMPARE(TwsDownloadThread::expectedChecksum(reply), QStringLiteral("0A1B2C"));
    // A reply with no checksum member gives an empty string.
    QCOMPARE(TwsDownloadThread::expectedChecksum(QStringLiteral("{\"Result\":\"\",\"Message\":\"no\"}")), QString());
}

void TstSoapClient::deepText_isRefusedBeforeItIsBuilt_data()
{
    // description selects WsdlReader over the reply reader, so both parsers are checked against
    // the same nesting.
    QTest::addColumn<bool>("description");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("refused");
    QTest::newRow("reply, 50000 deep") << false << 50000 << true;
    QTest::newRow("description, 50000 deep") << true << 50000 << true;
    // MaxXmlDepth - 4 levels, plus Envelope and Body, stays under the bound, so that reply is read
    // normally.
    QTest::newRow("reply within the bound") << false << MaxXmlDepth - 4 << false;
}

void TstSoapClient::deepText_isRefusedBeforeItIsBuilt()
{
    QFETCH(bool, description);
    QFETCH(int, depth);
    QFETCH(bool, refused);
    const QByteArray xml = deepEnvelope(depth);
    QString error;
    if (description) {
        WsdlDescription out;
        // The fetch callback always fails. The error expected is still the depth error, which is
        // reached before any import would be fetched.
        const auto fetch = [](const QUrl &, QByteArray &, QString *) { return false; };
        QVERIFY(!WsdlReader::read(xml, QUrl(QStringLiteral("http://127.0.0.1/x?wsdl")), QStringLiteral("s"),
                                  QStringLiteral("p"), fetch, 4, out, &error));
    } else {
        const SoapResult r = SoapClient::readReply(xml);
        QCOMPARE(r.ok(), !refused);
        error = r.error;
    }
    // The error text "nests deeper than N" appears exactly when the row expects a refusal, and in
    // no other case.
    QCOMPARE(error.contains(QStringLiteral("nests deeper than %1").arg(MaxXmlDepth)), refused);
}

void TstSoapClient::elementTree_ofAnyDepth_isFreed()
{
    // Far deeper than a stack holds frames: freed one node after the other.
    auto root = std::make_unique<XmlNode>();
    XmlNode *last = root.get();
    // This builds a chain of 200000 nested nodes. If destroying the tree took one stack frame per
    // level, the reset below would overflow the stack and crash the test.
    for (int i = 0; i < 200000; ++i) {
        last->children.push_back(std::make_unique<XmlNode>());
        last = last->children.back().get();
        last->name = QStringLiteral("a");
    }
    // The innermost node gets an unnamed child, so the chain ends in a node with no name.
    last->children.push_back(std::make_unique<XmlNode>());
    QCOMPARE(root->firstChild()->name, QStringLiteral("a"));
    root.reset();
    QVERIFY(!root);
}

void TstSoapClient::redirect_isFollowedOnlyWithinTheServicesOrigin_data()
{
    QTest::addColumn<bool>("sameOrigin");
    // POST redirects the SOAP call itself, and GET redirects the request for the description.
    QTest::addColumn<QByteArray>("method"); // the request that is redirected
    QTest::newRow("the call, to another origin") << false << QByteArray("POST");
    QTest::newRow("the call, within the service's origin") << true << QByteArray("POST");
    QTest::newRow("the description, to another origin") << false << QByteArray("GET");
}

void TstSoapClient::redirect_isFollowedOnlyWithinTheServicesOrigin()
{
    QFETCH(bool, sameOrigin);
    QFETCH(QByteArray, method);
    FakeHbService service;
    // This responder records every request it gets and answers each with a default response. It
    // stands for the foreign origin.
    HttpResponder elsewhere([](const HttpResponder::Request &) { return HttpResponder::Response{}; });
    // In the same-origin case the target is a "/moved" path on the service itself. Otherwise it is
    // "/collect" on the other responder.
    const QString target = sameOrigin ? service.wsdlUrl().replace(QLatin1String("?wsdl"), QLatin1String("/moved"))
                                      : elsewhere.url(QStringLiteral("/collect"));
    const auto redirect = [&](const HttpResponder::Request &request, HttpResponder::Response &response) {
        // Requests already at "/moved" pass through untouched, so the same-origin redirect does
        // not loop.
        if (request.target.endsWith("/moved"))
            return;
        // Status 307 keeps the method and body, so a followed POST would carry the whole envelope,
        // password included, to the target.
        response.status = 307;
        response.body.clear();
        response.headers = {{"Location", target.toUtf8()}};
    };
    if (method == "GET")
        service.shapeDescription = redirect;
    else
        service.shape = [&](const HttpResponder::Request &request, const QString &, HttpResponder::Response &response) {
            redirect(request, response);
        };
    HbWebService ws(soapFor(service.wsdlUrl()));
    const SoapResult posted = ws.postFullDb(QStringLiteral("anna"), QStringLiteral("s3cret"), 1, QStringLiteral("{}"),
                                            QString(), QStringLiteral("q"), QStringLiteral("en"));
    // Within the origin the call succeeds. The second recorded parameter shows that the password
    // arrived intact after the redirect.
    if (sameOrigin) {
        QVERIFY2(posted.ok(), qPrintable(posted.error));
        QCOMPARE(service.callsOf(QStringLiteral("postFullDb")).value(1), QStringLiteral("s3cret"));
        return;
    }
    QVERIFY(!posted.ok());
    // Off-origin, the call fails and the error names the address it was sent toward.
    QVERIFY2(posted.error.contains(target), qPrintable(posted.error));
    // Nothing was sent on to the other address: neither the envelope,
    // password and all, nor a request for a description.
    QTest::qWait(100);
    // The short wait above gives any stray request time to arrive. The foreign responder must have
    // received none.
    QVERIFY(elsewhere.requests().isEmpty());
}

void TstSoapClient::callLimit_endsAReplyThatTrickles()
{
    // Every byte renews the receive limit; the reply would take half a minute.
    FakeHbService service;
    service.counter = 5;
    // The fake sends its reply one byte every 80 ms. Each byte renews the 2000 ms receive limit,
    // so only the 1000 ms call limit can end the call.
    service.shape = [](const HttpResponder::Request &, const QString &, HttpResponder::Response &response) {
        response.trickleMs = 80;
    };
    HbWebService ws(soapFor(service.wsdlUrl(), 2000));
    ws.setCallLimit(1000);
    QString error;
    QCOMPARE(ws.getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), -1);
    // The error must name the call limit, 1000 ms.
    QVERIFY2(error.contains(QLatin1String("time limit of 1000 ms")), qPrintable(error));

    // Within its limit a call is not cut short.
    service.shape = nullptr;
    HbWebService prompt(soapFor(service.wsdlUrl()));
    // Without trickling, and with a 20-second call limit, the counter 5 comes back.
    prompt.setCallLimit(20000);
    QCOMPARE(prompt.getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), 5);
}

void TstSoapClient::replyLimit_refusesALargerReplyAsItArrives_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<qint64>("declaredLength");
    QTest::addColumn<qint64>("limit");
    // A counter is a number: a long fault is not read whole, with its length declared or not.
    QTest::newRow("counter, 100 KB declared") << "getMaxCounter" << qint64(-1) << HbWebService::MaxCounterReply;
    QTest::newRow("counter, 100 KB undeclared") << "getMaxCounter" << qint64(-2) << HbWebService::MaxCounterReply;
    // Refused on its header: the body would take minutes.
    QTest::newRow("download, 600 MB declared") << "fetchFullDb" << qint64(600000000) << HbWebService::MaxFetchReply;
}

void TstSoapClient::replyLimit_refusesALargerReplyAsItArrives()
{
    QFETCH(QString, operation);
    QFETCH(qint64, declaredLength);
    QFETCH(qint64, limit);
    FakeHbService service;
    // The fault text is 100 × 1024 = 102400 'x' characters. That makes the reply larger than the
    // limit each row expects.
    service.faults.insert(operation, QString(100 * 1024, QLatin1Char('x')));
    service.shape = [&](const HttpResponder::Request &, const QString &, HttpResponder::Response &response) {
        response.declaredLength = declaredLength;
        // A positive declared length also slows the body to one step per 1000 ms. A reply that
        // large can then only fail promptly if it is refused from its header.
        if (declaredLength > 0)
            response.trickleMs = 1000;
    };
    HbWebService ws(soapFor(service.wsdlUrl()));
    QString error;
    if (operation == QLatin1String("getMaxCounter")) {
        QCOMPARE(ws.getMaxCounter(QStringLiteral("q"), QStringLiteral("en"), &error), -1);
    } else {
        const SoapResult r = ws.fetchFullDb(QStringLiteral("a"), QStringLiteral("b"), 0, QStringLiteral("q"),
                                            QStringLiteral("en"));
        QVERIFY(!r.ok());
        error = r.error;
    }
    // The error must state the byte limit the row expects, either HbWebService::MaxCounterReply or
    // HbWebService::MaxFetchReply.
    QVERIFY2(error.contains(QStringLiteral("larger than %1 bytes").arg(limit)), qPrintable(error.left(300)));
}

// A GUI-less main: the SOAP client and the fake services need no widgets.
QTEST_GUILESS_MAIN(TstSoapClient)
#include "tst_soapclient.moc"
