// SPDX-License-Identifier: MIT
// The real quorvel-server on 127.0.0.1, with the real quorvelctl (and the
// program's own link in process) as its client.
#include "ExchangeFixture.h"
#include "ServerPeer.h"
#include "testsupport/ServerProcess.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "exchange/DocumentImport.h"
#include "exchange/FullDbDocument.h"
#include "exchange/JsonReader.h"
#include "exchange/ServerLink.h"
#include "exchange/Tjsonutils.h"
#include "server/LinkServer.h"
#include "server/ThrottledLog.h"
#include "store/FieldLimits.h"
#include "store/TDBMaint.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString Server = QStringLiteral(QUORVEL_SERVER_PATH);
const QString Ctl = QStringLiteral(QUORVEL_CTL_PATH);
const QString Host = QStringLiteral("127.0.0.1");

// Songs with the values a transfer must carry whole: accents, quotes,
// backslashes, line breaks; `tag` makes two databases differ.
void addSongs(TDBMaint &db, int count, const QString &tag)
{
    // All inserts share one transaction, and the rows are committed together at the end. Ids start
    // at 100, so a count of 15 adds ids 100 to 114, and a count of 0 adds nothing. The title holds
    // both tag and id, so "old dal 100 …" and "new dal 100 …" make two databases differ row by
    // row.
    TDBTransaction tx(db);
    for (int id = 100; id < 100 + count; ++id)
        db.ExecSql(QStringLiteral("insert into songs values(?,?,1,'',?,'00:03:00')"),
                   {id, QStringLiteral("%1 dal %2 \"ő\" \\ ű").arg(tag).arg(id),
                    QStringLiteral("sor egy\r\nsor kettő / \\ \t\"%1\"\nvége").arg(QString(60, QLatin1Char('l')))});
    tx.commit();
}

// A document whose checksum member is made again for its (changed) body.
QString withChecksum(const QString &document)
{
    // The body is the text between the opening brace at index 0 and the position checksumMemberPos
    // reports, so neither the brace nor the old checksum member is part of it. The checksum is
    // computed over exactly that body, and the member is written back with the same ",\"checksum\"
    // : \"" layout, so only the edited content differs from a genuine document.
    const QString body = document.mid(1, checksumMemberPos(document) - 1);
    return QLatin1Char('{') + body + QStringLiteral(",\"checksum\" : \"") + Tjsonutils::lineChecksum(body)
           + QStringLiteral("\"}");
}

// Opens quorvel.db inside the given home folder and returns the text of the builder's full
// document. If the database cannot be opened, qFatal stops the whole test run rather than failing
// one test.
QString documentOf(const QString &home)
{
    TDBMaint db;
    if (!db.Connect(home + QStringLiteral("/quorvel.db")).ok())
        qFatal("cannot open %s", qPrintable(home));
    return buildFullDbDocument(db).text;
}

// The data folder of a server whose database holds the fixture and `songs` songs more.
void fillHome(const TestHome &home, int songs, const QString &tag = QStringLiteral("old"))
{
    // Each row adds the fixture first and then `songs` tagged songs. With songs = 0, the database
    // holds the fixture alone.
    auto db = home.openDb();
    ExchangeFixture::populate(*db);
    addSongs(*db, songs, tag);
}

// A raw client of the link, from 127.0.0.1 or another loopback address.
class LinkClient
{
public:
    explicit LinkClient(quint16 port, const QHostAddress &from = QHostAddress())
    {
        if (!from.isNull() && !m_socket.bind(from))
            qFatal("cannot bind to %s", qPrintable(from.toString()));
        m_socket.connectToHost(Host, port);
        m_connected = m_socket.waitForConnected(10000);
    }
    bool connected() const { return m_connected; }
    // Polls with a zero wait, so it never blocks the caller's loop. Whatever was readable is kept
    // in m_buffer, so no bytes are lost before a later next() or waitClosed(). It returns true
    // only once the socket is fully unconnected.
    bool isClosed()
    {
        m_socket.waitForReadyRead(0);
        m_buffer += m_socket.readAll();
        return m_socket.state() == QAbstractSocket::UnconnectedState;
    }

