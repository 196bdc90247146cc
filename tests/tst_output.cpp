// SPDX-License-Identifier: MIT
// The printed playlist (read back from its PDF with a text extractor) and the
// workbooks (read back with a spreadsheet library).
#include "testsupport/TestHome.h"

#include "base/texts/Texts.h"
#include "catalogue/ExportQueries.h"
#include "playlists/PlaylistExport.h"
#include "playlists/PlaylistOps.h"
#include "playlists/PlaylistReport.h"
#include "store/TDBMaint.h"
#include "store/TDataset.h"
#include "store/Workbook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTest>

#include <algorithm>

namespace {

// Tests the playlist and catalogue output: workbook file names, workbook contents read back
// through a Python openpyxl script, the rows the printed playlist builds from a dataset, cleanup
// after a failed write, and the layout of the printed PDF located word by word with pdftotext
// -bbox. Each data test opens a fresh TestHome database and loads it with fill(). It then opens a
// dataset through PlaylistExport, ExportQueries or PlaylistOps and hands it to Workbook or
// PlaylistReport. pdfWords, find and pageNumbers turn a PDF into positioned words. readWorkbook
// and cell turn a workbook into JSON indexed by zero-based row and column.
struct Word
{
    // The word's text exactly as captured between the tags; XML entities are not unescaped.
    QString text;
    double x = 0; // points from the page's left edge
    double y = 0; // points from the page's top edge
    // Page number counted from 1 in the order of the <page> elements; 0 only for a word before any
    // page element.
    int page = 0;
};

// Every word of the PDF with its position, as pdftotext -bbox reports them.
QList<Word> pdfWords(const QString &path)
{
    // With -bbox, pdftotext writes XHTML with one <word> element per line and its box as
    // attributes; "-" sends it to standard output.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // A missing tool, a run longer than 30 seconds or a failing exit gives an empty list, which
    // the caller checks with isEmpty.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QList<Word> words;
    int page = 0;
    // Only xMin and yMin are kept, since the tests compare left edges and tops. The max attributes
    // are still matched so that the text is the third capture.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // The <page line comes before that page's words, so the counter is already right for the
        // words that follow; the first page becomes 1.
        if (line.contains(QLatin1String("<page ")))
            ++page;
        const auto m = word.match(line);
        if (m.hasMatch())
            words << Word{m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble(), page};
    }
    return words;
}

// Returns the first word with exactly this text on the page, or nullptr. The pointer points into
// words and is valid only while that list lives unchanged.
const Word *find(const QList<Word> &words, const QString &text, int page = 1)
{
    for (const Word &w : words)
        if (w.text == text && w.page == page)
            return &w;
    return nullptr;
}

// The page numbers as printed on `page`: the words of the line above the
// column headings ("Nr."), between 3 and 5 inches from the left edge, left
// to right, joined ("2/1").
QString pageNumbers(const QList<Word> &words, int page)
{
    // The "Nr." heading anchors the search, because the page numbers sit on the line just above
    // it.
    const auto nr = std::find_if(words.cbegin(), words.cend(),
                                 [page](const Word &w) { return w.page == page && w.text == QLatin1String("Nr."); });
    if (nr == words.cend())
        return QStringLiteral("(no headings on page %1)").arg(page);
    QList<Word> line;
    for (const Word &w : words)
        if (w.page == page && w.x > 3.0 * 72 && w.x < 5.0 * 72 && w.y < nr->y - 0.05 * 72 && w.y > nr->y - 0.3 * 72)
            line << w;
    // Sorting by left edge makes the result independent of the order pdftotext listed the words.
    // Joining adds no spaces, so "2/1" gives the same string whether printed as one word or three.
    std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.x < b.x; });
    QString text;
    for (const Word &w : line)
        text += w.text;
    return text;
}

