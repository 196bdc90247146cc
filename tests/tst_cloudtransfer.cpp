// SPDX-License-Identifier: MIT
// Export to and import from the web service without a window: the counter
// rules, the log lines, the counter setting, and a download that either
// replaces the database whole or leaves it exactly as it was.
#include "ExchangeFixture.h"
#include "FakeHbService.h"
#include "testsupport/TestHome.h"

#include "context/AppContext.h"
#include "base/Settings.h"
#include "base/TNaplo.h"
#include "base/texts/Texts.h"
#include "exchange/CloudTransfer.h"
#include "exchange/FullDbDocument.h"
#include "exchange/SecretMask.h"
#include "exchange/XmlTree.h"
#include "store/Utils.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

// Lets CloudOutcome::Status serve as a QTest data column and be compared with QCOMPARE.
Q_DECLARE_METATYPE(CloudOutcome::Status)

namespace {

const QString Password = QStringLiteral("Pw-5ecret!");

// A data folder with its database, its log and the transfer under test.
struct Run
{
    // Declaration order matters: context is built from home's path and transfer from context's
    // environment and database, so home must come first and transfer last.
    TestHome home;
    AppContext context{home.path()};
    CloudTransfer transfer{context.environment(), context.db()};

    explicit Run(const QString &wsdl)
    {
        // A database that cannot be opened stops the whole test binary, since no test here can run
        // without it.
        if (const Result r = context.openDatabase(); !r.ok())
            qFatal("cannot open the database: %s", qPrintable(r.error));
        context.texts().SetLanguage(Texts::English);
        context.log().Enabled = true;
        // Generous HTTP limits: the workers' own limits are what the tests look at.
        for (const char *key : {"connectTimeoutMS", "sendTimeoutMS", "receiveTimeoutMS"})
            context.settings().writeInt(QStringLiteral("SETTINGS"), QLatin1String(key), 20000);
        transfer.setWsdl(wsdl);
        // The host's own network state is kept out of the tests;
        // noNetwork_asksNothing_butAServiceOnThisMachineNeedsNone replaces this with a check that
        // returns false.
        transfer.isOnline = [] { return true; };
    }

    // Starts one transfer and waits up to 60 s for its finished signal, keeping the event loop
    // running so the fake service in this process can answer.
    CloudOutcome go(bool upload,
                    const CloudSignIn &signIn = {QStringLiteral("anna"), Password, QStringLiteral("quorvel")})
    {
        CloudOutcome outcome;
        bool done = false;
        // Ties the connection to go's lifetime: the lambda captures locals by reference, and a
        // later finished signal must not reach them once go has returned.
        QObject guard;
        QObject::connect(&transfer, &CloudTransfer::finished, &guard, [&](const CloudOutcome &o) {
            outcome = o;
            done = true;
        });
        if (upload)
            transfer.startUpload(signIn);
        else
            transfer.startDownload(signIn);
        if (!QTest::qWaitFor([&] { return done; }, 60000))
            qFatal("the transfer did not end");
        return outcome;
    }

    void setLocalCounter(int counter)
    {
        context.settings().writeInt(QStringLiteral("counter"), counter);
        // The stored setting and the service object's ServerCounter are set together, so both
        // start from the same counter.
        transfer.service().ServerCounter = counter;
    }
    // -99 can never be a real counter, so a test can tell that no counter was ever written.
    int storedCounter() { return context.settings().readInt(QStringLiteral("counter"), -99); }