    // The flush pushes the bytes out at once instead of leaving them until the event loop next
    // runs. Partial or unterminated lines in the garbage tests depend on going out exactly as
    // given.
    void sendRaw(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // Adds the CRLF that ends a line on the link; next() splits the server's answers on the same
    // pair.
    void send(const QByteArray &line) { sendRaw(line + "\r\n"); }
    // A request as the editor sends it.
    void request(const QString &cmd, const ServerPeer::Params &params, const QString &dbase = QString())
    {
        // Builds the envelope with ServerPeer::line: the command, its params, the optional dbase
        // text, an empty fourth field, the fixed string every accepted request here uses, and the
        // method "request". The garbage rows show that a different fifth argument makes the server
        // reject the checksum.
        send(ServerPeer::line(cmd, params, dbase, QString(), QStringLiteral("QT27MV"), QStringLiteral("request")));
    }

    // The next line the server sends; nothing when the connection ends first.
    std::optional<ServerPeer::Message> next()
    {
        // Waits up to 20 s until the buffer holds a CRLF or the socket leaves ConnectedState; the
        // wait's own result is ignored because the reads after it decide. A final read catches
        // bytes that arrived together with the close. Text without a CRLF stays in the buffer and
        // yields nullopt. Removing end + 2 drops the line and its CRLF, and any following bytes
        // stay for the next call.
        qsizetype end = -1;
        (void)QTest::qWaitFor(
            [&] {
                m_buffer += m_socket.readAll();
                end = m_buffer.indexOf("\r\n");
                return end >= 0 || m_socket.state() != QAbstractSocket::ConnectedState;
            },
            20000);
        m_buffer += m_socket.readAll();
        end = m_buffer.indexOf("\r\n");
        if (end < 0)
            return std::nullopt;
        const QByteArray raw = m_buffer.left(end);
        m_buffer.remove(0, end + 2);
        return ServerPeer::read(raw);
    }
    // True once the server has closed the connection; `heard` gets what it said before.
    bool waitClosed(QByteArray *heard = nullptr)
    {
        // Collects everything the server sends while it waits up to 20 s for the close. Callers
        // pass `heard` to check that a refused connection got no bytes at all.
        const bool closed = QTest::qWaitFor(
            [&] {
                m_buffer += m_socket.readAll();
                return m_socket.state() == QAbstractSocket::UnconnectedState;
            },
            20000);
        m_buffer += m_socket.readAll();
        if (heard)
            *heard = m_buffer;
        return closed;
    }

    // Part 0 of a document of `size` characters, as the editor sends it
    // unasked; true when the server then asks for part 1, as it must.
    bool startExport(qint64 size)
    {
        // Sends a part 0 with pcounter 0 and the declared total `size`. Its dbase is PartSize
        // filler characters, not a real document, so the server can only take it as the start of
        // an export and ask for more. The reply must pass its checksum, be a CMPCPOST with
        // pcounter 1 and carry no dbase; anything else, or no reply, returns false.
        request(QStringLiteral("CMPCPOST"),
                {{QStringLiteral("pcounter"), QStringLiteral("0")},
                 {QStringLiteral("pmessagesize"), QString::number(size)},
                 {QStringLiteral("pdatapartsize"), QString::number(ServerLink::PartSize)}},
                QString(ServerLink::PartSize, QLatin1Char('a')));
        const auto ask = next();
        return ask && ask->checksumOk && ask->cmd() == QLatin1String("CMPCPOST")
               && ask->param(QStringLiteral("pcounter")) == QLatin1String("1") && !ask->hasDbase();
    }

    // Part n of the server's copy.
    std::optional<ServerPeer::Message> part(qint64 n)
    {
        // Asks for part n with a CMPCGET carrying only pcounter, and returns the server's next
        // line.
        request(QStringLiteral("CMPCGET"), {{QStringLiteral("pcounter"), QString::number(n)}});
        return next();
    }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
    bool m_connected = false;
};

// The server's copy as a client reads it, part by part; empty when a part fails.
QString fetchCopy(quint16 port)
{
    // A fresh connection reads parts from 0 upward and appends each dbase. It stops once the text,
    // measured with ServerPeer::length (the same measure as pmessagesize), reaches the size the
    // latest answer declares. For example, with 7000-character parts and a pmessagesize of 16000,
    // it stops after parts 0, 1 and 2 (7000 + 7000 + 2000). A missing answer or a bad checksum
    // returns an empty string, so any comparison with an expected copy fails.
    LinkClient client(port);
    QString copy;
    for (qint64 n = 0;; ++n) {
        const auto m = client.part(n);
        if (!m || !m->checksumOk)
            return {};
        copy += m->dbase();
        if (ServerPeer::length(copy) >= m->param(QStringLiteral("pmessagesize")).toLongLong())
            break;
    }
    // RSYNC is sent as the closing request, and its answer is not read; the client is destroyed on
    // return.
    client.request(QStringLiteral("RSYNC"), {});
    return copy;
}

// The program's link sending `document` to the server; how it ended.
ServerResult exportInProcess(const QString &document, quint16 port)
{
    // Runs the program's own ServerLink in this process. The finished signal is caught into an
    // optional while qWaitFor spins the event loop for up to 30 s. If the link never finishes, a
    // default ServerResult comes back, and the callers' status comparisons then fail.
    ServerLink link;
    std::optional<ServerResult> result;
    QObject::connect(&link, &ServerLink::finished, [&](const ServerResult &r) { result = r; });
    link.startExport(document, Host, port);
    (void)QTest::qWaitFor([&] { return result.has_value(); }, 30000);
    link.closeConnection();
    return result.value_or(ServerResult());
}

// Puts --home before the command, so quorvelctl works on that folder's database.
QStringList homeArgs(const QString &home, const QStringList &args)
{
    return QStringList{QStringLiteral("--home"), home} + args;
}

} // namespace

// QTest runs each private slot as a test. Each *_data slot supplies the rows for the slot of the
// same name without the suffix.
class TstQuorvelServer : public QObject
{
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void roundTrip_exportThenImport_givesTheSameDocumentByteForByte();
    void refusedDocument_keepsTheOldCopy_andTheClientReportsTheFailure_data();
    void refusedDocument_keepsTheOldCopy_andTheClientReportsTheFailure();
    void addressOutsideAcceptFrom_isClosedWithoutAnAnswer();
    void acceptFromThatIsNoAddress_stopsTheStart();
    void importDuringAReplacement_servesTheCopyItStartedWith();
    void garbage_endsTheConnection_andLeavesTheCopy_data();
    void garbage_endsTheConnection_andLeavesTheCopy();
    void sigterm_midTransfer_exitsZero_withTheCopyWhole();
    void silenceAndTrickles_droppedByTheDeadline_whileOthersAreServed();
    void crowdedLink_capsEachAddress_andTheIdlestMakesWayForTheLeader();
    void secondExport_isRefusedAtOnce_andItsEditorReportsIt();
    void oversizedSong_isLeftOutOfTheCopy();
    void liveStep_isTakenLoggedAndKeptAcrossARestart();
};