// The workbook as openpyxl reads it: sheet name, cell values with their types,
// and the look of a few cells.
QJsonObject readWorkbook(const QString &path)
{
    // The script prints one JSON object: the sheet names, every row with each cell either null or
    // a [type name, value] pair, the font and borders of A1, B2 and C3, and the widths of columns
    // A and B. A side without a border comes out as null.
    const char *script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def look(c):
    return {"bold": bool(c.font.b), "size": c.font.sz, "top": c.border.top.style, "left": c.border.left.style,
            "bottom": c.border.bottom.style, "right": c.border.right.style}
rows = [[None if v is None else [type(v).__name__, v] for v in r] for r in ws.iter_rows(values_only=True)]
print(json.dumps({"sheets": wb.sheetnames, "rows": rows, "b2": look(ws["B2"]), "a1": look(ws["A1"]),
                  "c3": look(ws["C3"]), "widthB": ws.column_dimensions["B"].width, "widthA": ws.column_dimensions["A"].width}))
)";
    QProcess p;
    // With -c, the path that follows the script becomes sys.argv[1].
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        // Python's traceback goes to the test log. The empty object returned next makes every
        // later comparison fail.
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Returns the cell as [type name, value]. A null cell or an index out of range gives an empty
// array, which isEmpty() detects.
QJsonArray cell(const QJsonObject &book, int row, int column)
{
    return book.value(QStringLiteral("rows")).toArray().at(row).toArray().at(column).toArray();
}

void fill(TDBMaint &db)
{
    // The values are positional, so they follow each table's column order; a column added to a
    // table breaks these statements. The song with id 0 is not inserted here and is only renamed
    // BREAK; playlist rows that use song 0 are the break the tests look for.
    const QStringList sql = {
        "insert into bands values(1,'Alpha')",
        "insert into artists values(1,'Art')",
        "insert into songs values(1,'Song one',1,'http://x','','00:03:10'),(2,'Two',1,'','','00:04:00'),"
        "(3,'Lonely',1,'','','00:01:00')",
        "insert into songgroups values(1,'Rock')",
        "insert into songgroupsof values(1,1)",
        "insert into members values(1,'Anna','Kiss','Anni')",
        "insert into memberof values(1,1)",
        "insert into repertoire values(1,0,-1,-1),(1,1,1,1),(1,2,1,0),(1,3,1,1)",
        "insert into repcfg values(1,1,'Base config',0)",
        // Song 3 has no key: it is left out of the repertoire sheet.
        "insert into songcfg values(1,0,-1,0,-1,-1,''),(1,1,1,120,0,5,'intro'),(1,2,-1,90,1,3,NULL),"
        "(1,3,1,100,0,-1,'')",
        "update songs set title='BREAK' where id=0",
        "insert into programname values(1,'Gala')",
        "insert into programme values(1,1,1,'2013-05-31 19:00:00','Hall',0,0)",
        "insert into lists values(1,1,0,'1.'),(0,1,1,''),(2,1,2,'2.')",
        "insert into profiles values(1,1,'Base profile',0),(2,1,'Slow',1)",
        "insert into songprofile values(1,2),(2,2)",
    };
    for (const QString &s : sql) {
        // A failing statement records a failure carrying the database error and the statement
        // itself.
        const Result r = db.ExecSql(s);
        QVERIFY2(r.ok(), qPrintable(r.error + QStringLiteral(": ") + s));
    }
}

} // namespace

class TstOutput : public QObject
{
    Q_OBJECT
private slots:

