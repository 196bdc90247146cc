// SPDX-License-Identifier: MIT
// The server link: its envelope, and transfers both ways against a server on 127.0.0.1.
#include "ExchangeFixture.h"
#include "ServerPeer.h"
#include "testsupport/TestHome.h"

#include "base/texts/Texts.h"
#include "exchange/FullDbDocument.h"
#include "exchange/JsonReader.h"
#include "exchange/ServerLink.h"
#include "exchange/Tjsonutils.h"
#include "store/TDBMaint.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {

// The key rawLine signs with unless it is given another one. The links and readers built with
// default settings accept lines signed with it, as the tests below show.
const QString Key = QStringLiteral("QT27MV");
// Used as the link's time-out in most failure rows, so the silent-server rows end after a second.
constexpr int ShortTimeout = 1000;

QString sha1(const QString &text)
{
    // Upper-case hex SHA-1 of the UTF-8 text, 40 characters long. The validity test below shows
    // that a lower-case checksum is refused.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
}

// A server line with the params written as given (raw JSON text, or none).
QByteArray rawLine(const QByteArray &params, const QString &key = Key, const QByteArray &cmd = "CMPCGET")
{
    // The checksum text is the key, then version 1.4 and message id 1123456 as they stand in this
    // line, then the same fixed tail that the buildMessage tests use.
    const QString checksum = sha1(key + QStringLiteral("1.41123456re.1"));
    QByteArray line = "#{\"desthost\":\"127.0.0.1\",\"cmd\":\"" + cmd
                      + "\",\"messageid\":\"1123456\",\"method\":\"response\",\"version\":\"1.4\",\"checksum\":\""
                      + checksum.toLatin1() + '"';
    // Only a null array leaves params out. A non-null empty array would write "params": with no
    // value after it, so callers pass QByteArray() to mean none.
    if (!params.isNull())
        line += ",\"params\":" + params;
    return line + "}#";
}

// Arrays nested `depth` deep.
QByteArray nested(int depth)
{
    // depth opening brackets, then as many closing ones, e.g. nested(2) is "[[]]".
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// Runs a transfer to its end (or the deadline).
std::optional<ServerResult> run(ServerLink &link, const std::function<void()> &start, int ms = 20000)
{
    std::optional<ServerResult> out;
    // The result is caught through a connection to a local variable, and the connection is removed
    // before returning so the lambda cannot write to the variable after it is gone. If the
    // deadline passes, the result is empty.
    const auto c = QObject::connect(&link, &ServerLink::finished, [&](const ServerResult &r) { out = r; });
    start();
    (void)QTest::qWaitFor([&] { return out.has_value(); }, ms);
    QObject::disconnect(c);
    return out;
}

// A document of exactly `length` characters that still looks like one.
QString documentOf(qsizetype length)
{
    // The start holds an escaped quote, a slash and a non-ASCII letter. Padding grows in steps of
    // 48 characters until it reaches the length. It is then cut to length-1 and '}' is added, so
    // documentOf(15320) has exactly 15320 characters and ends in '}'.
    QString doc = QStringLiteral("{\"bands\": [ {\n\"id\": \"1\",\n\"name\": \"Béla \\\"B\\\" / x\"\n}]");
    while (doc.size() < length)
        doc += QStringLiteral(",\"t\": \"").append(QString(40, QLatin1Char('x'))).append(QLatin1Char('"'));
    doc.truncate(length - 1);
    return doc + QLatin1Char('}');
}

// A database whose document takes several parts.
void populateLarge(TDBMaint &db)
{
    ExchangeFixture::populate(db);
    TDBTransaction tx(db);
    // 110 extra songs (ids 10 to 119) with quotes, non-ASCII letters, CR LF, slash, backslash, tab
    // and a 60-letter run. This makes the document need escapes and span several 7000-character
    // parts.
    for (int id = 10; id < 120; ++id)
        db.ExecSql(QStringLiteral("insert into songs values(?,?,1,'',?,'00:03:00')"),
                   {id, QStringLiteral("Dal %1 \"ő\"").arg(id),
                    QStringLiteral("sor egy\r\nsor kettő / \\ \t%1").arg(QString(60, QLatin1Char('l')))});
    tx.commit();
}

QStringList requestedCounters(const ServerPeer &peer)
{
    QStringList counters;
    // Gives the pcounter of each CMPCGET the link sent, in arrival order, e.g.
    // {"0","1","1","2","3"} when part 1 had to be asked for again.
    for (const ServerPeer::Message &m : peer.received) {
        if (m.cmd() == QLatin1String("CMPCGET"))
            counters << m.param(QStringLiteral("pcounter"));
    }
    return counters;
}

} // namespace

class TstServerLink : public QObject
{
    Q_OBJECT
private slots:

    // --- the envelope ---------------------------------------------------------
    void buildMessage_writesMembersInOrderWithTheirEscapes();
    void buildMessage_leavesOutWhatIsNotGiven();
    void buildMessage_serverParamsInOneElement_areValidToTheProgram();
    void makeMessageId_takesTheHostTailAndTheTime_data();
    void makeMessageId_takesTheHostTailAndTheTime();
    void parseMessage_validity_data();
    void parseMessage_validity();
    void parseMessage_readsBackWhatBuildMessageWrote();
    void parseMessage_deepNesting_isRefusedWithTheDocumentReadersMessage_data();
    void parseMessage_deepNesting_isRefusedWithTheDocumentReadersMessage();