// The columns are the arguments, the expected exit code, and regular expressions for stdout and
// stderr, where "^$" means the stream must be empty. In these rows, --help and --version exit 0
// with an empty stderr. Every malformed command line exits 2 with usage text on stderr and nothing
// on stdout, including port 0, a repeated --home and an empty home.
void TstQuorvelServer::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "^Usage: quorvel-server \\[--home DIR\\] \\[--link ADDRESS:PORT\\] \\[--http ADDRESS:PORT\\]" << "^$";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "^quorvel-server \\d+\\.\\d+\\.\\d+\\n$" << "^$";
    QTest::newRow("an empty home") << QStringList{"--home", ""} << 2 << "^$" << "^Usage: quorvel-server";
    QTest::newRow("an unknown option") << QStringList{"--port", "5"} << 2 << "^$" << "^Usage: quorvel-server";
    QTest::newRow("a link without a port") << QStringList{"--link", "127.0.0.1"} << 2 << "^$" << "^Usage:";
    QTest::newRow("a link on port 0") << QStringList{"--link", "127.0.0.1:0"} << 2 << "^$" << "^Usage:";
    QTest::newRow("a view without its address") << QStringList{"--http"} << 2 << "^$" << "^Usage:";
    QTest::newRow("a home named twice") << QStringList{"--home", "a", "--home", "b"} << 2 << "^$" << "^Usage:";
}

// Runs the server binary directly with each row's arguments. On a mismatch, the actual stream is
// shown as the failure message.
void TstQuorvelServer::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const ProgramRun r = runProgram(Server, args);
    QCOMPARE(r.exitCode, status);
    QVERIFY2(QRegularExpression(out).match(QString::fromUtf8(r.out)).hasMatch(), r.out.constData());
    QVERIFY2(QRegularExpression(err).match(QString::fromUtf8(r.err)).hasMatch(), r.err.constData());
}

// Uses three homes: the server's, an editor's with the fixture and 60 songs, and an empty one that
// the import fills. The part count is a ceiling division; for example, a length of 15001 with
// 7000-character parts gives (15001 + 6999) / 7000 = 3. At least three parts are required so the
// transfer crosses more than one boundary between parts.
void TstQuorvelServer::roundTrip_exportThenImport_givesTheSameDocumentByteForByte()
{
    TestHome serverHome, editor, empty;
    ServerProcess server(Server, serverHome.path());
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    {
        auto db = editor.openDb();
        ExchangeFixture::populate(*db);
        addSongs(*db, 60, QStringLiteral("new"));
    }
    const QString sent = documentOf(editor.path());
    const qint64 parts = (ServerPeer::length(sent) + ServerLink::PartSize - 1) / ServerLink::PartSize;
    QVERIFY(parts >= 3);

    // quorvelctl exports from the editor's home, then imports into the empty home. The imported
    // database must rebuild the exact sent document.
    const ProgramRun exported = runProgram(Ctl, homeArgs(editor.path(), {"server-export", Host, QString::number(server.linkPort())}));
    QVERIFY2(exported.exitCode == 0, exported.err.constData());
    QCOMPARE(QString::fromUtf8(exported.out).trimmed(), QStringLiteral("Export was succesful."));
    const ProgramRun imported = runProgram(Ctl, homeArgs(empty.path(), {"server-import", Host, QString::number(server.linkPort())}));
    QVERIFY2(imported.exitCode == 0, imported.err.constData());
    QCOMPARE(documentOf(empty.path()), sent);

    // The copy is the builder's document of the server's own database, and its old one was kept.
    QCOMPARE(fetchCopy(server.linkPort()), documentOf(serverHome.path()));
    QCOMPARE(QDir(serverHome.savingsFolder()).entryList({"auto_before_import_*.exp"}).size(), 1);
    // The import line is waited for because the import just ran. The export line came earlier, so
    // it is only searched for; parts is the ceiling count computed above.
    QVERIFY(server.waitForLog(QStringLiteral("Import by 127.0.0.1: %1 characters").arg(ServerPeer::length(sent))));
    QVERIFY(server.log().contains(QStringLiteral("Export from 127.0.0.1: %1 characters in %2 parts; the copy is replaced")
                                      .arg(ServerPeer::length(sent))
                                      .arg(parts)));
    // terminate() returns the server's exit status, and a normal stop gives 0.
    QCOMPARE(server.terminate(), 0);
}

// Row 0 breaks the document after its checksum was made. Row 1 removes a band's name and then
// recomputes the checksum, so only the import's own rules can refuse it.
void TstQuorvelServer::refusedDocument_keepsTheOldCopy_andTheClientReportsTheFailure_data()
{
    QTest::addColumn<int>("broken");
    QTest::addColumn<QString>("logged");
    QTest::newRow("a wrong checksum") << 0 << "the document's checksum does not match";
    QTest::newRow("a row the import refuses") << 1 << "the import failed, the copy stays: Import was failed! (";
}