    QStringList logLines() const
    {
        QFile f(home.file(QStringLiteral("quorvel_log.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Log lines end with CRLF; SkipEmptyParts drops the empty piece after the last one.
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    bool hasLogLineEndingWith(const QString &end) const
    {
        const QStringList lines = logLines();
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.endsWith(end); });
    }

    // The fixture's document; the database then holds only a band of its own,
    // so an import shows.
    QString documentThenLocalData(QMap<QString, QStringList> *source = nullptr)
    {
        // Source snapshot and document both come from the populated database before it is emptied
        // and given band 9, so a later snapshot equal to source can only come from an import.
        ExchangeFixture::populate(context.db());
        if (source)
            *source = ExchangeFixture::snapshot(context.db());
        const QString document = buildFullDbDocument(context.db()).text;
        ExchangeFixture::emptyAll(context.db());
        context.db().ExecSql(QStringLiteral("insert into bands values(9,'Local')"));
        return document;
    }
};

// Elements nested `depth` deep, as a reply body or as a description.
QByteArray deepXml(const QByteArray &outer, int depth)
{
    // For example, outer "x" and depth 2 give "<x><a><a></a></a></x>"; the tests use a depth of
    // 50000.
    return "<" + outer + ">" + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) + "</" + outer
           + ">";
}

// A password with something to escape in every notation.
const QString Tricky = QStringLiteral("Pw\"<5&\u00e9\\/x+%");

// The forms a service may quote the password in.
QString jsonEscaped(const QString &text)
{
    // The compact JSON of {"k": text} starts with the 6 characters {"k":" and ends with the 2
    // characters "}; mid keeps only the escaped string body between them, and '/' is then written
    // as "\/", a form JSON allows.
    const QByteArray quoted = QJsonDocument(QJsonObject{{QStringLiteral("k"), text}}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(quoted.mid(6, quoted.size() - 8)).replace(QLatin1Char('/'), QLatin1String("\\/"));
}

QString unicodeEscaped(const QString &text)
{
    QString out;
    for (const QChar c : text)
        out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
    return out;
}

QString xmlEscaped(const QString &text)
{
    // toHtmlEscaped covers the markup characters; the accented letter is then turned into a
    // numeric character reference, another form XML may use.
    QString out = text.toHtmlEscaped();
    return out.replace(QStringLiteral("é"), QStringLiteral("&#233;"));
}

quint16 closedPort()
{
    // Nothing listens on the returned port once the probe is destroyed, so a connection to it is
    // refused rather than left waiting.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

class TstCloudTransfer : public QObject
{
    Q_OBJECT
private slots:
    void upload_counterRules_data();
    void upload_counterRules();
    void upload_unreachableService_failsWithLogLineEndingInMinusOne();
    void upload_pastItsTimeLimit_stillTakesTheServicesReply();
    void description_readOncePerTransfer_data();
    void description_readOncePerTransfer();
    void download_replacesDatabase_andStoresTheReplysCounter();
    void download_failure_leavesDatabaseAndCounterAsBefore_data();
    void download_failure_leavesDatabaseAndCounterAsBefore();
    void noNetwork_asksNothing_butAServiceOnThisMachineNeedsNone();
    void password_appearsInNoLogLineAndNoMessage();
    void secretMask_masksEveryFormAndNothingElse_data();
    void secretMask_masksEveryFormAndNothingElse();
    void password_isMaskedInEveryFormAServiceQuotesIt_data();
    void password_isMaskedInEveryFormAServiceQuotesIt();
    void serviceText_isCutShort_andItsControlsShownEscaped();
    void trickledAnswer_endsAtTheWorkersTimeLimit_data();
    void trickledAnswer_endsAtTheWorkersTimeLimit();
    void replyWithoutText_saysWhatWasMissing_data();
    void replyWithoutText_saysWhatWasMissing();
    void deeplyNestedReplyOrDescription_failsTheTransfer_data();
    void deeplyNestedReplyOrDescription_failsTheTransfer();
};

// Only a service counter above the local one refuses the upload; an equal counter or an empty
// service (0) lets it go ahead.
void TstCloudTransfer::upload_counterRules_data()
{
    QTest::addColumn<int>("local");
    QTest::addColumn<int>("service");
    QTest::addColumn<CloudOutcome::Status>("status");
    QTest::newRow("service holds a newer copy") << 5 << 6 << CloudOutcome::ServiceNewer;
    QTest::newRow("same counter") << 6 << 6 << CloudOutcome::Uploaded;
    QTest::newRow("service empty") << 6 << 0 << CloudOutcome::Uploaded;
}

void TstCloudTransfer::upload_counterRules()
{
    QFETCH(int, local);
    QFETCH(int, service);
    QFETCH(CloudOutcome::Status, status);
    FakeHbService hb;
    hb.counter = service;
    Run run(hb.wsdlSetting());
    ExchangeFixture::populate(run.context.db());
    run.setLocalCounter(local);

    const CloudOutcome outcome = run.go(true);
    QCOMPARE(outcome.status, status);
    // In every row maxCounter reports the service's counter, whatever the outcome.
    QCOMPARE(outcome.maxCounter, service);
    // The counter check sends the schema and the language only.
    QCOMPARE(hb.callsOf(QStringLiteral("getMaxCounter")), (QStringList{"quorvel", "en"}));
    if (status == CloudOutcome::ServiceNewer) {
        QCOMPARE(hb.count(QStringLiteral("postFullDb")), 0);
        QCOMPARE(run.storedCounter(), local);
        return;
    }
    const QStringList posted = hb.callsOf(QStringLiteral("postFullDb"));
    // User, password, local counter, document, this machine's MAC address, schema and language, in
    // this order.
    QCOMPARE(posted.size(), 7);
    QCOMPARE(posted.at(0), QStringLiteral("anna"));
    QCOMPARE(posted.at(1), Password);
    // Both upload rows have a local counter of 6.
    QCOMPARE(posted.at(2), QStringLiteral("6"));
    QCOMPARE(posted.at(3), buildFullDbDocument(run.context.db()).text);
    QCOMPARE(posted.at(4), LocalMac());
    QCOMPARE(posted.at(5), QStringLiteral("quorvel"));
    QCOMPARE(posted.at(6), QStringLiteral("en"));
    // The reply is shown, logged, and its Counter kept.
    QCOMPARE(outcome.report, hb.postReply);
    QCOMPARE(run.transfer.service().ServerCounter, 7);
    QCOMPARE(run.storedCounter(), 7);
    const QStringList log = run.logLines();
    QVERIFY(log.size() >= 2);
    // The reply is logged on its own line and then once more after "Upload done ".
    QVERIFY(log.at(log.size() - 2).endsWith(hb.postReply));
    QVERIFY(log.last().endsWith(QStringLiteral("Upload done ") + hb.postReply));
}

void TstCloudTransfer::upload_unreachableService_failsWithLogLineEndingInMinusOne()
{
    Run run(QStringLiteral("127.0.0.1:%1/HarbiloWs/HbWebService?wsdl").arg(closedPort()));
    run.setLocalCounter(3);
    const CloudOutcome outcome = run.go(true);
    // A refused connection fails the counter check, before any post is attempted.
    QCOMPARE(outcome.status, CloudOutcome::CounterFailed);
    QCOMPARE(outcome.maxCounter, -1);
    QVERIFY(!outcome.error.isEmpty());
    // -1 is the maxCounter of the failed check, appended to the log line.
    QVERIFY(run.hasLogLineEndingWith(QStringLiteral("  Uploading failed!-1")));
    QCOMPARE(run.storedCounter(), 3);
}

void TstCloudTransfer::upload_pastItsTimeLimit_stillTakesTheServicesReply()
{
    // The service may have stored the copy: its answer is awaited, as long as HTTP allows.
    FakeHbService hb;
    hb.counter = 2;
    // The 900 ms delay is longer than the 200 ms upload limit set below, yet the reply is still
    // taken and its counter 7 stored.
    hb.delayMs.insert(QStringLiteral("postFullDb"), 900);
    Run run(hb.wsdlUrl());
    run.setLocalCounter(2);
    run.transfer.setTimeLimits(CloudTimeLimits{10000, 200, 10000});
    const CloudOutcome outcome = run.go(true);
    QCOMPARE(outcome.status, CloudOutcome::Uploaded);
    QCOMPARE(run.storedCounter(), 7);
}

void TstCloudTransfer::description_readOncePerTransfer_data()
{
    // style picks how the fake service lays out its description; documents is how many of its
    // documents one reading fetches.
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("documents"); // what one reading of the description fetches
    QTest::newRow("schema inline") << int(FakeHbService::Qualified) << 1;
    QTest::newRow("schema imported") << int(FakeHbService::Unqualified) << 2;
    QTest::newRow("port type imported") << int(FakeHbService::Split) << 3;
}

// An upload is a counter check and a post, a download one fetch: each transfer
// reads the description once, so no call waits for it a second time.
void TstCloudTransfer::description_readOncePerTransfer()
{
    QFETCH(int, style);
    QFETCH(int, documents);
    FakeHbService hb{FakeHbService::Style(style)};
    hb.counter = 2;
    Run run(hb.wsdlSetting());
    run.setLocalCounter(2);
    QCOMPARE(run.go(true).status, CloudOutcome::Uploaded);
    QCOMPARE(hb.count(QStringLiteral("getMaxCounter")), 1);
    QCOMPARE(hb.count(QStringLiteral("postFullDb")), 1);
    // The counter check and the post together read the description only once.
    QCOMPARE(hb.descriptionFetches, documents);

    // The next transfer reads it again: the address may have changed in between.
    hb.fetchReply = FakeHbService::replyFor(run.documentThenLocalData(), QStringLiteral("Download done"), 9);
    QCOMPARE(run.go(false).status, CloudOutcome::Downloaded);
    QCOMPARE(hb.descriptionFetches, 2 * documents);
    // The service counter is made equal to the 9 the download stored, so the following upload is
    // not refused as ServiceNewer.
    hb.counter = 9;
    QCOMPARE(run.go(true).status, CloudOutcome::Uploaded);
    QCOMPARE(hb.descriptionFetches, 3 * documents);
}

void TstCloudTransfer::download_replacesDatabase_andStoresTheReplysCounter()
{
    FakeHbService hb(FakeHbService::Qualified);
    Run run(hb.wsdlUrl());
    QMap<QString, QStringList> source;
    hb.fetchReply = FakeHbService::replyFor(run.documentThenLocalData(&source), QStringLiteral("Download done"), 42);
    // Set after documentThenLocalData, so the counter 3 is what the download must replace with 42.
    run.setLocalCounter(3);

    const CloudOutcome outcome = run.go(false);
    QCOMPARE(outcome.status, CloudOutcome::Downloaded);
    // The download always asks with counter "0", not with the local 3.
    QCOMPARE(hb.callsOf(QStringLiteral("fetchFullDb")), (QStringList{"anna", Password, "0", "quorvel", "en"}));
    QCOMPARE(ExchangeFixture::snapshot(run.context.db()), source);
    QCOMPARE(outcome.message, QStringLiteral("Download done"));
    QCOMPARE(outcome.report, QStringLiteral("Import was successful! :-) \r\n"));
    QCOMPARE(run.transfer.service().ServerCounter, 42);
    QCOMPARE(run.storedCounter(), 42);
    // In the log, CR and LF are written as chr(13)chr(10), so a multi-line report stays on one log
    // line.
    QVERIFY(run.logLines().last().endsWith(QStringLiteral("Download done Import was successful! :-) chr(13)chr(10)")));
}

void TstCloudTransfer::download_failure_leavesDatabaseAndCounterAsBefore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<CloudOutcome::Status>("status");
    // Rows that fail while receiving give DownloadFailed; rows where the reply arrives but cannot
    // be imported give ImportFailed.
    QTest::newRow("reply past the time limit") << "slow" << CloudOutcome::DownloadFailed;
    QTest::newRow("wrong checksum") << "checksum" << CloudOutcome::ImportFailed;
    QTest::newRow("refused sign-in") << "refused" << CloudOutcome::ImportFailed;
    QTest::newRow("fault") << "fault" << CloudOutcome::DownloadFailed;
    QTest::newRow("import fails part-way") << "partway" << CloudOutcome::ImportFailed;
}

void TstCloudTransfer::download_failure_leavesDatabaseAndCounterAsBefore()
{
    QFETCH(QString, kind);
    QFETCH(CloudOutcome::Status, status);
    FakeHbService hb;
    Run run(hb.wsdlSetting());
    QString document = run.documentThenLocalData();
    const auto before = ExchangeFixture::snapshot(run.context.db());
    run.setLocalCounter(3);

    if (kind == QLatin1String("slow")) {
        hb.delayMs.insert(QStringLiteral("fetchFullDb"), 1500);
        // Only the download limit, 300 ms, is below the 1500 ms delay of fetchFullDb.
        run.transfer.setTimeLimits(CloudTimeLimits{10000, 15000, 300});
    } else if (kind == QLatin1String("checksum")) {
        // Toggles the first character of the last quoted value between '0' and '1', so the
        // document always differs from the one the checksum was made for.
        const qsizetype at = document.lastIndexOf(QLatin1String("\" : \"")) + 5;
        document[at] = document.at(at) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    } else if (kind == QLatin1String("refused")) {
        // A reply with only a Message and Counter 0 and no document: it is an import failure, and
        // the report quotes the message.
        hb.fetchReply = QStringLiteral("{\"Message\":\"Wrong user name or password (failed)\",\"Counter\":\"0\"}");
    } else if (kind == QLatin1String("fault")) {
        hb.faults.insert(QStringLiteral("fetchFullDb"), QStringLiteral("Database schema not found"));
    } else if (kind == QLatin1String("partway")) {
        // Bands, artists and songs come first; the playlist rows then lack a member.
        document.replace(QLatin1String("\"disp_number\""), QLatin1String("\"disp_numbr\""));
    }
    // Rows that did not set their own reply serve the document, changed or not, with counter 42.
    if (hb.fetchReply.isEmpty())
        hb.fetchReply = FakeHbService::replyFor(document, QStringLiteral("Download done"), 42);

    const CloudOutcome outcome = run.go(false);
    QCOMPARE(outcome.status, status);
    QVERIFY(!outcome.ok());
    if (status == CloudOutcome::ImportFailed)
        QVERIFY2(outcome.report.startsWith(QLatin1String("Import was failed!")), qPrintable(outcome.report));
    if (kind == QLatin1String("refused"))
        QVERIFY(outcome.report.contains(QLatin1String("Wrong user name or password (failed)")));
    if (kind == QLatin1String("fault"))
        QVERIFY(outcome.error.contains(QLatin1String("Database schema not found")));
    // In every row the database, the service object's counter and the stored counter are all
    // exactly as before.
    QCOMPARE(ExchangeFixture::snapshot(run.context.db()), before);
    QCOMPARE(run.transfer.service().ServerCounter, 3);
    QCOMPARE(run.storedCounter(), 3);
    if (kind == QLatin1String("slow")) {
        QVERIFY(run.hasLogLineEndingWith(QStringLiteral("  Downloading failed!")));
        // The aborted worker writes nothing once the late reply would have come.
        QTest::qWait(1600);
        QCOMPARE(ExchangeFixture::snapshot(run.context.db()), before);
    }
}

void TstCloudTransfer::noNetwork_asksNothing_butAServiceOnThisMachineNeedsNone()
{
    FakeHbService hb;
    // A name under .invalid never resolves; with isOnline false both directions stop as NoNetwork.
    Run run(QStringLiteral("harbilo.invalid:8080/HarbiloWs/HbWebService?wsdl"));
    run.transfer.isOnline = [] { return false; };
    QVERIFY(!run.transfer.online());
    QCOMPARE(run.go(true).status, CloudOutcome::NoNetwork);
    QCOMPARE(run.go(false).status, CloudOutcome::NoNetwork);
    for (const QString &local : {hb.wsdlSetting(), QStringLiteral("localhost:8080/HarbiloWs/HbWebService?wsdl"),
                                 QStringLiteral("http://[::1]:8080/HarbiloWs/HbWebService?wsdl")}) {
        run.transfer.setWsdl(local);
        QVERIFY2(run.transfer.online(), qPrintable(local));
    }
}

void TstCloudTransfer::password_appearsInNoLogLineAndNoMessage()
{
    FakeHbService hb;
    Run run(hb.wsdlUrl());
    run.setLocalCounter(1);
    // The password comes back in a fault of fetchFullDb, in the post reply's Message and, further
    // down, in a fault of getMaxCounter.
    const QString echo = QStringLiteral("user anna with password %1 refused").arg(Password);
    hb.faults.insert(QStringLiteral("fetchFullDb"), echo);
    hb.postReply = QStringLiteral("{\"Result\":\"\",\"Message\":\"%1\",\"Counter\":\"1\"}").arg(echo);

    const CloudOutcome up = run.go(true);
    QCOMPARE(up.status, CloudOutcome::Uploaded);
    const CloudOutcome down = run.go(false);
    QCOMPARE(down.status, CloudOutcome::DownloadFailed);
    hb.faults.insert(QStringLiteral("getMaxCounter"), echo);
    QCOMPARE(run.go(true).status, CloudOutcome::CounterFailed);

    const QStringList log = run.logLines();
    // Three transfers leave at least five log lines, and one of them carries the echoed "refused"
    // text, so the checks below do look at it.
    QVERIFY(log.size() >= 5);
    QVERIFY(std::any_of(log.cbegin(), log.cend(),
                        [](const QString &l) { return l.contains(QLatin1String("refused")); }));
    for (const QString &line : log)
        QVERIFY2(!line.contains(Password), qPrintable(line));
    for (const CloudOutcome &o : {up, down})
        QVERIFY(!o.report.contains(Password) && !o.error.contains(Password) && !o.message.contains(Password));
    QFile ini(run.home.file(QStringLiteral("quorvel.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The settings file does not hold the password either.
    QVERIFY(!ini.readAll().contains(Password.toUtf8()));
}

void TstCloudTransfer::secretMask_masksEveryFormAndNothingElse_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    // A character outside the BMP: a surrogate pair in JSON, four bytes in UTF-8, a single
    // reference in XML.
    const QString wide = QStringLiteral("k😀y");
    // Every quoted form of the secret, each occurrence and even forms mixed within one text become
    // "*****".
    QTest::newRow("literal, twice") << Tricky << QStringLiteral("a %1 b %1").arg(Tricky) << "a ***** b *****";
    QTest::newRow("JSON, upper-case hex") << QStringLiteral("é") << QStringLiteral("[\\u00E9]") << "[*****]";
    QTest::newRow("JSON surrogate pair") << wide << QStringLiteral("k\\ud83d\\ude00y.") << "*****.";
    QTest::newRow("decimal and hex references") << wide << QStringLiteral("&#107;&#x1F600;&#x79;") << "*****";
    QTest::newRow("percent, UTF-8") << wide << QStringLiteral("x=k%F0%9F%98%80y&") << "x=*****&";
    QTest::newRow("reference inside JSON") << QStringLiteral("a\"b") << QStringLiteral("a\\&quot;b") << "*****";
    QTest::newRow("mixed forms in one") << Tricky << QStringLiteral("Pw\\\"&lt;5&amp;\\u00e9\\\\\\/x+%25") << "*****";
    // Text that differs from the secret in case or in one character, or breaks off early, stays as
    // it is.
    QTest::newRow("a near miss stays") << QStringLiteral("secret") << QStringLiteral("secreT s3cret \\u0073ecre")
                                       << "secreT s3cret \\u0073ecre";
    // Escapes of text other than the secret are not decoded or changed.
    QTest::newRow("escapes of other text stay") << QStringLiteral("pw") << QStringLiteral("\\n &amp; %41 pw")
                                                << "\\n &amp; %41 *****";
    // A null secret masks nothing.
    QTest::newRow("no secret") << QString() << QStringLiteral("a&amp;b") << "a&amp;b";
}

void TstCloudTransfer::secretMask_masksEveryFormAndNothingElse()
{
    QFETCH(QString, secret);
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QCOMPARE(SecretMask::masked(text, secret), masked);
}

void TstCloudTransfer::password_isMaskedInEveryFormAServiceQuotesIt_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("literal") << Tricky;
    QTest::newRow("JSON-escaped") << jsonEscaped(Tricky);
    QTest::newRow("JSON, every character as \\u") << unicodeEscaped(Tricky);
    QTest::newRow("XML-escaped") << xmlEscaped(Tricky);
    QTest::newRow("JSON-escaped inside XML") << xmlEscaped(jsonEscaped(Tricky));
    QTest::newRow("JSON-escaped twice") << jsonEscaped(jsonEscaped(Tricky));
    QTest::newRow("percent-encoded") << QString::fromLatin1(QUrl::toPercentEncoding(Tricky));
}

void TstCloudTransfer::password_isMaskedInEveryFormAServiceQuotesIt()
{
    QFETCH(QString, form);
    FakeHbService hb;
    Run run(hb.wsdlUrl());
    run.setLocalCounter(1);
    const CloudSignIn signIn{QStringLiteral("anna"), Tricky, QStringLiteral("quorvel")};
    // echo carries the password in the form under test; the post reply is built through
    // QJsonDocument, so its Message is JSON-escaped once more.
    const QString echo = QStringLiteral("user anna with password %1 refused").arg(form);
    // The upload's reply carries it in a JSON string: escaped once more there.
    hb.postReply = QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("Result"), QString()}, {QStringLiteral("Message"), echo},
                                  {QStringLiteral("Counter"), QStringLiteral("1")}})
            .toJson(QJsonDocument::Compact));
    hb.faults.insert(QStringLiteral("fetchFullDb"), echo);