    // --- export ----------------------------------------------------------------
    void export_goesOutInPartsOf7000Characters_data();
    void export_goesOutInPartsOf7000Characters();
    void export_answersPastTheEndAndForeignChecksumRequests();
    void export_incompleteDocument_sendsNothing();

    // --- import ----------------------------------------------------------------
    void import_replacesTheDatabaseWithTheServersDocument_data();
    void import_replacesTheDatabaseWithTheServersDocument();

    // --- failures ----------------------------------------------------------------
    void failure_endsTheTransferAndChangesNothing_data();
    void failure_endsTheTransferAndChangesNothing();
    void cancel_dropsTheConnectionAndChangesNothing();
};

void TstServerLink::buildMessage_writesMembersInOrderWithTheirEscapes()
{
    Tjsonutils u;
    u.addParam(QStringLiteral("pcounter"), QStringLiteral("0"));
    u.addParam(QStringLiteral("pmessagesize"), QStringLiteral("15320"));
    u.addParam(QStringLiteral("pdatapartsize"), QStringLiteral("7000"));
    const QString dbase = QStringLiteral("a\"b/c\\d\be\tf\ng\fh\ri") + QChar(1) + QStringLiteral("ő😀");
    const QString line = u.buildMessage(QStringLiteral("127.0.0.1"), QStringLiteral("CMPCPOST"),
                                        QStringLiteral("1.4"), dbase, QStringLiteral("request"),
                                        QStringLiteral("753456789"), QStringLiteral("ak/1"));
    const QString checksum = sha1(QStringLiteral("QT27MV1.4753456789re.1"));
    QCOMPARE(line, QStringLiteral("#{\"desthost\":\"127.0.0.1\",\"cmd\":\"CMPCPOST\",\"ack\":\"ak\\/1\","
                                  "\"messageid\":\"753456789\",\"method\":\"request\",\"version\":\"1.4\","
                                  "\"checksum\":\"%1\",\"dbase\":\"a\\\"b\\/c\\\\d\\be\\tf\\ng\\fh\\ri\\u0001ő😀\","
                                  "\"params\":[{\"pcounter\":\"0\"},{\"pmessagesize\":\"15320\"},"
                                  "{\"pdatapartsize\":\"7000\"}]}#")
                       .arg(checksum));
}

void TstServerLink::buildMessage_leavesOutWhatIsNotGiven()
{
    Tjsonutils u;
    u.addParam(QStringLiteral("pcounter"), QStringLiteral("3"));
    const QString checksum = sha1(QStringLiteral("QT27MV1.41234re.1"));
    // No ack, no dbase, params not asked for.
    QCOMPARE(u.buildMessage(QStringLiteral("127.0.0.1"), QStringLiteral("RSYNC"), QStringLiteral("1.4"), QString(),
                            QStringLiteral("request"), QStringLiteral("1234"), QString(), false),
             QStringLiteral("#{\"desthost\":\"127.0.0.1\",\"cmd\":\"RSYNC\",\"messageid\":\"1234\","
                            "\"method\":\"request\",\"version\":\"1.4\",\"checksum\":\"%1\"}#")
                 .arg(checksum));
    // No message id given: one is made, and the checksum follows it.
    Tjsonutils reader;
    QVERIFY(reader.parseMessage(u.buildMessage(QStringLiteral("127.0.0.1"), QStringLiteral("CMPCGET"),
                                               QStringLiteral("1.4"), QString(), QStringLiteral("request"))
                                    .toUtf8()));
    QCOMPARE(reader.messageid.size(), 2 + 7);
    QVERIFY(reader.messageid.startsWith(QLatin1String(".1")));
    QCOMPARE(reader.getParam(QStringLiteral("pcounter")), QStringLiteral("3"));
}

void TstServerLink::buildMessage_serverParamsInOneElement_areValidToTheProgram()
{
    Tjsonutils server;
    // The server writes all params in one array element, which parseMessage accepts as fully
    // valid.
    server.setParamsInOneElement(true);
    server.addParam(QStringLiteral("pcounter"), QStringLiteral("1"));
    server.addParam(QStringLiteral("pmessagesize"), QStringLiteral("9"));
    server.addParam(QStringLiteral("pdatapartsize"), QStringLiteral("0"));
    const QString line = server.buildMessage(QStringLiteral("127.0.0.1"), QStringLiteral("CMPCGET"),
                                             QStringLiteral("1.4"), QString(), QStringLiteral("response"),
                                             QStringLiteral("1234"));
    QVERIFY2(line.endsWith(QLatin1String(
                 ",\"params\":[{\"pcounter\":\"1\",\"pmessagesize\":\"9\",\"pdatapartsize\":\"0\"}]}#")),
             qPrintable(line));
    Tjsonutils reader;
    QVERIFY(reader.parseMessage(line.toUtf8()));
    QVERIFY(reader.checksumOk);
    QCOMPARE(reader.getParam(QStringLiteral("pmessagesize")), QStringLiteral("9"));
    qint64 counter = -1;
    QVERIFY(reader.countParam(QStringLiteral("pcounter"), counter));
    QCOMPARE(counter, 1);

    // The program's own layout is not valid to the letter, yet its checksum
    // holds and every parameter is read: what the server goes by.
    Tjsonutils program;
    program.addParam(QStringLiteral("pcounter"), QStringLiteral("2"));
    program.addParam(QStringLiteral("pmessagesize"), QStringLiteral("15320"));
    QVERIFY(!reader.parseMessage(program.buildMessage(QStringLiteral("127.0.0.1"), QStringLiteral("CMPCPOST"),
                                                     QStringLiteral("1.4"), QStringLiteral("x"),
                                                     QStringLiteral("request"))
                                     .toUtf8()));
    QVERIFY(reader.checksumOk);
    QCOMPARE(reader.getParam(QStringLiteral("pmessagesize")), QStringLiteral("15320"));
    // countParam fails for a param that is absent and leaves the counter as it was, still 1 from
    // the earlier read.
    QVERIFY(!reader.countParam(QStringLiteral("pdatapartsize"), counter));
    QCOMPARE(counter, 1);
}