// The server starts with 15 "old" songs and the editor has 15 "new" ones, so an accepted export
// would change the copy. The copy fetched before the export is the reference for everything
// checked afterwards.
void TstQuorvelServer::refusedDocument_keepsTheOldCopy_andTheClientReportsTheFailure()
{
    QFETCH(int, broken);
    QFETCH(QString, logged);
    TestHome serverHome, editor;
    fillHome(serverHome, 15);
    ServerProcess server(Server, serverHome.path());
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    const QString old = fetchCopy(server.linkPort());
    QCOMPARE(old, documentOf(serverHome.path()));

    {
        auto db = editor.openDb();
        ExchangeFixture::populate(*db);
        addSongs(*db, 15, QStringLiteral("new"));
    }
    QString document = documentOf(editor.path());
    // Putting a line break inside the name after documentOf has made the checksum leaves the
    // embedded checksum stale.
    if (broken == 0) {
        document.replace(QStringLiteral("\"name\": \"Alpha\""), QStringLiteral("\"name\": \"Al\npha\""));
    } else {
        document.replace(QStringLiteral(",\n\"name\": \"Alpha\""), QString()); // a band without its name
        document = withChecksum(document);
    }
    // Both refusals must end the link the same way: Disconnected, with the key expFailed.
    const ServerResult result = exportInProcess(document, server.linkPort());
    QCOMPARE(result.status, ServerResult::Disconnected);
    QCOMPARE(result.key, QStringLiteral("expFailed"));

    // The copy on the link and the server's database must both still equal the old document. The
    // savings folder must hold no .exp file at all, so the refused import made no backup.
    QVERIFY(server.waitForLog(logged));
    QCOMPARE(fetchCopy(server.linkPort()), old);
    QCOMPARE(documentOf(serverHome.path()), old);
    // A failed import leaves no backup of its own.
    QVERIFY(QDir(serverHome.savingsFolder()).entryList({"*.exp"}).isEmpty());
    QCOMPARE(server.terminate(), 0);
}