    const CloudOutcome up = run.go(true, signIn);
    QCOMPARE(up.status, CloudOutcome::Uploaded);
    const CloudOutcome down = run.go(false, signIn);
    QCOMPARE(down.status, CloudOutcome::DownloadFailed);
    hb.faults.insert(QStringLiteral("getMaxCounter"), echo);
    QCOMPARE(run.go(true, signIn).status, CloudOutcome::CounterFailed);

    // The literal password, the form under test and that form escaped once more must appear
    // nowhere in the log or in the texts shown to the user.
    const QStringList forms{Tricky, form, jsonEscaped(form)};
    QStringList shown = run.logLines();
    for (const CloudOutcome &o : {up, down})
        shown << o.report << o.error << o.message;
    // At least one place shows the masked password, so masking happened and the text was not
    // simply dropped.
    QVERIFY(std::any_of(shown.cbegin(), shown.cend(),
                        [](const QString &l) { return l.contains(QLatin1String("password ***** refused")); }));
    for (const QString &text : shown)
        for (const QString &f : forms)
            QVERIFY2(!text.contains(f), qPrintable(text));
}

void TstCloudTransfer::serviceText_isCutShort_andItsControlsShownEscaped()
{
    FakeHbService hb;
    Run run(hb.wsdlUrl());
    // A fault of megabytes; a message with terminal escapes, as JSON writes them.
    hb.faults.insert(QStringLiteral("fetchFullDb"), QStringLiteral("gone ") + QString(3 * 1024 * 1024, QLatin1Char('x')));
    hb.postReply = QStringLiteral("{\"Result\":\"\",\"Message\":\"\\u001b]0;owned\\u0007done\",\"Counter\":\"2\"}");

    const CloudOutcome down = run.go(false);
    QCOMPARE(down.status, CloudOutcome::DownloadFailed);
    QVERIFY2(down.error.startsWith(QLatin1String("gone xxx")), qPrintable(down.error.left(200)));
    QVERIFY(down.error.size() <= SecretMask::MaxShown + 1);
    const CloudOutcome up = run.go(true);
    QCOMPARE(up.status, CloudOutcome::Uploaded);
    QCOMPARE(up.message, QStringLiteral("\\x1B]0;owned\\x07done"));
    for (const QString &line : run.logLines()) {
        // Log lines stay short and contain no raw ESC or BEL.
        QVERIFY(line.size() < 3 * SecretMask::MaxShown);
        QVERIFY(!line.contains(QChar(0x1b)) && !line.contains(QChar(7)));
    }
}