    void fileName_cleansCaptionAndTime()
    {
        const QString prefix = Workbook::cleanPrefix(QStringLiteral("Gala (05/31/2013 19:00) Hall"));
        // Spaces, slashes and colons all become underscores.
        QCOMPARE(prefix, QStringLiteral("Gala_(05_31_2013_19_00)_Hall"));
        const QString name = Workbook::fileName(prefix, QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
        QVERIFY2(name.startsWith(QStringLiteral("Gala_(05_31_2013_19_00)_Hall_")), qPrintable(name));
        QVERIFY(name.endsWith(QStringLiteral(".xlsx")));
        // Worked numbers: the prefix has 28 characters, so the stamp starts at index 29 after the
        // joining underscore, and chopped(5) drops ".xlsx".
        const QString stamp = name.mid(prefix.size() + 1).chopped(5);
        // The stamp may hold no space, dot, colon, slash or backslash.
        QVERIFY2(!stamp.contains(QRegularExpression(QStringLiteral("[ .:/\\\\]"))), qPrintable(stamp));
        // Minutes 05 and seconds 07 must both appear, so the stamp includes seconds.
        QVERIFY(stamp.contains(QStringLiteral("05")) && stamp.contains(QStringLiteral("07")));
        // An empty prefix must not leave a leading underscore.
        QVERIFY(Workbook::fileName(QString()).at(0) != QLatin1Char('_'));
        // The long time is hours, minutes and seconds: no time-zone name after them.
        for (const char *zone : {"UTC", "Europe/Budapest"}) {
            const QDateTime when(QDate(2026, 12, 13), QTime(9, 25, 4), QTimeZone(zone));
            const QString named = Workbook::fileName(prefix, when);
            // The zone's abbreviation is non-empty, so the contains check that follows can
            // actually catch it.
            QVERIFY2(!when.timeZoneAbbreviation().isEmpty(), zone);
            QVERIFY2(!named.contains(when.timeZoneAbbreviation()), qPrintable(named));
            // Either the bare minutes and seconds or those followed by "_AM" pass, so the test
            // holds under both 12-hour and 24-hour locales.
            QVERIFY2(named.endsWith(QStringLiteral("2504.xlsx")) || named.endsWith(QStringLiteral("2504_AM.xlsx")),
                     qPrintable(named));
        }
    }

    void playlistWorkbook_titleTypedCellsBreaksAndLook()
    {
        TestHome home;
        auto db = home.openDb();
        fill(*db);
        TDataset rows(*db);
        // Opens the playlist filled by fill(); on failure the dataset's last error is reported.
        QVERIFY2(PlaylistExport::openPlaylist(rows, BandId(1), 1, QStringLiteral("1")), qPrintable(rows.lastError()));
        // The call takes the target folder (XLS under the home), the file-name prefix, the sheet
        // name, the font size 16 that B2 is checked for, and the caption written in the top row.
        // The returned path starts with the cleaned prefix.
        const Workbook::Result written = Workbook::ExportToWorkbook(
            rows, home.file(QStringLiteral("XLS")), QStringLiteral("Gala"), QStringLiteral("Lista"), 16, true,
            QStringLiteral("Gala (05/31/2013 19:00) Hall"));
        QVERIFY2(written.ok(), qPrintable(written.error));
        QVERIFY(written.path.startsWith(home.file(QStringLiteral("XLS/Gala_"))));
        const QJsonObject book = readWorkbook(written.path);
        QCOMPARE(book.value(QStringLiteral("sheets")).toArray().first().toString(), QStringLiteral("Lista"));
        // Row 0 holds the caption in column B and leaves column A empty; song rows follow from row
        // 1.
        QVERIFY(cell(book, 0, 0).isEmpty());
        QCOMPARE(cell(book, 0, 1).at(1).toString(), QStringLiteral("Gala (05/31/2013 19:00) Hall"));
        QCOMPARE(cell(book, 1, 0).at(1).toString(), QStringLiteral("1."));
        // openpyxl reports the Python type name, so "int" proves the code was written as a number,
        // not as text.
        QCOMPARE(cell(book, 1, 2).at(0).toString(), QStringLiteral("int")); // the code is a number
        QCOMPARE(cell(book, 1, 2).at(1).toInt(), 1);
        QCOMPARE(cell(book, 1, 3).at(1).toString(), QStringLiteral("F"));
        QCOMPARE(cell(book, 1, 4).at(1).toString(), QStringLiteral("Anni"));
        // The break: its title, and a blank for code, key and singer.
        QCOMPARE(cell(book, 2, 1).at(1).toString(), QStringLiteral("BREAK"));
        // A blank may be written as spaces, hence trimmed(). A missing cell also reads as empty.
        for (int c : {2, 3, 4})
            QVERIFY(cell(book, 2, c).at(1).toString().trimmed().isEmpty());
        // B2 is a cell of the first song row: it must be bold, at the given size, with thin top
        // and left borders.
        const QJsonObject b2 = book.value(QStringLiteral("b2")).toObject();
        QVERIFY(b2.value(QStringLiteral("bold")).toBool());
        QCOMPARE(b2.value(QStringLiteral("size")).toDouble(), 16.0);
        QCOMPARE(b2.value(QStringLiteral("top")).toString(), QStringLiteral("thin"));
        QCOMPARE(b2.value(QStringLiteral("left")).toString(), QStringLiteral("thin"));
        // Inner borders only: the block's outer edge stays open.
        QVERIFY(book.value(QStringLiteral("a1")).toObject().value(QStringLiteral("top")).isNull());
        QVERIFY(book.value(QStringLiteral("a1")).toObject().value(QStringLiteral("left")).isNull());
        // The title column B must be wider than the number column A.
        QVERIFY(book.value(QStringLiteral("widthB")).toDouble() > book.value(QStringLiteral("widthA")).toDouble());
    }

    void profileAndRepertoireWorkbooks_rowsAsTheStatementsSay()
    {
        TestHome home;
        auto db = home.openDb();
        fill(*db);
        TDataset rows(*db);
        // Through songprofile, profile 2 holds songs 1 and 2, so the sheet has a title row and two
        // song rows.
        QVERIFY(ExportQueries::openProfile(rows, BandId(1), QStringLiteral("2")));
        Workbook::Result written = Workbook::ExportToWorkbook(rows, home.path(), QStringLiteral("Slow"),
                                                              QStringLiteral("Profil"), 16, true, QStringLiteral("Slow"));
        QVERIFY2(written.ok(), qPrintable(written.error));
        QJsonObject book = readWorkbook(written.path);
        QCOMPARE(book.value(QStringLiteral("sheets")).toArray().first().toString(), QStringLiteral("Profil"));
        QCOMPARE(book.value(QStringLiteral("rows")).toArray().size(), 3);
        QCOMPARE(cell(book, 1, 1).at(1).toString(), QStringLiteral("Song one"));
        QCOMPARE(cell(book, 2, 2).at(1).toString(), QStringLiteral("Art"));

        // Reopening the same dataset replaces the profile statement with the repertoire one.
        QVERIFY(ExportQueries::openRepertoire(rows, BandId(1), QStringLiteral("1")));
        written = Workbook::ExportToWorkbook(rows, home.path(), QStringLiteral("Alpha_repertoire"),
                                             QStringLiteral("Repertoire"), 16, true, QStringLiteral("Alpha_Repertoire"));
        QVERIFY2(written.ok(), qPrintable(written.error));
        book = readWorkbook(written.path);
        const QJsonArray all = book.value(QStringLiteral("rows")).toArray();
        QCOMPARE(all.size(), 3); // title, songs 1 and 2; song 3 has no key
        QCOMPARE(all.at(1).toArray().size(), 12);
        QCOMPARE(cell(book, 1, 7).at(0).toString(), QStringLiteral("int"));
        QCOMPARE(cell(book, 1, 8).at(1).toString(), QStringLiteral(" 4/4"));
        QCOMPARE(cell(book, 2, 8).at(1).toString(), QStringLiteral(" 3/4"));
        // The last repertoire value decides the word: song 1 has 1 and shows Active, song 2 has 0
        // and shows Inactive.
        QCOMPARE(cell(book, 1, 11).at(1).toString(), QStringLiteral("Active"));
        QCOMPARE(cell(book, 2, 11).at(1).toString(), QStringLiteral("Inactive"));
    }

    void printedRows_breakWithoutSingerOrKey_songsAsTheGridShowsThem_data()
    {
        // One row gives the reserved member a visible sign as nickname, the other a blank. Either
        // way, the printed singer must equal that nickname.
        QTest::addColumn<QString>("noSinger"); // the reserved member's nickname, as the grid shows it
        QTest::newRow("a sign for no singer") << "-";
        QTest::newRow("a blank for no singer") << "";
    }
    void printedRows_breakWithoutSingerOrKey_songsAsTheGridShowsThem()
    {
        QFETCH(QString, noSinger);
        TestHome home;
        auto db = home.openDb();
        fill(*db);
        // Song 2's configuration names member -1, so song 2 prints this nickname as its singer.
        QVERIFY(db->ExecSql(QStringLiteral("update members set nname=? where id=-1"), {noSinger}).ok());
        // The break with a key of its own still prints none.
        QVERIFY(db->ExecSql(QStringLiteral("update songcfg set key_id=3 where song_id=0")).ok());
        TDataset rows(*db);
        // The dataset is opened directly from PlaylistOps's statement and parameters, not through
        // PlaylistExport.
        rows.setSql(PlaylistOps::datasetSql());
        rows.setParams(PlaylistOps::datasetParams(BandId(1), 1, QStringLiteral("1")));
        QVERIFY2(rows.open(), qPrintable(rows.lastError()));
        const QList<PlaylistReport::Row> printed = PlaylistReport::rowsOf(rows);
        QCOMPARE(printed.size(), 3);
        // Joining the fields with "|" makes a failed comparison show every field at once.
        auto line = [](const PlaylistReport::Row &r) {
            return QStringList{r.number, r.title, r.id, r.singer, r.key, r.info}.join(QLatin1Char('|'));
        };
        // The expected key is read from the dataset itself, so the test does not depend on how a
        // key id is spelled.
        QCOMPARE(line(printed.at(0)), QStringLiteral("1.|Song one|1|Anni|%1|intro").arg(rows.value(0, QStringLiteral("key")).toString()));
        // The break keeps its title and code 0, but its number, singer, key and info are empty,
        // even though its key_id was set to 3 above.
        QCOMPARE(line(printed.at(1)), QStringLiteral("|BREAK|0|||"));
        QCOMPARE(line(printed.at(2)), QStringLiteral("2.|Two|2|%1|%2|").arg(noSinger, rows.value(2, QStringLiteral("key")).toString()));
        // Guards against both sides of the first comparison having an empty key.
        QVERIFY(!printed.at(0).key.isEmpty());
    }

    void failedWrite_leavesNoFile()
    {
        TestHome home;
        auto db = home.openDb();
        fill(*db);
        TDataset rows(*db);
        QVERIFY(ExportQueries::openProfile(rows, BandId(1), QStringLiteral("2")));
        // The target's folder is a file: nothing can be written there.
        QFile blocker(home.file(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString target = home.file(QStringLiteral("blocker/out.xlsx"));
        // Both writers get a target under a plain file, so opening it fails. ExportToWorkbook
        // takes the explicit target as its last argument.
        QVERIFY(!Workbook::ExportToWorkbook(rows, QString(), QString(), QStringLiteral("Profil"), 16, true,
                                            QStringLiteral("x"), target)
                     .ok());
        // writePdf reports failure as a non-empty message, even when given empty data.
        QVERIFY(!PlaylistReport::writePdf(target, PlaylistReport::Data()).isEmpty());
        // Only the blocker may remain. The trailing * in the patterns also catches partial files
        // with a suffix after the extension.
        QCOMPARE(QDir(home.path()).entryList({QStringLiteral("*.xlsx*"), QStringLiteral("*.pdf*"), QStringLiteral("blocker*")},
                                             QDir::Files),
                 QStringList{QStringLiteral("blocker")});
    }

    void printedPlaylist_headingsRowsPageNumbersAndDate()
    {
        TestHome home;
        PlaylistReport::Data data;
        data.band = QStringLiteral("Alpha");
        data.listName = QStringLiteral("Gala (05/31/2013 19:00) Hall");
        data.printDate = QDate(2026, 12, 13);
        // Forty rows fill two pages, as pageCount confirms. Row index 3 becomes a break with no
        // number, singer, key or info.
        for (int i = 1; i <= 40; ++i)
            data.rows << PlaylistReport::Row{QStringLiteral("%1.").arg(i), QStringLiteral("Song%1").arg(i),
                                             QString::number(100 + i), QStringLiteral("Anni"), QStringLiteral("F"),
                                             QStringLiteral("info%1").arg(i)};
        data.rows[3] = PlaylistReport::Row{QString(), QStringLiteral("BREAK"), QStringLiteral("0"), QString(), QString(), QString()};
        QCOMPARE(PlaylistReport::pageCount(40), 2);
        const QString path = home.file(QStringLiteral("list.pdf"));
        QCOMPARE(PlaylistReport::writePdf(path, data), QString());
        const QList<Word> words = pdfWords(path);
        QVERIFY2(!words.isEmpty(), "pdftotext read nothing");

        // A missing word is logged by name, so a failed QVERIFY on the null pointer says which
        // word was absent.
        auto at = [&](const QString &text, int page = 1) {
            const Word *w = find(words, text, page);
            if (!w)
                qWarning("missing word %s on page %d", qPrintable(text), page);
            return w;
        };
        // Positions in points (72 per inch), the printable region 0.2 in from the edges.
        const Word *band = at(QStringLiteral("Alpha"));
        QVERIFY(band);
        // 0.2 inch is 14.4 points; every position check allows 3 points either way.
        QVERIFY(qAbs(band->x - 0.2 * 72) < 3);
        // The print date at the top right, in the long date format, whole.
        const Word *year = at(QStringLiteral("2026"));
        QVERIFY(year);
        // The year must lie right of 6 inches (432 points) and within the top half inch (36
        // points).
        QVERIFY(year->x > 6.0 * 72 && year->y < 0.5 * 72);
        for (int page : {1, 2}) {
            const Word *nr = at(QStringLiteral("Nr."), page);
            const Word *title = at(QStringLiteral("Title"), page);
            const Word *singer = at(QStringLiteral("Singer"), page);
            const Word *key = at(QStringLiteral("Key"), page);
            QVERIFY(nr && title && singer && key && at(QStringLiteral("ID."), page) && at(QStringLiteral("Info"), page));
            // Heading left edges in inches: Nr. 0.21, Title 0.65, Singer 5.3 and Key 6.1. The
            // Title and Nr. tops must agree within one point.
            QVERIFY(qAbs(nr->x - 0.21 * 72) < 3);
            QVERIFY(qAbs(title->x - 0.65 * 72) < 3);
            QVERIFY(qAbs(singer->x - 5.3 * 72) < 3);
            QVERIFY(qAbs(key->x - 6.1 * 72) < 3);
            QVERIFY(qAbs(title->y - nr->y) < 1);
        }
        // Page numbers: total, then the current one, as printed.
        QCOMPARE(pageNumbers(words, 1), QStringLiteral("2/1"));
        QCOMPARE(pageNumbers(words, 2), QStringLiteral("2/2"));
        // One band per row; the break prints its title and code 0.
        const Word *first = at(QStringLiteral("Song1"));
        QVERIFY(first);
        // Song titles start 0.02 inch right of the Title heading.
        QVERIFY(qAbs(first->x - 0.67 * 72) < 3);
        QVERIFY(at(QStringLiteral("BREAK")) && at(QStringLiteral("0")));
        // Rows that do not fit the first page go to the second, whole.
        const int onFirst = int(std::count_if(words.cbegin(), words.cend(), [](const Word &w) {
            return w.page == 1 && w.text.startsWith(QLatin1String("info"));
        }));
        QCOMPARE(onFirst, 32 - 1); // the break row has no info
        QVERIFY(at(QStringLiteral("Song33"), 2));
        QVERIFY(at(QStringLiteral("Song40"), 2));
    }
};

QTEST_MAIN(TstOutput)
#include "tst_output.moc"