void TstServerLink::makeMessageId_takesTheHostTailAndTheTime_data()
{
    QTest::addColumn<QString>("desthost");
    QTest::addColumn<QString>("id");
    // As many characters of the end as the part before the first dot has, less one.
    QTest::newRow("127.0.0.1") << QStringLiteral("127.0.0.1") << QStringLiteral(".13456789");
    // "lo" has 2 characters, so 1 character of the end, "l", comes first. "127" gives 2, ".1".
    // With no dot nothing is taken. 12:34:56.789 gives the digits 3456789, which follow.
    QTest::newRow("a short first part") << QStringLiteral("lo.cal") << QStringLiteral("l3456789");
    QTest::newRow("no dot") << QStringLiteral("localhost") << QStringLiteral("3456789");
}

void TstServerLink::makeMessageId_takesTheHostTailAndTheTime()
{
    QFETCH(QString, desthost);
    QFETCH(QString, id);
    QCOMPARE(Tjsonutils::makeMessageId(desthost, QTime(12, 34, 56, 789)), id);
}

void TstServerLink::parseMessage_validity_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("pmessagesize");
    QTest::addColumn<bool>("checksumOk");
    // A line is valid only if params is an array whose single element holds every key. getParam
    // still reads a key from split elements, as the second row shows, but a key found only as a
    // value is never read.
    QTest::newRow("one element with every key")
        << rawLine("[{\"pcounter\":\"1\",\"pmessagesize\":\"9\",\"pdatapartsize\":\"0\"}]") << true << "9" << true;
    QTest::newRow("elements lacking each other's key")
        << rawLine("[{\"pcounter\":\"1\"},{\"pmessagesize\":\"9\"}]") << false << "9" << true;
    QTest::newRow("a key that occurs only as a value")
        << rawLine("[{\"pcounter\":\"1\",\"x\":\"pmessagesize\"}]") << false << "" << true;
    QTest::newRow("no params") << rawLine(QByteArray()) << true << "" << true;
    QTest::newRow("params not an array") << rawLine("{\"pcounter\":\"1\"}") << false << "" << true;
    QTest::newRow("checksum made with another key")
        << rawLine("[{\"pmessagesize\":\"9\"}]", QStringLiteral("QT27MW")) << false << "9" << false;
    QByteArray lower = rawLine(QByteArray());
    // The checksum's 40 characters begin 12 characters after the start of "checksum":" and are
    // lower-cased in place, so only the case of the letters differs from a correct line.
    const qsizetype at = lower.indexOf("\"checksum\":\"") + 12;
    lower.replace(at, 40, lower.mid(at, 40).toLower());
    QTest::newRow("checksum in lower case") << lower << false << "" << false;
    QTest::newRow("not JSON") << QByteArray("#{\"cmd\":\"CMPCGET\"#") << false << "" << false;
    QTest::newRow("nothing") << QByteArray("#") << false << "" << false;
}

void TstServerLink::parseMessage_validity()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(QString, pmessagesize);
    QFETCH(bool, checksumOk);
    Tjsonutils u;
    QCOMPARE(u.parseMessage(line), valid);
    QCOMPARE(u.getParam(QStringLiteral("pmessagesize")), pmessagesize);
    QCOMPARE(u.checksumOk, checksumOk);
}

void TstServerLink::parseMessage_readsBackWhatBuildMessageWrote()
{
    Tjsonutils writer;
    writer.addParam(QStringLiteral("pcounter"), QStringLiteral("2"));
    // Quotes, CR LF, slash, tab, U+001F, a non-ASCII letter and an emoji must all come back
    // unchanged from the line.
    const QString dbase = QStringLiteral("\"x\": \"a\\\"b\"\r\n/\t") + QChar(31) + QStringLiteral("ű😀");
    const QString line = writer.buildMessage(QStringLiteral("127.0.0.1"), QStringLiteral("CMPCPOST"),
                                             QStringLiteral("1.4"), dbase, QStringLiteral("request"), QString(),
                                             QStringLiteral("ok"));
    Tjsonutils reader;
    QVERIFY(reader.parseMessage(line.toUtf8()));
    QCOMPARE(reader.desthost, QStringLiteral("127.0.0.1"));
    QCOMPARE(reader.cmd, QStringLiteral("CMPCPOST"));
    QCOMPARE(reader.ack, QStringLiteral("ok"));
    QCOMPARE(reader.method, QStringLiteral("request"));
    QCOMPARE(reader.dbase, dbase);
    QCOMPARE(reader.getParam(QStringLiteral("pcounter")), QStringLiteral("2"));
    // A reader with another key refuses it.
    QVERIFY(!Tjsonutils(QStringLiteral("1.4"), QStringLiteral("OTHER1")).parseMessage(line.toUtf8()));
}

