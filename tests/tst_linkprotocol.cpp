// SPDX-License-Identifier: MIT
// The server link's protocol on its own: both sides talk line by line with no
// socket, and each refuses what a misbehaving peer sends.
#include "exchange/FullDbDocument.h"
#include "exchange/LinkProtocol.h"
#include "exchange/Tjsonutils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QString Key = QStringLiteral("QT27MV");

LinkProtocol editor()
{
    // The last argument is the largest document size accepted, in protocol characters.
    return LinkProtocol(LinkProtocol::Side::Editor, Key, QStringLiteral("127.0.0.1"), FullDbDocument::MaxSize);
}

LinkProtocol server(const QString &copy = QString())
{
    LinkProtocol p(LinkProtocol::Side::Server, Key, QStringLiteral("127.0.0.1"), FullDbDocument::MaxSize);
    // The lambda captures the shared pointer, so every call to the source hands back the same
    // parts of the copy.
    auto parts = std::make_shared<const DocumentParts>(copy);
    p.setDocumentSource([parts] { return parts; });
    return p;
}

// A message's members and its parameters, all in one object.
QJsonObject read(const QString &line)
{
    // The outer character at each end of the line is dropped before the JSON is parsed, and a line
    // that fails to parse gives an empty object.
    QJsonObject out = QJsonDocument::fromJson(line.mid(1, line.size() - 2).toUtf8()).object();
    // Each parameter object's members are copied to the top level, so tests read "pcounter" and
    // the rest directly; a later key overwrites an earlier one of the same name.
    for (const QJsonValue &element : out.value(QLatin1String("params")).toArray()) {
        const QJsonObject o = element.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), it.value());
    }
    return out;
}

// A line as the editor would send it, with the parameters given.
QByteArray editorLine(const QString &cmd, const QList<QPair<QString, QString>> &params, const QString &dbase = {})
{
    Tjsonutils msg(QLatin1String(Tjsonutils::Version), Key);
    for (const auto &p : params)
        msg.addParam(p.first, p.second);
    // The dbase argument carries the document data of a part; the method "request" marks the line
    // as coming from the editor.
    return msg.buildMessage(QStringLiteral("127.0.0.1"), cmd, msg.version(), dbase, QStringLiteral("request")).toUtf8();
}

QByteArray serverLine(const QString &cmd, const QList<QPair<QString, QString>> &params, const QString &dbase = {})
{
    Tjsonutils msg(QLatin1String(Tjsonutils::Version), Key);
    // Server answers put all parameters into one element, and read() handles both layouts.
    msg.setParamsInOneElement(true);
    for (const auto &p : params)
        msg.addParam(p.first, p.second);
    return msg.buildMessage(QStringLiteral("127.0.0.1"), cmd, msg.version(), dbase, QStringLiteral("response")).toUtf8();
}

// These are the three parameters of a part, as strings: its counter from 0, the declared size of
// the whole document, and the size of this part.
QList<QPair<QString, QString>> part(qint64 counter, qint64 size, qint64 partSize)
{
    return {{QStringLiteral("pcounter"), QString::number(counter)},
            {QStringLiteral("pmessagesize"), QString::number(size)},
            {QStringLiteral("pdatapartsize"), QString::number(partSize)}};
}

// Lets two sides talk until neither has anything to say; every answer is kept.
struct Conversation
{
    QList<QJsonObject> editorSent, serverSent;
    QList<LinkAnswer> editorEvents, serverEvents;

    // Lines bound for the server are handled before those bound for the editor, and every line
    // sent is recorded after parsing.
    void run(LinkProtocol &e, LinkProtocol &s, LinkAnswer first)
    {
        QStringList toServer = first.lines, toEditor;
        editorEvents << first;
        // The guard ends a conversation that would never fall silent after 1000 steps.
        for (int guard = 0; guard < 1000 && (!toServer.isEmpty() || !toEditor.isEmpty()); ++guard) {
            if (!toServer.isEmpty()) {
                const QString line = toServer.takeFirst();
                editorSent << read(line);
                LinkAnswer a = s.onLine(line.toUtf8());
                // A completed document on the server is taken at once, and the lines produced by
                // taking it are sent with the answer.
                if (a.event == LinkAnswer::Received)
                    a.lines << s.documentTaken().lines;
                serverEvents << a;
                toEditor << a.lines;
            } else {
                const QString line = toEditor.takeFirst();
                serverSent << read(line);
                const LinkAnswer a = e.onLine(line.toUtf8());
                editorEvents << a;
                toServer << a.lines;
            }
        }
    }
};