void TstCloudTransfer::trickledAnswer_endsAtTheWorkersTimeLimit_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<CloudOutcome::Status>("status");
    QTest::newRow("counter check") << "getMaxCounter" << CloudOutcome::CounterFailed;
    QTest::newRow("upload") << "postFullDb" << CloudOutcome::UploadFailed;
    QTest::newRow("download") << "fetchFullDb" << CloudOutcome::DownloadFailed;
}

void TstCloudTransfer::trickledAnswer_endsAtTheWorkersTimeLimit()
{
    QFETCH(QString, operation);
    QFETCH(CloudOutcome::Status, status);
    // A byte every 80 ms renews the receive limit each time: the answer would take half a minute.
    FakeHbService hb;
    hb.fetchReply = QStringLiteral("{\"Message\":\"x\"}");
    // Only the operation under test trickles its answer; the other calls answer at once.
    hb.shape = [&](const HttpResponder::Request &, const QString &op, HttpResponder::Response &response) {
        if (op == operation)
            response.trickleMs = 80;
    };
    Run run(hb.wsdlUrl());
    // The 500 ms receive limit is longer than the 80 ms gaps, so HTTP never gives up; only the
    // worker's 300 ms limit ends the call.
    run.context.settings().writeInt(QStringLiteral("SETTINGS"), QStringLiteral("receiveTimeoutMS"), 500);
    run.transfer.setTimeLimits(CloudTimeLimits{300, 300, 300});
    // The counter check and the upload rows run an upload, the download row a download.
    const CloudOutcome outcome = run.go(operation != QLatin1String("fetchFullDb"));
    QCOMPARE(outcome.status, status);
    QVERIFY2(outcome.error.contains(QLatin1String("time limit")), qPrintable(outcome.error));
    // No counter was written at all, not even on the rows that run only the counter check.
    QCOMPARE(run.storedCounter(), -99);
}