void TstQuorvelServer::addressOutsideAcceptFrom_isClosedWithoutAnAnswer()
{
    TestHome serverHome;
    fillHome(serverHome, 0);
    Settings settings(serverHome.file(QStringLiteral("quorvel.ini")));
    settings.writeString(QStringLiteral("acceptFrom"), QStringLiteral("127.0.0.1"));
    settings.writeString(QStringLiteral("linkAcceptFrom"), QStringLiteral("127.0.0.1"));
    ServerProcess server(Server, serverHome.path());
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    // The start line says who may use which.
    QVERIFY2(server.log().contains(QStringLiteral(" for 127.0.0.1/32; stage view on 127.0.0.1:")), qPrintable(server.log()));

    LinkClient outsider(server.linkPort(), QHostAddress(QStringLiteral("127.0.0.2")));
    if (!outsider.connected())
        QFAIL("cannot connect from 127.0.0.2");
    outsider.request(QStringLiteral("CMPCGET"), {{QStringLiteral("pcounter"), QStringLiteral("0")}});
    QByteArray heard;
    QVERIFY(outsider.waitClosed(&heard));
    QCOMPARE(heard, QByteArray());
    QVERIFY(server.waitForLog(QStringLiteral("Refused 127.0.0.2: not in linkAcceptFrom")));

    // The stage view reads to the same set.
    QTcpSocket reader;
    QVERIFY(reader.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
    reader.connectToHost(Host, server.httpPort());
    QVERIFY(reader.waitForConnected(10000));
    reader.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QVERIFY(QTest::qWaitFor([&] { return reader.state() == QAbstractSocket::UnconnectedState; }, 20000));
    QCOMPARE(reader.readAll(), QByteArray());
    QVERIFY(server.waitForLog(QStringLiteral("Refused 127.0.0.2 (stage view): not in acceptFrom")));

    // The same request from an address on the list is answered.
    LinkClient insider(server.linkPort());
    const auto answer = insider.part(0);
    QVERIFY(answer);
    QVERIFY(answer->checksumOk);
    QCOMPARE(answer->cmd(), QStringLiteral("CMPCGET"));
    QVERIFY(!server.log().contains(QStringLiteral("Refused 127.0.0.1")));
    QCOMPARE(server.terminate(), 0);
}

void TstQuorvelServer::acceptFromThatIsNoAddress_stopsTheStart()
{
    TestHome serverHome;
    Settings(serverHome.file(QStringLiteral("quorvel.ini")))
        .writeString(QStringLiteral("acceptFrom"), QStringLiteral("127.0.0.1, 127.0.0.0/33"));
    const ProgramRun r = runProgram(Server, {QStringLiteral("--home"), serverHome.path(), QStringLiteral("--link"),
                                             QStringLiteral("127.0.0.1:%1").arg(ServerProcess::freePort()),
                                             QStringLiteral("--http"),
                                             QStringLiteral("127.0.0.1:%1").arg(ServerProcess::freePort())});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(QString::fromUtf8(r.err),
             QStringLiteral("quorvel-server: acceptFrom: \"127.0.0.0/33\" is neither an address nor a network\n"));
}

// The server starts with 25 "old" songs and the editor has 40 "new" ones, so the replacement must
// differ from the old copy.
void TstQuorvelServer::importDuringAReplacement_servesTheCopyItStartedWith()
{
    TestHome serverHome, editor, late;
    fillHome(serverHome, 25);
    ServerProcess server(Server, serverHome.path());
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    const QString old = documentOf(serverHome.path());
    {
        auto db = editor.openDb();
        ExchangeFixture::populate(*db);
        addSongs(*db, 40, QStringLiteral("new"));
    }
    const QString replacement = documentOf(editor.path());
    QVERIFY(old != replacement);

    // An import has its first part when the export starts ...
    LinkClient reader(server.linkPort());
    const auto first = reader.part(0);
    QVERIFY(first && first->checksumOk);
    // The server's answer, byte by byte as the envelope lays it out.
    QVERIFY2(QRegularExpression(QStringLiteral("^#\\{\"desthost\":\"127\\.0\\.0\\.1\",\"cmd\":\"CMPCGET\",\"messageid\":\"\\.1\\d{7}\","
                                               "\"method\":\"response\",\"version\":\"1\\.4\",\"checksum\":\"[0-9A-F]{40}\","
                                               "\"dbase\":\"\\{\\\\\"bands\\\\\": \\[ \\{\\\\n.*\","
                                               "\"params\":\\[\\{\"pcounter\":\"0\",\"pmessagesize\":\"%1\",\"pdatapartsize\":\"7000\"\\}\\]\\}#$")
                                    .arg(ServerPeer::length(old)))
                 .match(QString::fromUtf8(first->raw))
                 .hasMatch(),
             first->raw.left(300).constData());
    // Part 0 was fetched before the export, so this reader's transfer began on the old copy.
    QString received = first->dbase();

    // ... the export replaces the copy meanwhile ...
    const ProgramRun exported = runProgram(Ctl, homeArgs(editor.path(), {"server-export", Host, QString::number(server.linkPort())}));
    QVERIFY2(exported.exitCode == 0, exported.err.constData());
    // Once quorvelctl has exported, both a new reader and the server's database must show the
    // replacement.
    QCOMPARE(fetchCopy(server.linkPort()), documentOf(serverHome.path()));
    QCOMPARE(documentOf(serverHome.path()), replacement);

    // ... and the import goes on with the copy it started with, whole.
    for (qint64 n = 1; ServerPeer::length(received) < ServerPeer::length(old); ++n) {
        const auto m = reader.part(n);
        QVERIFY(m && m->checksumOk);
        QCOMPARE(m->param(QStringLiteral("pmessagesize")).toLongLong(), ServerPeer::length(old));
        received += m->dbase();
    }
    QCOMPARE(received, old);
    // A part past the end is empty.
    const auto past = reader.part(99);
    QVERIFY(past && past->checksumOk);
    QVERIFY(!past->hasDbase());
    QCOMPARE(past->param(QStringLiteral("pdatapartsize")), QStringLiteral("0"));
    reader.request(QStringLiteral("RSYNC"), {});

    // The next import gets the new copy, through the editor's own link.
    const ProgramRun imported = runProgram(Ctl, homeArgs(late.path(), {"server-import", Host, QString::number(server.linkPort())}));
    QVERIFY2(imported.exitCode == 0, imported.err.constData());
    QCOMPARE(documentOf(late.path()), replacement);
    QCOMPARE(server.terminate(), 0);
}

void TstQuorvelServer::garbage_endsTheConnection_andLeavesTheCopy_data()
{
    // A non-empty `logged` means the connection must be closed without an answer and that text
    // must appear in the log. midExport rows first open an export with startExport(9000).
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("midExport");
    QTest::addColumn<QString>("logged"); // empty: the server answers and goes on
    const ServerPeer::Params part0{{QStringLiteral("pcounter"), QStringLiteral("0")},
                                   {QStringLiteral("pmessagesize"), QStringLiteral("9000")},
                                   {QStringLiteral("pdatapartsize"), QStringLiteral("4")}};
    // Only the fifth argument differs from an accepted request, so the server's check of the
    // message checksum fails.
    QTest::newRow("a checksum made with another key")
        << ServerPeer::line(QStringLiteral("CMPCPOST"), part0, QStringLiteral("{\"a\""), QString(), QStringLiteral("QT27MW"),
                            QStringLiteral("request")) + "\r\n"
        << false << "Refused 127.0.0.1: the message's checksum does not match";
    QTest::newRow("not JSON") << QByteArray("#{\"cmd\":\"CMPCGET\"#\r\n") << false << "Refused 127.0.0.1: ";
    // 70000 bytes with no CRLF are more than the 65535-byte line limit the log line names.
    QTest::newRow("a line without an end") << QByteArray(70000, 'x') << false
                                           << "Refused 127.0.0.1: a line longer than 65535 bytes";
    QTest::newRow("an unknown command")
        << ServerPeer::line(QStringLiteral("DROPALL"), {}, QString(), QString(), QStringLiteral("QT27MV"),
                            QStringLiteral("request")) + "\r\n"
        << false << "Refused 127.0.0.1: an unknown command \"DROPALL\"";
    // Sent as part 1 of an open export: 600000000 is more than 512 MiB (536870912), so the new
    // declared size is refused mid-transfer.
    QTest::newRow("mid-export: a size of more than 512 MiB")
        << ServerPeer::line(QStringLiteral("CMPCPOST"),
                            {{QStringLiteral("pcounter"), QStringLiteral("1")},
                             {QStringLiteral("pmessagesize"), QStringLiteral("600000000")},
                             {QStringLiteral("pdatapartsize"), QStringLiteral("1")}},
                            QStringLiteral("x"), QString(), QStringLiteral("QT27MV"), QStringLiteral("request")) + "\r\n"
        << true << "Refused 127.0.0.1: a document of 600000000 characters is declared";
    // Declares 64 × 1024 × 1024 + 1 = 67108865 characters in part 0, one more than the link's
    // limit, so it is refused before any export is open.
    QTest::newRow("a document larger than the link holds")
        << ServerPeer::line(QStringLiteral("CMPCPOST"),
                            {{QStringLiteral("pcounter"), QStringLiteral("0")},
                             {QStringLiteral("pmessagesize"), QString::number(64 * 1024 * 1024 + 1)},
                             {QStringLiteral("pdatapartsize"), QStringLiteral("1")}},
                            QStringLiteral("x"), QString(), QStringLiteral("QT27MV"), QStringLiteral("request")) + "\r\n"
        << false << QStringLiteral("Refused 127.0.0.1: a document of %1 characters is declared").arg(64 * 1024 * 1024 + 1);
    QTest::newRow("mid-export: garbage")
        << QByteArray("#not a message#\r\n") << true << "Refused 127.0.0.1: ";
    // The envelope is one level: a member nested 31 deep makes 32, the bound.
    auto nestedBy = [](int depth) {
        QByteArray line = ServerPeer::line(QStringLiteral("CMPCGET"), {{QStringLiteral("pcounter"), QStringLiteral("0")}},
                                           QString(), QString(), QStringLiteral("QT27MV"), QStringLiteral("request"));
        line.insert(line.size() - 2, ",\"pad\":" + QByteArray(depth, '[') + QByteArray(depth, ']'));
        return line + "\r\n";
    };
    QTest::newRow("nesting at the bound") << nestedBy(JsonReader::MaxDepth - 1) << false << QString();
    QTest::newRow("nesting one past the bound")
        << nestedBy(JsonReader::MaxDepth) << false << "Refused 127.0.0.1: " + JsonReader::tooDeepMessage();
    // Anyone can compute both checksums: only the import's rules keep the copy.
    const QString wipe = QStringLiteral("{\"bands\": []");
    const QString wiping = wipe + QStringLiteral(",\"checksum\" : \"") + Tjsonutils::lineChecksum(wipe) + QStringLiteral("\"}");
    QTest::newRow("a document that would wipe the copy")
        << ServerPeer::line(QStringLiteral("CMPCPOST"),
                            {{QStringLiteral("pcounter"), QStringLiteral("0")},
                             {QStringLiteral("pmessagesize"), QString::number(wiping.size())},
                             {QStringLiteral("pdatapartsize"), QString::number(wiping.size())}},
                            wiping, QString(), QStringLiteral("QT27MV"), QStringLiteral("request")) + "\r\n"
        << false << "the import failed, the copy stays: Import was failed! (the document lacks the table artists)";
}

// Each row runs against a fresh server holding the fixture plus 5 songs. The copy fetched first is
// compared at the end with both the link and the database.
void TstQuorvelServer::garbage_endsTheConnection_andLeavesTheCopy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, midExport);
    QFETCH(QString, logged);
    TestHome serverHome;
    fillHome(serverHome, 5);
    ServerProcess server(Server, serverHome.path());
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    const QString old = fetchCopy(server.linkPort());

    LinkClient client(server.linkPort());
    if (midExport) {
        // Part 0 of a document of 9000 characters: the server asks for part 1.
        QVERIFY(client.startExport(9000));
    }
    client.sendRaw(bytes);
    // Rows with no expected log line must get an answer with a valid checksum, and nothing may be
    // logged as refused.
    if (logged.isEmpty()) {
        const auto answer = client.next();
        QVERIFY(answer && answer->checksumOk);
        QVERIFY(!server.log().contains(QStringLiteral("Refused")));
    } else {
        QByteArray heard;
        QVERIFY(client.waitClosed(&heard));
        QCOMPARE(heard, QByteArray());
        QVERIFY(server.waitForLog(logged));
    }
    QCOMPARE(fetchCopy(server.linkPort()), old);
    QCOMPARE(documentOf(serverHome.path()), old);
    QCOMPARE(server.terminate(), 0);
}