void TstServerLink::parseMessage_deepNesting_isRefusedWithTheDocumentReadersMessage_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("tooDeep");
    // One line of under 64 KB, as the receive buffer lets through.
    QTest::newRow("params 30000 deep") << rawLine(nested(30000)) << true;
    QByteArray member = rawLine(QByteArray());
    // Inserting before the last two characters "}#" puts the deep member at the end of the
    // envelope object.
    member.insert(member.size() - 2, ",\"x\":" + nested(30000));
    QTest::newRow("another member 30000 deep") << member << true;
    // MaxDepth-2 arrays inside the envelope's own object stay within JsonReader::MaxDepth.
    QTest::newRow("params within the bound") << rawLine(nested(JsonReader::MaxDepth - 2)) << false;
}

void TstServerLink::parseMessage_deepNesting_isRefusedWithTheDocumentReadersMessage()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, tooDeep);
    QVERIFY(line.size() < ServerLink::ReceiveLimit);
    Tjsonutils u;
    QCOMPARE(u.parseMessage(line), !tooDeep);
    QCOMPARE(u.error, tooDeep ? JsonReader::tooDeepMessage() : QString());
    // Nothing of a refused line is taken.
    QCOMPARE(u.cmd, tooDeep ? QString() : QStringLiteral("CMPCGET"));
}

void TstServerLink::export_goesOutInPartsOf7000Characters_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QList<int>>("sizes");
    // 15320 characters split into 7000, 7000 and 1320. The second row has 6999 characters, then an
    // emoji that counts as one character, then "b": 7001 in all, so the emoji ends the first part
    // and "b" is the second.
    QTest::newRow("15320 characters") << documentOf(15320) << QList<int>{7000, 7000, 1320};
    // A character outside the 16-bit range counts once and is never cut in two.
    QTest::newRow("a wide character at a part's end")
        << documentOf(6999) + QStringLiteral("😀b") << QList<int>{7000, 1};
}

void TstServerLink::export_goesOutInPartsOf7000Characters()
{
    QFETCH(QString, document);
    QFETCH(QList<int>, sizes);
    ServerPeer peer;
    peer.acceptDocument();
    QElapsedTimer sinceEnd;
    QList<qint64> answerTimes;
    QElapsedTimer sinceRequest;
    auto behaviour = peer.onMessage;
    // The peer's own document-collecting behaviour is wrapped. answerTimes holds, for each
    // message, the milliseconds since the peer's previous reply (-1 for the first). sinceEnd
    // starts once the peer holds the full document.
    peer.onMessage = [&](ServerPeer &p, const ServerPeer::Message &m) {
        answerTimes << (sinceRequest.isValid() ? sinceRequest.elapsed() : -1);
        behaviour(p, m);
        sinceRequest.start();
        if (p.document.size() == document.size())
            sinceEnd.start();
    };
    ServerLink link;
    QList<QPair<int, int>> progress;
    connect(&link, &ServerLink::progress, this, [&](int done, int total) { progress.append({done, total}); });
    const auto result = run(link, [&] { link.startExport(document, peer.host(), peer.port()); });
    QVERIFY(result);
    QCOMPARE(result->status, ServerResult::Exported);
    QCOMPARE(result->key, QStringLiteral("expSuccess"));
    QVERIFY(result->upload);
    // The success comes half a second after CMPCPOSTEND.
    QVERIFY2(sinceEnd.elapsed() >= 495, qPrintable(QString::number(sinceEnd.elapsed())));

    QCOMPARE(peer.document, document);
    QCOMPARE(peer.received.size(), sizes.size());
    for (int n = 0; n < sizes.size(); ++n) {
        const ServerPeer::Message &m = peer.received[n];
        QVERIFY(m.framed);
        QVERIFY(m.checksumOk);
        QCOMPARE(m.cmd(), QStringLiteral("CMPCPOST"));
        QCOMPARE(m.json.value(QLatin1String("method")).toString(), QStringLiteral("request"));
        QCOMPARE(m.json.value(QLatin1String("version")).toString(), QStringLiteral("1.4"));
        QCOMPARE(m.param(QStringLiteral("pcounter")), QString::number(n));
        // pmessagesize is the whole document's length in characters, and it is the same in every
        // part.
        QCOMPARE(m.param(QStringLiteral("pmessagesize")), QString::number(ServerPeer::length(document)));
        QCOMPARE(m.param(QStringLiteral("pdatapartsize")), QString::number(sizes[n]));
        QCOMPARE(ServerPeer::length(m.dbase()), qsizetype(sizes[n]));
        // Each message waits 100 ms after the request it answers.
        if (n > 0)
            QVERIFY2(answerTimes[n] >= 100, qPrintable(QString::number(answerTimes[n])));
    }
    // Progress starts at (0, parts) and ends at (parts, parts), e.g. (0, 3) and (3, 3) for 15320
    // characters.
    QCOMPARE(progress.first(), qMakePair(0, int(sizes.size())));
    QCOMPARE(progress.last(), qMakePair(int(sizes.size()), int(sizes.size())));
}