void TstCloudTransfer::replyWithoutText_saysWhatWasMissing_data()
{
    QTest::addColumn<bool>("upload");
    QTest::addColumn<CloudOutcome::Status>("status");
    QTest::newRow("upload") << true << CloudOutcome::UploadFailed;
    QTest::newRow("download") << false << CloudOutcome::DownloadFailed;
}

void TstCloudTransfer::replyWithoutText_saysWhatWasMissing()
{
    QFETCH(bool, upload);
    QFETCH(CloudOutcome::Status, status);
    FakeHbService hb;
    // Empty post and fetch replies: the error names what was missing and also ends a log line.
    hb.postReply.clear();
    hb.fetchReply.clear();
    Run run(hb.wsdlUrl());
    const CloudOutcome outcome = run.go(upload);
    QCOMPARE(outcome.status, status);
    QVERIFY2(outcome.error.contains(QLatin1String("carries no text")), qPrintable(outcome.error));
    QVERIFY(run.hasLogLineEndingWith(outcome.error));
}

void TstCloudTransfer::deeplyNestedReplyOrDescription_failsTheTransfer_data()
{
    QTest::addColumn<bool>("description");
    QTest::addColumn<CloudOutcome::Status>("status");
    QTest::newRow("download reply") << false << CloudOutcome::DownloadFailed;
    QTest::newRow("description, before an upload") << true << CloudOutcome::CounterFailed;
}

