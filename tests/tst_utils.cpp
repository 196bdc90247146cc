// SPDX-License-Identifier: MIT
// Text, file and network helpers, the date formatter and the SQL helper functions.
#include "store/DateFormat.h"
#include "store/TDBMaint.h"
#include "store/Utils.h"
#include "testsupport/TestHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

class TstUtils : public QObject
{
    Q_OBJECT

private slots:
    void quoteSql_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The text is wrapped in single quotes and each inner single quote is doubled. Empty text
        // gives ''.
        QTest::newRow("inner quote doubled") << "O'Brien" << "'O''Brien'";
        QTest::newRow("empty") << "" << "''";
        QTest::newRow("double quotes untouched") << "a\"b" << "'a\"b'";
    }

    void quoteSql()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(QuoteSql(text), expected);
    }

    void quoteSql_roundTripsThroughTheEngine()
    {
        TestHome home;
        auto db = home.openDb();
        // The database engine must read the quoted literal back as the original text.
        QCOMPARE(db->FirstRowText("select " + QuoteSql("Rock'n Roll")).value, QString("Rock'n Roll"));
    }

    void posFrom_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        // Positions are 1-based and 0 means no match. Starting at 3 in "abcabc" skips the b at 2
        // and finds the one at 5.
        QTest::newRow("from the beginning") << "b" << "abcabc" << 1 << 2;
        QTest::newRow("at the start position") << "b" << "abcabc" << 2 << 2;
        QTest::newRow("second occurrence") << "b" << "abcabc" << 3 << 5;
        // Start 7 lies past the end of the six-character text and gives 0 rather than an error.
        QTest::newRow("past the last match") << "b" << "abcabc" << 6 << 0;
        QTest::newRow("past the end") << "b" << "abcabc" << 7 << 0;
        QTest::newRow("not there") << "x" << "abcabc" << 1 << 0;
        // The result is the position of the first character of the match.
        QTest::newRow("longer sub") << "bca" << "abcabc" << 1 << 2;
    }

    void posFrom()
    {
        QFETCH(QString, sub);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, expected);
        QCOMPARE(PosFrom(sub, text, start), expected);
    }

    void safeFileName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("colon and slash") << "AC/DC: Live" << "AC_DC_ Live";
        QTest::newRow("full stop too") << "list.2020" << "list_2020";
        // Backslash, full stop, slash, colon, asterisk, question mark, double quote, less-than,
        // greater-than, apostrophe, backtick and bar each become an underscore.
        QTest::newRow("all twelve") << "\\./:*?\"<>'`|" << "____________";
        // Accented letters, spaces, hyphens and digits stay unchanged.
        QTest::newRow("others kept") << "Árvíztűrő tükörfúrógép - 1" << "Árvíztűrő tükörfúrógép - 1";
    }

    void safeFileName()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(SafeFileName(text), expected);
    }

    void stripLeadingZeros_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("007") << "007" << "7";
        QTest::newRow("000") << "000" << "0";
        QTest::newRow("05") << "05" << "5";
        // Both all zeros and empty text give "0", never an empty string.
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("inner zeros kept") << "0100" << "100";
        QTest::newRow("no zeros") << "42" << "42";
    }

    void stripLeadingZeros()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StripLeadingZeros(text), expected);
    }

    void visibleText_escapesControlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepLineBreaks");
        QTest::addColumn<QString>("shown");
        // Each control character becomes \x followed by two uppercase hex digits. ESC becomes
        // \x1B.
        QTest::newRow("terminal escape") << QStringLiteral("a\x1b[2Jb") << false << QStringLiteral("a\\x1B[2Jb");
        // DEL and the C1 character U+0085 are escaped too, while ő is kept.
        QTest::newRow("bell, DEL and C1") << QStringLiteral("\x07\x7f\u0085ő") << false
                                          << QStringLiteral("\\x07\\x7F\\x85ő");
        QTest::newRow("line breaks in a cell") << QStringLiteral("a\r\n\tb") << false << QStringLiteral("a\\x0D\\x0A\\x09b");
        // With keepLineBreaks set, CR, LF and tab pass through, but ESC is still escaped.
        QTest::newRow("line breaks in a message") << QStringLiteral("a\r\n\tb\x1b") << true
                                                  << QStringLiteral("a\r\n\tb\\x1B");
        // Text that already looks like an escape, a backslash followed by x, is left as it is. The
        // emoji is kept.
        QTest::newRow("plain text") << QStringLiteral("Árvíztűrő 😀 \\x") << false << QStringLiteral("Árvíztűrő 😀 \\x");
    }
    void visibleText_escapesControlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(bool, keepLineBreaks);
        QFETCH(QString, shown);
        QCOMPARE(VisibleText(text, keepLineBreaks), shown);
    }

    void listFolder_listsMatchingEntriesWithoutChangingTheCurrentFolder()
    {
        TestHome home;
        QDir dir(home.path());
        QVERIFY(dir.mkdir("Savings"));
        QVERIFY(dir.mkdir("Other"));
        // The files are created out of order, and the listing must come back sorted and joined by
        // CR LF.
        for (const char *name : {"b.txt", "a.txt", "c.json"}) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString before = QDir::currentPath();

        QCOMPARE(ListFolder(home.path(), "*.txt", false), QString("a.txt\r\nb.txt"));
        QCOMPARE(ListFolder(home.path(), "*", false), QString("a.txt\r\nb.txt\r\nc.json"));
        // Three files plus the two folders in brackets make five lines. The order of the folders
        // is not checked.
        const QStringList withFolders = ListFolder(home.path(), "*", true).split("\r\n");
        QCOMPARE(withFolders.size(), 5);
        QVERIFY(withFolders.contains("[Savings]"));
        QVERIFY(withFolders.contains("[Other]"));
        QVERIFY(withFolders.contains("c.json"));
        // A pattern that matches nothing, and a folder that does not exist, both give an empty
        // string.
        QCOMPARE(ListFolder(home.path(), "*.none", true), QString());
        QCOMPARE(ListFolder(dir.filePath("missing"), "*", true), QString());
        QCOMPARE(QDir::currentPath(), before);
    }

    void listFolder_unreadableFolder_isEmpty()
    {
        TestHome home;
        QDir dir(home.path());
        QVERIFY(dir.mkdir("locked"));
        const QString locked = dir.filePath("locked");
        QFile f(locked + "/inside.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        // If a plain QDir can still list the locked folder, the process reads any folder and the
        // empty result cannot be shown.
        const bool stillReadable = !QDir(locked).entryList(QDir::Files).isEmpty();
        const QString listed = ListFolder(locked, "*", true);
        // Read, write and execute rights for the owner come back before the skip or the
        // comparison, so the folder is restorable whichever way the test ends.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (stillReadable)
            QSKIP("running with rights that read any folder");
        QCOMPARE(listed, QString());
    }

    void localAddressText_isFourDecimalBytes()
    {
        const QString text = LocalAddressText();
        static const QRegularExpression quad("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$");
        const auto m = quad.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        const uint32_t a = LocalAddress();
        QCOMPARE(m.captured(1).toUInt(), a >> 24);
        QCOMPARE(m.captured(4).toUInt(), a & 0xFF);
    }

    void localMac_isEmptyOrSixUpperCaseHexBytes()
    {
        const QString mac = LocalMac();
        static const QRegularExpression form("^([0-9A-F]{2}:){5}[0-9A-F]{2}$");
        // Empty is accepted when there is no address. Otherwise it must be six uppercase hex pairs
        // joined by colons.
        QVERIFY2(mac.isEmpty() || form.match(mac).hasMatch(), qPrintable(mac));
    }

    void dateFormat_toQtPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("english catalogue") << "mm/dd/yyyy hh:mm" << "05/01/2020 20:07";
        QTest::newRow("hungarian catalogue") << "yyyy.mm.dd. hh:mm" << "2020.05.01. 20:07";
        QTest::newRow("nn is minutes") << "yyyy-mm-dd hh:nn:ss" << "2020-05-01 20:07:09";
        // mm means minutes only right after hh. Everywhere else it is the month, and nn is always
        // minutes.
        QTest::newRow("mm right after hh") << "hh mm" << "20 07";
        QTest::newRow("mm before hh is the month") << "mm hh" << "05 20";
        // The single-letter forms drop the leading zeros: day 1, month 5, hour 20, minute 7, and
        // yy gives 20.
        QTest::newRow("short forms") << "d/m/yy h:n" << "1/5/20 20:7";
        QTest::newRow("quoted text") << "yyyy \"at\" hh:mm" << "2020 at 20:07";
    }

    void dateFormat_toQtPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        const QDateTime dt(QDate(2020, 5, 1), QTime(20, 7, 9));
        QCOMPARE(DateFormat::format(dt, pattern), expected);
    }

    void dateFormat_storedFormRoundTrips()
    {
        const QDateTime dt(QDate(2021, 12, 31), QTime(23, 59, 58));
        // The stored form is year-month-day with a 24-hour time. Parsing also accepts it without
        // seconds, and rejects text that is not a date.
        QCOMPARE(DateFormat::toStored(dt), QString("2021-12-31 23:59:58"));
        QCOMPARE(DateFormat::parseStored("2021-12-31 23:59:58"), dt);
        QCOMPARE(DateFormat::parseStored("2021-12-31 23:59"), QDateTime(QDate(2021, 12, 31), QTime(23, 59)));
        QVERIFY(!DateFormat::parseStored("not a date").isValid());
    }

    void sqlFunctions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ucase is Unicode-aware") << "select ucase('árvíztűrő tükörfúrógép')" << "ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP";
        // SQLite's built-in upper changes only ASCII letters, so á stays lower case and the
        // comparison gives 0.
        QTest::newRow("upper is not") << "select upper('á') = 'Á'" << "0";
        // RIGHT is a join keyword to SQLite, so the function is called by its quoted name.
        QTest::newRow("right") << "select \"right\"('00:03:15', 5)" << "03:15";
        // The count is in characters, not bytes: the last two of tűrő are rő.
        QTest::newRow("right counts characters") << "select \"right\"('tűrő', 2)" << "rő";
        QTest::newRow("right longer than text") << "select \"right\"('ab', 5)" << "ab";
        QTest::newRow("right zero") << "select \"right\"('ab', 0)" << "";
        QTest::newRow("formatdate english")
            << "select formatdate('2020-05-01 20:07:00', 'mm/dd/yyyy hh:mm')" << "05/01/2020 20:07";
        QTest::newRow("formatdate hungarian")
            << "select formatdate('2020-05-01 20:07:00', 'yyyy.mm.dd. hh:mm')" << "2020.05.01. 20:07";
        // A value that cannot be read as a date comes back unchanged.
        QTest::newRow("formatdate of no date") << "select formatdate('soon', 'yyyy')" << "soon";
        // Both functions return null for a null argument, so each ifnull adds an N.
        QTest::newRow("null stays null") << "select ifnull(ucase(null), 'N') || ifnull(\"right\"(null, 1), 'N')" << "NN";
    }

    void sqlFunctions()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        TestHome home;
        auto db = home.openDb();
        const ResultOf<QString> text = db->FirstRowText(sql);
        QCOMPARE(text.value, expected);
        QVERIFY2(text.ok(), qPrintable(text.error));
    }

    void ucase_comparesMemberNamesIgnoringCase()
    {
        TestHome home;
        auto db = home.openDb();
        QVERIFY(db->ExecSql("insert into members values(0, 'Ödön', 'Szűcs', 'Ödi')").ok());
        // ucase on both sides makes the match ignore case for accented letters too, so SZŰCS and
        // ödön find the inserted row.
        QCOMPARE(db->RecordCount("select * from members where ucase(sname)=ucase(?) and ucase(fname)=ucase(?)",
                                 {"SZŰCS", "ödön"}).value,
                 1);
    }
};

QTEST_GUILESS_MAIN(TstUtils)
#include "tst_utils.moc"