void TstServerLink::export_answersPastTheEndAndForeignChecksumRequests()
{
    const QString document = documentOf(15320);
    ServerPeer peer;
    // The peer first asks for counter 9 under a foreign key. The export still answers that
    // request. The peer then asks for part 2, and then ends the transfer.
    peer.onMessage = [](ServerPeer &p, const ServerPeer::Message &m) {
        const QString n = m.param(QStringLiteral("pcounter"));
        if (n == QLatin1String("0")) // past the end, and signed with a key the link does not use
            p.send(ServerPeer::line(QStringLiteral("CMPCPOST"), {{QStringLiteral("pcounter"), QStringLiteral("9")}},
                                    QString(), QString(), QStringLiteral("WRONG1")));
        else if (n == QLatin1String("9"))
            p.send(ServerPeer::line(QStringLiteral("CMPCPOST"), {{QStringLiteral("pcounter"), QStringLiteral("2")}}));
        else
            p.send(ServerPeer::line(QStringLiteral("CMPCPOSTEND"), {}));
    };
    ServerLink link;
    const auto result = run(link, [&] { link.startExport(document, peer.host(), peer.port()); });
    QVERIFY(result);
    QCOMPARE(result->status, ServerResult::Exported);
    QCOMPARE(peer.received.size(), 3);
    const ServerPeer::Message &past = peer.received[1];
    QCOMPARE(past.param(QStringLiteral("pcounter")), QStringLiteral("9"));
    // Part 9 lies past the end of three parts, so the link answers with pdatapartsize 0 and leaves
    // the dbase member out altogether, while still giving the full size.
    QCOMPARE(past.param(QStringLiteral("pdatapartsize")), QStringLiteral("0"));
    QCOMPARE(past.param(QStringLiteral("pmessagesize")), QStringLiteral("15320"));
    QVERIFY(!past.hasDbase());
    QVERIFY(!past.raw.contains("dbase"));
    // Part 2 is the last 1320 characters, from offset 14000, which is two parts of 7000.
    QCOMPARE(peer.received[2].dbase(), document.mid(14000));
}

void TstServerLink::export_incompleteDocument_sendsNothing()
{
    TestHome home;
    auto db = home.openDb();
    ExchangeFixture::populate(*db);
    // Without songcfg the document cannot be built. The failure names the table, and the 200 ms
    // wait shows that no connection was opened afterwards.
    QVERIFY(db->ExecSql(QStringLiteral("drop table songcfg")).ok());
    ServerPeer peer;
    peer.acceptDocument();
    ServerLink link;
    const auto result = run(link, [&] { link.startServerExport(*db, peer.host(), peer.port()); });
    QVERIFY(result);
    QCOMPARE(result->status, ServerResult::ExportFailed);
    QCOMPARE(result->key, QStringLiteral("expFailed"));
    QVERIFY(result->detail.contains(QStringLiteral("songcfg")));
    QTest::qWait(200);
    QCOMPARE(peer.connectionsSeen(), 0);
    QVERIFY(!link.isActive());
}

namespace {
enum Transport { WholeLines, SplitLines, JoinedLines, NulCharacters, ShortPartFirst };
}

void TstServerLink::import_replacesTheDatabaseWithTheServersDocument_data()
{
    QTest::addColumn<int>("transport");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("whole lines") << int(WholeLines) << QStringList{"0", "1", "2", "3"};
    QTest::newRow("lines split across reads") << int(SplitLines) << QStringList{"0", "1", "2", "3"};
    QTest::newRow("lines arriving together") << int(JoinedLines) << QStringList{"0", "1", "2", "3"};
    QTest::newRow("NUL characters") << int(NulCharacters) << QStringList{"0", "1", "2", "3"};
    // The first reply to part 1 comes one character short, so the link asks for part 1 again
    // before going on.
    QTest::newRow("a short part asked for again") << int(ShortPartFirst) << QStringList{"0", "1", "1", "2", "3"};
}

void TstServerLink::import_replacesTheDatabaseWithTheServersDocument()
{
    QFETCH(int, transport);
    QFETCH(QStringList, requests);
    TestHome home;
    auto db = home.openDb();
    populateLarge(*db);
    const QString document = buildFullDbDocument(*db).text;
    // A length over 21000 and at most 28000 means exactly four parts of 7000, counters 0 to 3,
    // which the request lists rely on.
    QVERIFY2(ServerPeer::length(document) > 21000 && ServerPeer::length(document) <= 28000,
             qPrintable(QString::number(ServerPeer::length(document))));
    const auto original = ExchangeFixture::snapshot(*db);
    // The database is changed after the snapshot, so only a full import of the document can make
    // the snapshot equal again.
    QVERIFY(db->ExecSql(QStringLiteral("delete from songs where id>5")).ok());
    QVERIFY(db->ExecSql(QStringLiteral("update bands set name='Changed' where id=1")).ok());

    ServerPeer peer;
    bool shortSent = false;
    peer.serveDocument(document, [&](qint64 n, const QByteArray &line) -> QByteArray {
        switch (transport) {
        case SplitLines: {
            // Three pieces, the CR LF split from its line as well.
            const QByteArray whole = line + "\r\n";
            // The line goes out in three writes 30 ms apart. The last write is only the LF, so the
            // CR and LF arrive separately.
            peer.sendRaw(whole.left(100));
            QTimer::singleShot(30, &peer, [&peer, whole] { peer.sendRaw(whole.mid(100, whole.size() - 101)); });
            QTimer::singleShot(60, &peer, [&peer, whole] { peer.sendRaw(whole.right(1)); });
            return {};
        }
        case JoinedLines:
            // A message the import ignores, and the part, in one write.
            peer.sendRaw(ServerPeer::line(QStringLiteral("CMPCPOSTEND"), {}) + "\r\n" + line + "\r\n");
            return {};
        case NulCharacters: {
            QByteArray bytes = line;
            // One NUL goes 20 bytes after the start of "dbase":", which is inside the part's text,
            // and another goes into the envelope. The line ends in CR NUL LF. The received
            // document must still equal the original.
            bytes.insert(bytes.indexOf("\"dbase\":\"") + 20, '\0');
            bytes.insert(5, '\0');
            peer.sendRaw(bytes + QByteArray("\r\0\n", 3));
            return {};
        }
        case ShortPartFirst:
            if (n == 1 && !shortSent) {
                shortSent = true;
                // The first answer for part 1 is one character short of the declared 7000, and the
                // link asks for part 1 again.
                const QString piece = ServerPeer::part(document, 1);
                return ServerPeer::line(QStringLiteral("CMPCGET"),
                                        {{QStringLiteral("pcounter"), QStringLiteral("1")},
                                         {QStringLiteral("pmessagesize"),
                                          QString::number(ServerPeer::length(document))},
                                         {QStringLiteral("pdatapartsize"), QStringLiteral("7000")}},
                                        piece.chopped(1));
            }
            return line;
        default:
            return line;
        }
    });
    ServerLink link;
    // The longer time-out leaves room for the delayed writes of the split-lines row.
    link.setTimeoutInterval(3000);
    bool importing = false;
    connect(&link, &ServerLink::importing, this, [&] { importing = true; });
    const auto result = run(link, [&] { link.startServerImport(home.dbFile(), home.importOptions(), peer.host(), peer.port()); });
    QVERIFY(result);
    QCOMPARE(result->status, ServerResult::Imported);
    QCOMPARE(result->key, QStringLiteral("impSuccess"));
    QVERIFY(importing);
    QCOMPARE(link.receivedDocument(), document);
    QCOMPARE(ExchangeFixture::snapshot(*db), original);

    QCOMPARE(requestedCounters(peer), requests);
    QTRY_COMPARE(peer.received.last().cmd(), QStringLiteral("RSYNC"));
    for (const ServerPeer::Message &m : peer.received) {
        QVERIFY(m.checksumOk);
        QCOMPARE(m.json.value(QLatin1String("method")).toString(), QStringLiteral("request"));
    }
    // RSYNC closes the transfer with the ack of the last part and no params.
    const ServerPeer::Message &rsync = peer.received.last();
    QCOMPARE(rsync.json.value(QLatin1String("ack")).toString(), QStringLiteral("ack-3"));
    QVERIFY(!rsync.hasParams());
    // The connection stays open after a finished transfer.
    QVERIFY(!peer.connectionClosedByProgram());
}