void TstCloudTransfer::deeplyNestedReplyOrDescription_failsTheTransfer()
{
    QFETCH(bool, description);
    QFETCH(CloudOutcome::Status, status);
    // A few hundred KB of elements, one inside the other.
    FakeHbService hb;
    // Every SOAP call answers with an envelope 50000 elements deep.
    hb.shape = [](const HttpResponder::Request &, const QString &, HttpResponder::Response &response) {
        response.body = deepXml("S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"", 50000);
    };
    // A second responder serves a description 50000 elements deep; only the description row points
    // the transfer at it.
    HttpResponder deepDescription([](const HttpResponder::Request &) {
        HttpResponder::Response r;
        r.body = deepXml("definitions", 50000);
        return r;
    });
    Run run(description ? deepDescription.url(QStringLiteral("/x?wsdl")) : hb.wsdlUrl());
    // The description row uploads and fails at the counter check, the first call that needs the
    // description; the other row downloads and fails on the reply.
    const CloudOutcome outcome = run.go(description);
    QCOMPARE(outcome.status, status);
    // The error names the depth limit MaxXmlDepth.
    QVERIFY2(outcome.error.contains(QStringLiteral("nests deeper than %1").arg(MaxXmlDepth)), qPrintable(outcome.error));
}

QTEST_GUILESS_MAIN(TstCloudTransfer)
#include "tst_cloudtransfer.moc"
