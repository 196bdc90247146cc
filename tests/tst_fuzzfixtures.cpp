// SPDX-License-Identifier: MIT
// Every input a fuzz target ever failed on (tests/fixtures/fuzz/<target>/)
// goes through the same reader again: it must be refused or read, with the
// database intact and no transaction left open.
#include "ExchangeFixture.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "catalogue/SongTransfer.h"
#include "exchange/DocumentImport.h"
#include "exchange/ImportPipeline.h"
#include "exchange/ServerLines.h"
#include "exchange/SoapClient.h"
#include "exchange/Tjsonutils.h"
#include "exchange/WsdlReader.h"
#include "store/TDBMaint.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// Passed to importFullDbDocument as its third argument in document_readOrRefused.
const QString Break = QStringLiteral("BREAK");
} // namespace

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable file yields an empty array, which the readers then get as input like any
    // other.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void addFixtures(const char *target)
{
    QTest::addColumn<QString>("path");
    // QUORVEL_FIXTURES comes from the build. Only files are listed, sorted by name, so the rows
    // keep a stable order; a missing or empty folder yields no rows.
    const QDir dir(QStringLiteral(QUORVEL_FIXTURES "/fuzz/") + QLatin1String(target));
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}
} // namespace

class TestFuzzFixtures : public QObject
{
    Q_OBJECT

private slots:

    void document_readOrRefused_data() { addFixtures("fuzz_document"); }
    void document_readOrRefused()
    {
        QFETCH(QString, path);
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto before = ExchangeFixture::snapshot(*db);
        bool ok = false;
        const QString report = importFullDbDocument(QString::fromUtf8(readAll(path)), *db, Break, &ok);
        // Whether the document was read or refused, no transaction may be left open and the report
        // stays under 2000 characters.
        QVERIFY(!db->InTransaction());
        QVERIFY(report.size() < 2000);
        // A read document may change the data, so only a refused one must leave the snapshot as it
        // was.
        if (!ok)
            QCOMPARE(ExchangeFixture::snapshot(*db), before);
    }

    void backup_readOrRefused_data() { addFixtures("fuzz_backup"); }
    void backup_readOrRefused()
    {
        QFETCH(QString, path);
        TestHome home;
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        const auto before = ExchangeFixture::snapshot(*db);
        const ImportResult result = ImportPipeline::restoreFile(*db, path, home.importOptions());
        QVERIFY(!db->InTransaction());
        // The main report is bounded apart from the skipped-rows report, which has its own cap,
        // SkippedRows::MaxReportChars.
        QVERIFY(result.report.size() - result.skippedReport.size() < 2000);
        QVERIFY(result.skippedReport.size() <= SkippedRows::MaxReportChars);
        if (!result.ok())
            QCOMPARE(ExchangeFixture::snapshot(*db), before);
    }

    void serverLines_readOrRefused_data() { addFixtures("fuzz_serverlines"); }
    void serverLines_readOrRefused()
    {
        QFETCH(QString, path);
        ServerLines lines;
        int read = 0, saidWhy = 0;
        lines.feed(readAll(path), [&](const QByteArray &line) {
            Tjsonutils msg;
            const bool valid = msg.parseMessage(line);
            // A line counts when its validity and its error agree: valid with no error, or invalid
            // with a reason.
            saidWhy += valid == msg.error.isEmpty() ? 1 : 0;
            ++read;
            return true;
        });
        QVERIFY(read > 0);
        // Every line fed must count, and the fixture must yield at least one line.
        QCOMPARE(saidWhy, read);
    }

    void soap_readOrRefused_data() { addFixtures("fuzz_soap"); }
    void soap_readOrRefused()
    {
        QFETCH(QString, path);
        const QByteArray bytes = readAll(path);
        const SoapResult reply = SoapClient::readReply(bytes);
        QCOMPARE(reply.ok(), reply.error.isEmpty());
        WsdlDescription description;
        QString error;
        // Every URL the reader asks for gets the same fixture bytes, so any import it follows
        // leads back to the same input.
        const auto fetch = [&](const QUrl &, QByteArray &text, QString *) {
            text = bytes;
            return true;
        };
        const bool read = WsdlReader::read(bytes, QUrl(QStringLiteral("http://127.0.0.1/ws?wsdl")),
                                           QStringLiteral("hbWebService"), QStringLiteral("hbWebServicePort"), fetch,
                                           4, description, &error);
        // The reader returns true exactly when it leaves no error.
        QCOMPARE(read, error.isEmpty());
    }

    void songCsv_readOrRefused_data() { addFixtures("fuzz_songcsv"); }
    void songCsv_readOrRefused()
    {
        QFETCH(QString, path);
        TestHome home;
        auto db = home.openDb();
        const SongTransfer::Plan plan = SongTransfer::plan(*db, SongTransfer::readCsv(readAll(path)));
        QVERIFY(plan.rows.size() <= SongTransfer::MaxSongRows);
        for (const SongTransfer::Row &row : plan.rows) {
            // Rows that are not refused carry no NUL character in title, artist or link.
            if (row.outcome != SongTransfer::Refused)
                QVERIFY(!row.title.contains(QChar()) && !row.artist.contains(QChar()) && !row.link.contains(QChar()));
        }
    }

    void songXlsx_readOrRefused_data() { addFixtures("fuzz_songxlsx"); }
    void songXlsx_readOrRefused()
    {
        QFETCH(QString, path);
        const SongTransfer::Table table = SongTransfer::readXlsx(path);
        // A table never holds both an error and rows, and each row has at most 16384 cells.
        QVERIFY(table.error.isEmpty() || table.rows.isEmpty());
        QVERIFY(table.rows.size() <= SongTransfer::MaxSongRows);
        for (const QStringList &row : table.rows)
            QVERIFY(row.size() <= 16384);
    }

    void settings_read_data() { addFixtures("fuzz_settings"); }
    void settings_read()
    {
        QFETCH(QString, path);
        TestHome home;
        const QString copy = home.file(QStringLiteral("quorvel.ini"));
        QVERIFY(QFile::copy(path, copy));
        // The copy may keep read-only permissions from the fixture, so the owner gets read and
        // write before the write below.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        Settings settings(copy);
        // The value read is ignored; the read only has to cope with the fixture.
        settings.readString(QStringLiteral("server"), QString());
        QVERIFY(settings.writeString(QStringLiteral("fuzzValue"), QStringLiteral("x")));
        // A new Settings on the same file reads the value back, so the write reached the file.
        QCOMPARE(Settings(copy).readString(QStringLiteral("fuzzValue"), QString()), QStringLiteral("x"));
    }
};

QTEST_GUILESS_MAIN(TestFuzzFixtures)
#include "tst_fuzzfixtures.moc"