bool has(const QList<LinkAnswer> &answers, LinkAnswer::Event event)
{
    return std::any_of(answers.begin(), answers.end(), [event](const LinkAnswer &a) { return a.event == event; });
}

QString documentOf(qsizetype length, QChar fill = QLatin1Char('x'))
{
    return QString(length, fill);
}

} // namespace

class TstLinkProtocol : public QObject
{
    Q_OBJECT
private slots:
    void export_sidesAgreeOnEveryPart_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QList<int>>("sizes");
        // Parts hold 7000 characters each, so 15320 splits into 7000 + 7000 + 1320.
        QTest::newRow("15320 characters") << documentOf(15320) << QList<int>{7000, 7000, 1320};
        QTest::newRow("exactly one part") << documentOf(7000) << QList<int>{7000};
        // A character outside the BMP is one character of the protocol, two of the text.
        QTest::newRow("a wide character at a part's end")
            << documentOf(6999) + QString::fromUcs4(U"\U0001F3B8") + documentOf(10) << QList<int>{7000, 10};
    }

    void export_sidesAgreeOnEveryPart()
    {
        QFETCH(QString, document);
        QFETCH(QList<int>, sizes);
        LinkProtocol e = editor();
        LinkProtocol s = server();
        Conversation c;
        c.run(e, s, e.startExport(std::make_shared<const DocumentParts>(document)));

        // Each part goes out as one CMPCPOST request, with pcounter counting from 0.
        QCOMPARE(c.editorSent.size(), sizes.size());
        for (int n = 0; n < sizes.size(); ++n) {
            const QJsonObject &m = c.editorSent[n];
            QCOMPARE(m.value("cmd").toString(), QStringLiteral("CMPCPOST"));
            QCOMPARE(m.value("method").toString(), QStringLiteral("request"));
            QCOMPARE(m.value("pcounter").toString(), QString::number(n));
            QCOMPARE(m.value("pdatapartsize").toString(), QString::number(sizes[n]));
        }
        // The server asks for each part after the first, then ends it.
        QCOMPARE(c.serverSent.size(), sizes.size());
        QCOMPARE(c.serverSent.last().value("cmd").toString(), QStringLiteral("CMPCPOSTEND"));
        QVERIFY(has(c.serverEvents, LinkAnswer::Received));
        QVERIFY(has(c.editorEvents, LinkAnswer::Sent));
        QCOMPARE(s.receivedParts(), qint64(sizes.size()));
        QVERIFY(!e.inTransfer());
        QVERIFY(!s.inTransfer());
    }

    void import_editorTakesTheServersCopy()
    {
        // 15320 characters give three parts, so the server answers three times; takeDocument
        // returns UTF-8 bytes.
        const QString copy = documentOf(15320, QChar(0x151)); // ő: two bytes of UTF-8 each
        LinkProtocol e = editor();
        LinkProtocol s = server(copy);
        Conversation c;
        c.run(e, s, e.startImport());
        QCOMPARE(QString::fromUtf8(e.takeDocument()), copy);
        QCOMPARE(c.editorSent.last().value("cmd").toString(), QStringLiteral("RSYNC"));
        QCOMPARE(c.serverSent.size(), 3);
        for (const QJsonObject &m : c.serverSent)
            QCOMPARE(m.value("method").toString(), QStringLiteral("response"));
        QVERIFY(has(c.serverEvents, LinkAnswer::Served));
        // The editor's last event reports the three parts as done.
        QCOMPARE(c.editorEvents.last().done, 3);
    }

    // A receiver asks again for a part that did not come whole, and gives up
    // on a peer that never sends what a document needs.
    void receiving_refusesWhatNoDocumentNeeds_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QString>("why"); // empty: the receiver goes on
        // When why is empty, the test expects a Progress answer with one line asking for part
        // askedLast.
        QTest::addColumn<qint64>("askedLast");
        const QString p0 = documentOf(7000);
        // 6999 of the declared 7000 characters arrive, so part 0 is asked for again.
        QTest::newRow("a short part is asked for again")
            << QList<QByteArray>{editorLine("CMPCPOST", part(0, 9000, 7000), p0.left(6999))} << QString() << qint64(0);
        // After a whole part 0 the server asks for part 1; a second part 0 makes it ask for part 1
        // again.
        QTest::newRow("the wrong part is asked for again")
            << QList<QByteArray>{editorLine("CMPCPOST", part(0, 9000, 7000), p0),
                                 editorLine("CMPCPOST", part(0, 9000, 7000), p0)}
            << QString() << qint64(1);
        QTest::newRow("part 1 first") << QList<QByteArray>{editorLine("CMPCPOST", part(1, 9000, 2000), p0.left(2000))}
                                       << "part 1 before part 0" << qint64(-1);
        QTest::newRow("the size changes")
            << QList<QByteArray>{editorLine("CMPCPOST", part(0, 9000, 7000), p0),
                                 editorLine("CMPCPOST", part(1, 9001, 2000), p0.left(2000))}
            << "the declared size changed from 9000 to 9001 characters" << qint64(-1);
        QTest::newRow("over 512 MiB declared")
            << QList<QByteArray>{editorLine("CMPCPOST", part(0, FullDbDocument::MaxSize + 1, 7000), p0)}
            << QStringLiteral("a document of %1 characters is declared").arg(FullDbDocument::MaxSize + 1) << qint64(-1);
        QTest::newRow("no sizes") << QList<QByteArray>{editorLine("CMPCPOST", {{"pcounter", "0"}}, p0)}
                                  << "a part without its counter or sizes" << qint64(-1);
        // Eleven copies of a 10-character part 0 that should hold 7000 make the server give up on
        // the eleventh.
        QList<QByteArray> short11(11, editorLine("CMPCPOST", part(0, 9000, 7000), p0.left(10)));
        QTest::newRow("a part never whole") << short11 << "part 0 did not arrive whole in 11 requests" << qint64(-1);
        QTest::newRow("another command")
            << QList<QByteArray>{editorLine("CMPCPUT", {})} << "an unknown command \"CMPCPUT\"" << qint64(-1);
        QTest::newRow("a response") << QList<QByteArray>{serverLine("CMPCPOST", part(0, 10, 10), "0123456789")}
                                    << "a message that is not a request" << qint64(-1);
    }

    void receiving_refusesWhatNoDocumentNeeds()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QString, why);
        QFETCH(qint64, askedLast);
        LinkProtocol s = server();
        LinkAnswer last;
        for (const QByteArray &line : lines)
            last = s.onLine(line);
        if (why.isEmpty()) {
            QCOMPARE(last.event, LinkAnswer::Progress);
            QCOMPARE(last.lines.size(), 1);
            QCOMPARE(read(last.lines.first()).value("pcounter").toString(), QString::number(askedLast));
        } else {
            QCOMPARE(last.event, LinkAnswer::Failed);
            QCOMPARE(last.why, why);
            QVERIFY(last.lines.isEmpty());
            // A failure also drops whatever the receiver held of the document.
            QCOMPARE(s.held(), 0);
        }
    }

    // The sender stops a peer that asks without end.
    void sending_stopsAPeerThatAsksWithoutEnd_data()
    {
        QTest::addColumn<bool>("sameAgain");
        QTest::addColumn<QString>("why");
        // The same part 0 is asked for again and again until the request count passes 11.
        QTest::newRow("part 0 for ever") << true << "the server: part 0 was asked for more than 11 times";
        // With a new counter each time, starting at 1, the sender gives up on the 23rd request for
        // a one-part document.
        QTest::newRow("ever-new parts") << false << "the server: 23 parts were asked for of a document of 1 parts";
    }

    void sending_stopsAPeerThatAsksWithoutEnd()
    {
        QFETCH(bool, sameAgain);
        QFETCH(QString, why);
        LinkProtocol e = editor();
        // The 10-character document fits in a single part.
        e.startExport(std::make_shared<const DocumentParts>(documentOf(10)));
        LinkAnswer a;
        for (int n = 1; n < 100 && a.event != LinkAnswer::Failed; ++n)
            a = e.onLine(serverLine("CMPCPOST", {{"pcounter", QString::number(sameAgain ? 0 : n)}}));
        QCOMPARE(a.event, LinkAnswer::Failed);
        QCOMPARE(a.why, why);
    }

    // What a document coming in holds is counted in bytes: wide characters
    // take more of the ceiling than their count says.
    void receiving_stopsAtItsMemoryCeiling()
    {
        // The fifth argument caps the bytes a transfer may hold at 20000, equal to the largest
        // declared size.
        LinkProtocol s(LinkProtocol::Side::Server, Key, QStringLiteral("127.0.0.1"), 20000, 20000);
        // Each part is 7000 characters but 14000 bytes of UTF-8, so two parts make 28000 bytes,
        // over the cap, although 14000 characters are under the size limit.
        const QString wide(7000, QChar(0x151)); // 14,000 bytes a part
        QCOMPARE(s.onLine(editorLine("CMPCPOST", part(0, 20000, 7000), wide)).event, LinkAnswer::Progress);
        const LinkAnswer a = s.onLine(editorLine("CMPCPOST", part(1, 20000, 7000), wide));
        QCOMPARE(a.event, LinkAnswer::Failed);
        QCOMPARE(a.why, QStringLiteral("the document takes more than the 20000 bytes a transfer may hold"));
        QCOMPARE(s.held(), 0);
    }

    // The editor says what plays now; the server answers once it took it.
    void live_stepAndStop_data()
    {
        QTest::addColumn<int>("entry");
        QTest::newRow("entry 7") << 7;
        QTest::newRow("stop") << 0;
    }
    void live_stepAndStop()
    {
        QFETCH(int, entry);
        // The default LiveStep means stop, and it goes out with "itemnum" 0.
        const LiveStep step = entry ? LiveStep{2, 31, entry} : LiveStep();
        LinkProtocol e = editor();
        LinkProtocol s = server();
        const LinkAnswer sent = e.startLive(step);
        QCOMPARE(sent.lines.size(), 1);
        const QJsonObject request = read(sent.lines.first());
        QCOMPARE(request.value("cmd").toString(), QStringLiteral("CMPCLIVE"));
        QCOMPARE(request.value("itemnum").toString(), QString::number(entry));
        const LinkAnswer heard = s.onLine(sent.lines.first().toUtf8());
        QCOMPARE(heard.event, LinkAnswer::Live);
        QVERIFY(heard.live == step);
        // liveTaken builds the server's confirmation, and the editor accepts it as Live only when
        // it names the step that was sent.
        const LinkAnswer taken = e.onLine(s.liveTaken(step).lines.value(0).toUtf8());
        QCOMPARE(taken.event, LinkAnswer::Live);
        QVERIFY(taken.live == step);
        QVERIFY(!e.inTransfer());
        // An answer that names another entry is no success.
        LinkProtocol again = editor();
        again.startLive(step);
        // A confirmation that names entry + 1 ends the step in Failure.
        QCOMPARE(again.onLine(s.liveTaken(LiveStep{2, 31, entry + 1}).lines.value(0).toUtf8()).event, LinkAnswer::Failed);
    }

    void live_stepWithoutItsPlaylistRefused()
    {
        LinkProtocol s = server();
        // The step carries a band and an entry but no playlist.
        const LinkAnswer a = s.onLine(editorLine("CMPCLIVE", {{"bandid", "2"}, {"itemnum", "3"}}));
        QCOMPARE(a.event, LinkAnswer::Failed);
        QCOMPARE(a.why, QStringLiteral("a live step without its band or playlist"));
    }

    void server_takesNothingWhileADocumentIsImported()
    {
        LinkProtocol s = server();
        // A complete one-part document stays with the server until documentTaken is called.
        QCOMPARE(s.onLine(editorLine("CMPCPOST", part(0, 10, 10), documentOf(10))).event, LinkAnswer::Received);
        QVERIFY(s.taking());
        // While the server holds that document, another part gets no event and no answer.
        const LinkAnswer meanwhile = s.onLine(editorLine("CMPCPOST", part(0, 10, 10), documentOf(10)));
        QCOMPARE(meanwhile.event, LinkAnswer::None);
        QVERIFY(meanwhile.lines.isEmpty());
        // Taking the document produces the CMPCPOSTEND line and ends the transfer.
        QCOMPARE(read(s.documentTaken().lines.value(0)).value("cmd").toString(), QStringLiteral("CMPCPOSTEND"));
        QVERIFY(!s.inTransfer());
    }

    void editorImport_failsOnAForeignChecksumAndIgnoresOtherMessages()
    {
        LinkProtocol e = editor();
        e.startImport();
        // During an import, an unrelated server message is ignored and the import goes on.
        QCOMPARE(e.onLine(serverLine("CMPCPOSTEND", {})).event, LinkAnswer::Ignored);
        Tjsonutils foreign(QLatin1String(Tjsonutils::Version), QStringLiteral("OTHER1"));
        foreign.setParamsInOneElement(true);
        foreign.addParam(QStringLiteral("pcounter"), QStringLiteral("0"));
        const LinkAnswer a = e.onLine(foreign.buildMessage(QStringLiteral("127.0.0.1"), QStringLiteral("CMPCGET"),
                                                           foreign.version(), QString(), QStringLiteral("response"))
                                          .toUtf8());
        // A response built with another key fails and ends the import.
        QCOMPARE(a.event, LinkAnswer::Failed);
        QVERIFY(!e.inTransfer());
    }
};

QTEST_GUILESS_MAIN(TstLinkProtocol)
#include "tst_linkprotocol.moc"
