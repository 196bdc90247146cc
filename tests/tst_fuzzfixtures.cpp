// SPDX-License-Identifier: MIT
// Every input a fuzz target ever crashed on (tests/fixtures/fuzz/<target>/)
// goes through the same reader again: it must be refused or read, with the
// database intact and no transaction left open.
#include "ExchangeFixture.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "exchange/DocumentImport.h"
#include "exchange/ImportPipeline.h"
#include "store/TDBMaint.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
const QString Break = QStringLiteral("BREAK");
} // namespace

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void addFixtures(const char *target)
{
    QTest::addColumn<QString>("path");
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
        QVERIFY(!db->InTransaction());
        QVERIFY(report.size() < 2000);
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
        QVERIFY(result.report.size() < 2000);
        if (!result.ok())
            QCOMPARE(ExchangeFixture::snapshot(*db), before);
    }

    void settings_read_data() { addFixtures("fuzz_settings"); }
    void settings_read()
    {
        QFETCH(QString, path);
        TestHome home;
        const QString copy = home.file(QStringLiteral("quorvel.ini"));
        QVERIFY(QFile::copy(path, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        Settings settings(copy);
        settings.readString(QStringLiteral("server"), QString());
        QVERIFY(settings.writeString(QStringLiteral("fuzzValue"), QStringLiteral("x")));
        QCOMPARE(Settings(copy).readString(QStringLiteral("fuzzValue"), QString()), QStringLiteral("x"));
    }
};

QTEST_GUILESS_MAIN(TestFuzzFixtures)
#include "tst_fuzzfixtures.moc"