namespace {
enum Misbehaviour {
    Refuse,
    Silence,
    DropAfterFirst,
    IgnoredThenSilence,
    ForeignChecksum,
    NotJson,
    SplitParams,
    EndlessShortParts,
    HugeDeclaredSize,
    OverlongLine,
    BrokenDocument,
    EmptyDocument,
    DeepParams,
    AlwaysPartZero,
    EverNewParts,
    PartZeroAgain,
    EverNewShortParts,
    SizeChanges,
};
}

void TstServerLink::failure_endsTheTransferAndChangesNothing_data()
{
    QTest::addColumn<bool>("upload");
    QTest::addColumn<int>("misbehaviour");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("key");
    QTest::newRow("export: connection refused") << true << int(Refuse) << int(ServerResult::ConnectFailed) << "connectFailed";
    // A server that accepts the connection but never answers ends as a failed connection, the same
    // as a refused one.
    QTest::newRow("export: silent server") << true << int(Silence) << int(ServerResult::ConnectFailed) << "connectFailed";
    QTest::newRow("export: disconnect") << true << int(DropAfterFirst) << int(ServerResult::Disconnected) << "expFailed";
    QTest::newRow("import: connection refused") << false << int(Refuse) << int(ServerResult::ConnectFailed) << "connectFailed";
    QTest::newRow("import: silent server") << false << int(Silence) << int(ServerResult::ConnectFailed) << "connectFailed";
    QTest::newRow("import: disconnect") << false << int(DropAfterFirst) << int(ServerResult::Disconnected) << "impFailed";
    QTest::newRow("import: an ignored message, then silence")
        << false << int(IgnoredThenSilence) << int(ServerResult::ConnectFailed) << "connectFailed";
    QTest::newRow("import: checksum with another key")
        << false << int(ForeignChecksum) << int(ServerResult::InvalidMessage) << "msgFailed";
    QTest::newRow("import: not JSON") << false << int(NotJson) << int(ServerResult::InvalidMessage) << "msgFailed";
    QTest::newRow("import: params split over elements")
        << false << int(SplitParams) << int(ServerResult::InvalidMessage) << "msgFailed";
    QTest::newRow("import: a part that never arrives whole")
        << false << int(EndlessShortParts) << int(ServerResult::InvalidMessage) << "msgFailed";
    // 536870913 is one more than 512 MiB (536870912), so the declared size alone is enough to
    // refuse the message.
    QTest::newRow("import: more than 512 MiB declared")
        << false << int(HugeDeclaredSize) << int(ServerResult::InvalidMessage) << "msgFailed";
    QTest::newRow("import: a line longer than the buffer")
        << false << int(OverlongLine) << int(ServerResult::InvalidMessage) << "msgFailed";
    QTest::newRow("import: a document that does not import")
        << false << int(BrokenDocument) << int(ServerResult::ImportFailed) << "impFailed";
    QTest::newRow("import: an empty document")
        << false << int(EmptyDocument) << int(ServerResult::ImportFailed) << "impFailed";
    QTest::newRow("import: params nested 30000 deep")
        << false << int(DeepParams) << int(ServerResult::InvalidMessage) << "msgFailed";
    // A deep line is not read at all; the export then waits in vain.
    QTest::newRow("export: params nested 30000 deep")
        << true << int(DeepParams) << int(ServerResult::ConnectFailed) << "connectFailed";
    QTest::newRow("export: the server asks for part 0 forever")
        << true << int(AlwaysPartZero) << int(ServerResult::InvalidMessage) << "expFailed";
    QTest::newRow("export: the server asks for ever-new parts")
        << true << int(EverNewParts) << int(ServerResult::InvalidMessage) << "expFailed";
    QTest::newRow("import: part 0 whole, again and again")
        << false << int(PartZeroAgain) << int(ServerResult::InvalidMessage) << "msgFailed";
    QTest::newRow("import: short parts under ever-new numbers")
        << false << int(EverNewShortParts) << int(ServerResult::InvalidMessage) << "msgFailed";
    QTest::newRow("import: the declared size changes")
        << false << int(SizeChanges) << int(ServerResult::InvalidMessage) << "msgFailed";
}