// The old document is taken from the database before the start, so it is unaffected by anything
// the server writes.
void TstQuorvelServer::sigterm_midTransfer_exitsZero_withTheCopyWhole()
{
    TestHome serverHome;
    fillHome(serverHome, 10);
    const QString old = documentOf(serverHome.path());
    ServerProcess server(Server, serverHome.path());
    QVERIFY2(server.start(), qPrintable(server.errorText()));

    LinkClient client(server.linkPort());
    // startExport leaves an export open at part 1 when SIGTERM arrives; 14000 is only a declared
    // size.
    QVERIFY(client.startExport(14000));

    // Even mid-transfer the server must exit 0, close the client, and log both the ended transfer
    // and its own stop. The database must be left as it was.
    QCOMPARE(server.terminate(), 0);
    QVERIFY(client.waitClosed());
    QVERIFY(server.log().contains(QStringLiteral("Transfer with 127.0.0.1 ended: the server stops (SIGTERM)")));
    QVERIFY(server.log().contains(QStringLiteral("Server stop (SIGTERM)")));
    QCOMPARE(documentOf(serverHome.path()), old);

    // Started again, it serves the same copy.
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    QCOMPARE(fetchCopy(server.linkPort()), old);
    QCOMPARE(server.terminate(), 0);
}