void TstServerLink::failure_endsTheTransferAndChangesNothing()
{
    QFETCH(bool, upload);
    QFETCH(int, misbehaviour);
    QFETCH(int, status);
    QFETCH(QString, key);
    TestHome home;
    auto db = home.openDb();
    populateLarge(*db);
    const QString document = buildFullDbDocument(*db).text;
    QVERIFY(db->ExecSql(QStringLiteral("delete from songs where id>5")).ok());
    const auto before = ExchangeFixture::snapshot(*db);

    ServerPeer peer;
    // The whole document's length, declared as the message size in the replies below.
    const QString size = QString::number(ServerPeer::length(document));
    const ServerPeer::Params part0 = {{QStringLiteral("pcounter"), QStringLiteral("0")},
                                      {QStringLiteral("pmessagesize"), size},
                                      {QStringLiteral("pdatapartsize"), QStringLiteral("7000")}};
    const QString piece0 = ServerPeer::part(document, 0);
    // Counts the messages the link sent, so the re-request limits can be checked and the counters
    // made to change on each reply.
    int asked = 0;
    peer.onMessage = [&](ServerPeer &p, const ServerPeer::Message &) {
        ++asked;
        switch (misbehaviour) {
        case DropAfterFirst:
            p.dropConnection();
            break;
        case IgnoredThenSilence:
            p.send(ServerPeer::line(QStringLiteral("CMPCPOSTEND"), {}));
            break;
        case ForeignChecksum:
            // A correct part 0 signed with another key, which the link must refuse as an invalid
            // message.
            p.send(ServerPeer::line(QStringLiteral("CMPCGET"), part0, piece0, QString(), QStringLiteral("QT27MX")));
            break;
        case NotJson:
            p.send("#{\"cmd\":\"CMPCGET\",}#");
            break;
        case SplitParams:
            p.send(rawLine("[{\"pcounter\":\"0\"},{\"pmessagesize\":\"9\"},{\"pdatapartsize\":\"0\"}]"));
            break;
        case EndlessShortParts:
            // Part 0 is always one character short, so the link asks again until it reaches
            // ServerLink::MaxReRequests.
            p.send(ServerPeer::line(QStringLiteral("CMPCGET"), part0, piece0.chopped(1)));
            break;
        case HugeDeclaredSize:
            p.send(ServerPeer::line(QStringLiteral("CMPCGET"),
                                    {{QStringLiteral("pcounter"), QStringLiteral("0")},
                                     {QStringLiteral("pmessagesize"), QStringLiteral("536870913")},
                                     {QStringLiteral("pdatapartsize"), QStringLiteral("7000")}},
                                    piece0));
            break;
        case OverlongLine:
            // 70000 bytes with no line end overrun the receive buffer before the valid part that
            // follows can be read.
            p.sendRaw(QByteArray(70000, 'x'));
            p.send(ServerPeer::line(QStringLiteral("CMPCGET"), part0, piece0));
            break;
        case BrokenDocument: {
            // Valid envelopes around a document whose bands row lacks its name.
            QString broken = document;
            broken.replace(QStringLiteral(",\n\"name\": \"Alpha\""), QString());
            // The broken document goes out as one part whose size equals its own length, so the
            // envelope is valid and only the import fails.
            p.send(ServerPeer::line(QStringLiteral("CMPCGET"),
                                    {{QStringLiteral("pcounter"), QStringLiteral("0")},
                                     {QStringLiteral("pmessagesize"), QString::number(ServerPeer::length(broken))},
                                     {QStringLiteral("pdatapartsize"), QString::number(ServerPeer::length(broken))}},
                                    broken));
            break;
        }
        case EmptyDocument:
            p.send(ServerPeer::line(QStringLiteral("CMPCGET"),
                                    {{QStringLiteral("pcounter"), QStringLiteral("0")},
                                     {QStringLiteral("pmessagesize"), QStringLiteral("0")},
                                     {QStringLiteral("pdatapartsize"), QStringLiteral("0")}}));
            break;
        case DeepParams:
            // The command matches the transfer's direction, so only the nesting depth makes the
            // line unacceptable.
            p.send(rawLine(nested(30000), Key, upload ? "CMPCPOST" : "CMPCGET"));
            break;
        case AlwaysPartZero:
            p.send(ServerPeer::line(QStringLiteral("CMPCPOST"), {{QStringLiteral("pcounter"), QStringLiteral("0")}}));
            break;
        case EverNewParts:
            // Counters 1001, 1002 and so on, a new part number on each request.
            p.send(ServerPeer::line(QStringLiteral("CMPCPOST"),
                                    {{QStringLiteral("pcounter"), QString::number(1000 + asked)}}));
            break;
        case PartZeroAgain:
            p.send(ServerPeer::line(QStringLiteral("CMPCGET"), part0, piece0));
            break;
        case EverNewShortParts:
            // Each reply is one character short under a new counter 1, 2, 3 and so on, so counting
            // re-requests for one part alone would never stop the transfer.
            p.send(ServerPeer::line(QStringLiteral("CMPCGET"),
                                    {{QStringLiteral("pcounter"), QString::number(asked)},
                                     {QStringLiteral("pmessagesize"), size},
                                     {QStringLiteral("pdatapartsize"), QStringLiteral("7000")}},
                                    piece0.chopped(1)));
            break;
        case SizeChanges:
            // The first reply is part 0 with size L+1 and the second is part 1 with size L+2. The
            // link fails on the second, so asked is 2.
            p.send(ServerPeer::line(QStringLiteral("CMPCGET"),
                                    {{QStringLiteral("pcounter"), QString::number(asked - 1)},
                                     {QStringLiteral("pmessagesize"), QString::number(size.toLongLong() + asked)},
                                     {QStringLiteral("pdatapartsize"), QStringLiteral("7000")}},
                                    ServerPeer::part(document, asked - 1)));
            break;
        default:
            break;
        }
    };
    // The port is read before the peer stops listening, so the refused rows still connect to a
    // known port and can check it in the detail.
    const quint16 port = peer.port();
    if (misbehaviour == Refuse)
        peer.stopListening();

    ServerLink link;
    // EndlessShortParts needs the longer time-out because it runs 1 + MaxReRequests rounds.
    link.setTimeoutInterval(misbehaviour == EndlessShortParts ? 3000 : ShortTimeout);
    const auto result = run(link, [&] {
        if (upload)
            link.startExport(document, peer.host(), port);
        else
            link.startServerImport(home.dbFile(), home.importOptions(), peer.host(), port);
    });
    QVERIFY(result);
    QCOMPARE(int(result->status), status);
    QCOMPARE(result->key, key);
    QCOMPARE(result->upload, upload);
    QVERIFY(!link.isActive());
    if (status == ServerResult::ConnectFailed) {
        QCOMPARE(result->detail, QStringLiteral("127.0.0.1:%1").arg(port));
        QCOMPARE(result->message(Texts(Texts::English)), QStringLiteral("Connection failed [127.0.0.1:%1]").arg(port));
    }
    // On an invalid message the link closes the connection itself. QTRY waits for the peer to see
    // that.
    if (status == ServerResult::InvalidMessage)
        QTRY_VERIFY(peer.connectionClosedByProgram());
    if (misbehaviour == EndlessShortParts)
        QCOMPARE(asked, 1 + ServerLink::MaxReRequests);
    if (misbehaviour == DeepParams && !upload)
        QCOMPARE(result->detail, JsonReader::tooDeepMessage());
    if (misbehaviour == AlwaysPartZero)
        QCOMPARE(asked, 2 + ServerLink::MaxReRequests); // part 0 as the connection stands, then re-asked
    if (misbehaviour == SizeChanges)
        QCOMPARE(asked, 2);
    if (status == ServerResult::ImportFailed && misbehaviour == BrokenDocument)
        QVERIFY2(result->detail.startsWith(QStringLiteral("Import was failed! (")), qPrintable(result->detail));
    // Whatever the failure, the database stays as it was before the transfer.
    QCOMPARE(ExchangeFixture::snapshot(*db), before);
}

void TstServerLink::cancel_dropsTheConnectionAndChangesNothing()
{
    TestHome home;
    auto db = home.openDb();
    populateLarge(*db);
    const QString document = buildFullDbDocument(*db).text;
    QVERIFY(db->ExecSql(QStringLiteral("delete from songs where id>5")).ok());
    const auto before = ExchangeFixture::snapshot(*db);

    // The server sends part 0 and then takes its time.
    ServerPeer peer;
    // Only part 0 is answered, so the import waits, and can be cancelled, after the first part.
    peer.serveDocument(document, [](qint64 n, const QByteArray &line) { return n == 0 ? line : QByteArray(); });
    ServerLink link;
    std::optional<ServerResult> result;
    connect(&link, &ServerLink::finished, this, [&](const ServerResult &r) { result = r; });
    bool cancelled = false;
    connect(&link, &ServerLink::progress, this, [&](int done, int) {
        if (done == 1 && !cancelled) {
            cancelled = true;
            // The cancel is posted with a zero timer so that it runs after the progress signal has
            // returned, not inside its emission.
            QTimer::singleShot(0, &link, [&] { QVERIFY(link.cancel()); });
        }
    });
    QVERIFY(link.startServerImport(home.dbFile(), home.importOptions(), peer.host(), peer.port()));
    QVERIFY(link.canCancel());
    QTRY_VERIFY(result.has_value());
    QCOMPARE(result->status, ServerResult::Cancelled);
    // A cancelled transfer has no message to show. A second cancel returns false because nothing
    // is active any more.
    QVERIFY(result->message(Texts(Texts::English)).isEmpty());
    QVERIFY(!link.isActive());
    QVERIFY(!link.cancel());
    QTRY_VERIFY(peer.connectionClosedByProgram());
    QCOMPARE(ExchangeFixture::snapshot(*db), before);

    // The link is ready for the next transfer.
    peer.serveDocument(document);
    result.reset();
    QVERIFY(link.startServerImport(home.dbFile(), home.importOptions(), peer.host(), peer.port()));
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
    QCOMPARE(result->status, ServerResult::Imported);
    QCOMPARE(peer.connectionsSeen(), 2);
}

QTEST_GUILESS_MAIN(TstServerLink)
#include "tst_serverlink.moc"