// A connection that says nothing, or trickles bytes that never make a message
// (NUL bytes never even fill the line), is closed by its deadline: bytes do
// not reset it. Meanwhile the link serves a client that talks.
void TstQuorvelServer::silenceAndTrickles_droppedByTheDeadline_whileOthersAreServed()
{
    TestHome serverHome;
    fillHome(serverHome, 5);
    ServerProcess server(Server, serverHome.path());
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    const QString copy = documentOf(serverHome.path());

    QElapsedTimer since;
    since.start();
    LinkClient silent(server.linkPort()), dripping(server.linkPort()), nuls(server.linkPort());
    QVERIFY(silent.connected() && dripping.connected() && nuls.connected());
    // A client that never connected counts as closed here; the check just before it requires all
    // three to connect.
    auto closed = [](LinkClient &c) { return !c.connected() || c.isClosed(); };
    int drops = 0;
    // Every 250 ms, for at most 15 s, each trickler sends one byte. Since drops starts at 0,
    // dripping sends '{' first, then '#', and so on. On the fifth round a full fetch must still be
    // served while the three connections are still open.
    while (since.elapsed() < 15000 && !(closed(silent) && closed(dripping) && closed(nuls))) {
        dripping.sendRaw(drops % 2 ? QByteArray("#") : QByteArray("{"));
        nuls.sendRaw(QByteArray(1, '\0'));
        ++drops;
        if (drops == 5)
            QCOMPARE(fetchCopy(server.linkPort()), copy);
        QTest::qWait(250);
    }
    QVERIFY2(closed(silent) && closed(dripping) && closed(nuls), "a connection outlived the deadline");
    // The link's deadline is 10 s.
    QVERIFY2(since.elapsed() < 13000, qPrintable(QString::number(since.elapsed())));
    QCOMPARE(server.terminate(), 0);
}

// Silent connections from a few addresses: each address is capped, and when
// every connection is taken the idlest makes way, so the leader gets through.
void TstQuorvelServer::crowdedLink_capsEachAddress_andTheIdlestMakesWayForTheLeader()
{
    TestHome serverHome;
    fillHome(serverHome, 5);
    Settings(serverHome.file(QStringLiteral("quorvel.ini"))).writeString(QStringLiteral("linkAcceptFrom"),
                                                                        QStringLiteral("127.0.0.0/8"));
    ServerProcess server(Server, serverHome.path());
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    const QString copy = documentOf(serverHome.path());

    std::vector<std::unique_ptr<LinkClient>> crowd;
    const auto open = [&](const QString &from) {
        crowd.push_back(std::make_unique<LinkClient>(server.linkPort(), QHostAddress(from)));
        return crowd.back()->connected();
    };
    for (int i = 0; i < LinkServer::MaxPerAddress; ++i)
        QVERIFY(open(QStringLiteral("127.0.0.2")));
    QVERIFY(open(QStringLiteral("127.0.0.2")));
    QVERIFY(crowd.back()->waitClosed());
    QVERIFY(server.waitForLog(QStringLiteral("Refused 127.0.0.2: %1 connections from this address are open already")
                                  .arg(LinkServer::MaxPerAddress)));
    crowd.pop_back();

    // The rest of the link's connections, from three more addresses.
    for (int a = 3; int(crowd.size()) < LinkServer::MaxConnections; ++a) {
        for (int i = 0; i < LinkServer::MaxPerAddress; ++i)
            QVERIFY(open(QStringLiteral("127.0.0.%1").arg(a)));
    }
    // Past the log's one line a second for refusals, so the next one is written.
    QTest::qWait(ThrottledLog::IntervalMs + 100);
    QCOMPARE(fetchCopy(server.linkPort()), copy);
    QVERIFY(server.waitForLog(QStringLiteral("Closed 127.0.0.2: idle the longest of %1, it made way for 127.0.0.1")
                                  .arg(LinkServer::MaxConnections)));
    QVERIFY(crowd.front()->waitClosed());
    QCOMPARE(server.terminate(), 0);
}

// Two editors export at once: the second is refused at once (its editor
// reports the failure), the first goes through. No export is lost silently.
void TstQuorvelServer::secondExport_isRefusedAtOnce_andItsEditorReportsIt()
{
    // The editor's 20 "second" songs make a document different from the server's copy.
    TestHome serverHome, editor;
    fillHome(serverHome, 5);
    ServerProcess server(Server, serverHome.path());
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    {
        auto db = editor.openDb();
        ExchangeFixture::populate(*db);
        addSongs(*db, 20, QStringLiteral("second"));
    }
    const QString second = documentOf(editor.path());

    // The first export has sent part 0 and waits for the server to ask for part 1.
    LinkClient first(server.linkPort());
    QVERIFY(first.startExport(9000));
    const ServerResult refused = exportInProcess(second, server.linkPort());
    QCOMPARE(refused.status, ServerResult::Disconnected);
    QCOMPARE(refused.key, QStringLiteral("expFailed"));
    QVERIFY(server.waitForLog(QStringLiteral("Refused 127.0.0.1: another export is under way")));

    // Once the first is gone, the next export goes through.
    first.sendRaw("#not a message#\r\n");
    QVERIFY(first.waitClosed());
    QCOMPARE(exportInProcess(second, server.linkPort()).status, ServerResult::Exported);
    QCOMPARE(fetchCopy(server.linkPort()), documentOf(serverHome.path()));
    QCOMPARE(server.terminate(), 0);
}

// A song the editor's dialog would never have taken is left out of the copy
// and listed in the log; the rest of the export goes in.
void TstQuorvelServer::oversizedSong_isLeftOutOfTheCopy()
{
    // The server starts on an empty home. Only the editor's database holds the fixture and the
    // oversized song.
    TestHome serverHome, editor;
    ServerProcess server(Server, serverHome.path());
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    {
        auto db = editor.openDb();
        ExchangeFixture::populate(*db);
        // LyricsBytes + 1 'l' characters are one byte each, so the lyrics are one byte over the
        // limit.
        QVERIFY(db->ExecSql(QStringLiteral("insert into songs values(500,'Huge',1,'',?,'00:03:00')"),
                            {QString(FieldLimits::LyricsBytes + 1, QLatin1Char('l'))}).ok());
    }
    // The export itself must succeed. Only the song is left out, and the log names the lyrics
    // limit.
    QCOMPARE(exportInProcess(documentOf(editor.path()), server.linkPort()).status, ServerResult::Exported);
    QVERIFY(server.waitForLog(QStringLiteral("lyrics is larger than 65536 bytes")));
    const QString copy = fetchCopy(server.linkPort());
    // The copy matches the server's database, still holds the fixture's "Song one" and has no
    // "Huge".
    QCOMPARE(copy, documentOf(serverHome.path()));
    QVERIFY(copy.contains(QStringLiteral("\"title\": \"Song one\"")));
    QVERIFY(!copy.contains(QStringLiteral("\"title\": \"Huge\"")));
    QCOMPARE(server.terminate(), 0);
}

// The leader's editor says what plays now over the link: the server takes a
// step its copy has, refuses one it has not, and keeps what plays across its
// own restart.
void TstQuorvelServer::liveStep_isTakenLoggedAndKeptAcrossARestart()
{
    TestHome serverHome;
    fillHome(serverHome, 0); // band 1's playlist 1 has three rows: a song, a break, a song
    Settings(serverHome.file(QStringLiteral("quorvel.ini"))).writeString(QStringLiteral("linkAcceptFrom"),
                                                                        QStringLiteral("127.0.0.1"));
    ServerProcess server(Server, serverHome.path());
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    // Each step opens its own connection and returns the single answer, or nullopt when the server
    // closes the connection without one.
    auto step = [&](const ServerPeer::Params &params) {
        LinkClient leader(server.linkPort());
        leader.request(QStringLiteral("CMPCLIVE"), params);
        return leader.next();
    };
    // Entry 2 is taken: the answer echoes itemnum and the log names band, playlist and entry.
    const auto taken = step({{"bandid", "1"}, {"listid", "1"}, {"itemnum", "2"}});
    QVERIFY(taken && taken->checksumOk);
    QCOMPARE(taken->cmd(), QStringLiteral("CMPCLIVE"));
    QCOMPARE(taken->param(QStringLiteral("itemnum")), QStringLiteral("2"));
    QVERIFY(server.waitForLog(QStringLiteral("Live from 127.0.0.1: band 1, playlist 1, entry 2")));

    // A row the playlist has not, and a playlist of another band, are refused unanswered.
    QVERIFY(!step({{"bandid", "1"}, {"listid", "1"}, {"itemnum", "4"}}));
    QVERIFY(server.waitForLog(QStringLiteral("Refused 127.0.0.1: playlist 1 has 3 entries, not 4")));
    QVERIFY(!step({{"bandid", "2"}, {"listid", "1"}, {"itemnum", "1"}}));
    QVERIFY(server.waitForLog(QStringLiteral("Refused 127.0.0.1: band 2 has no playlist 1")));

    // Only the link's accept list may lead: a step from elsewhere changes nothing.
    {
        LinkClient outsider(server.linkPort(), QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(outsider.connected());
        outsider.request(QStringLiteral("CMPCLIVE"), {{"bandid", "1"}, {"listid", "1"}, {"itemnum", "3"}});
        QVERIFY(outsider.waitClosed());
        QVERIFY(server.waitForLog(QStringLiteral("Refused 127.0.0.2: not in linkAcceptFrom")));
        // No "entry 3" line may appear, so the outsider's step was never taken.
        QVERIFY(!server.log().contains(QStringLiteral("entry 3")));
    }

    // After a stop and a new start, live.json in the server's home must hold exactly entry 2. The
    // refused steps and the outsider's step left it unchanged.
    QCOMPARE(server.terminate(), 0);
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    QFile kept(serverHome.file(QStringLiteral("live.json")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("{\"band\":1,\"playlist\":1,\"entry\":2}"));
    kept.close();
    // A step carrying only itemnum 0 ends the live state, logged as "ended".
    const auto stopped = step({{"itemnum", "0"}});
    QVERIFY(stopped && stopped->checksumOk);
    QVERIFY(server.waitForLog(QStringLiteral("Live from 127.0.0.1: ended")));
    QCOMPARE(server.terminate(), 0);
}

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The .moc include supplies the
// meta-object code for a Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TstQuorvelServer)
#include "tst_quorvelserver.moc"
