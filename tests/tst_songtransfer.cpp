// SPDX-License-Identifier: MIT
// Songs in from CSV and .xlsx files and out as CSV.
#include "testsupport/TestHome.h"

#include "catalogue/SongTransfer.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QFile>
#include <QTest>
#include <QtEndian>
#include <xlsxwriter.h>

namespace {

// Lists every song except the break (id 0) as code|title|artist|duration|link, in code order, with
// an empty link for NULL. Two catalogues can then be compared as plain string lists.
QStringList songs(TDBMaint &db)
{
    QStringList out;
    Statement q(db, QStringLiteral("select Songs.id||'|'||Songs.title||'|'||Artists.name||'|'||Songs.duration||'|'||"
                                   "ifnull(Songs.Link,'') as row from Songs join Artists on Artists.id=Songs.artist_id "
                                   "where Songs.id>0 order by Songs.id"));
    while (q.step() == Statement::Row)
        out << q.columnText(0);
    return out;
}

// Imports `csv` whole; false when a row is refused or the import fails.
bool importAll(TDBMaint &db, const QByteArray &csv)
{
    // A plan that refuses any row already counts as a failure. apply gets false, so it does not
    // skip refused rows either.
    const SongTransfer::Plan plan = SongTransfer::plan(db, SongTransfer::readCsv(csv));
    return plan.count(SongTransfer::Refused) == 0 && SongTransfer::apply(db, plan, false).ok();
}

// Artist 1, Adele, with Hello under code 5 at 04:55: the rows the CSV cases below collide with.
void seed(TDBMaint &db)
{
    QVERIFY(db.ExecSql(QStringLiteral("insert into artists (id, name) values (1,'Adele')")).ok());
    QVERIFY(db.ExecSql(QStringLiteral("insert into songs values (5,'Hello',1,'','','00:04:55')")).ok());
}

// ---- workbooks written byte by byte, so their parts can say anything --------

quint32 crc32(const QByteArray &data)
{
    // Bitwise CRC-32 as used in zip files: the reflected polynomial 0xEDB88320, with the start
    // value and final XOR all ones. 0u - (crc & 1u) is all ones when the low bit is set and zero
    // otherwise, so the polynomial is XORed in without a branch.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

template<typename T>
void put(QByteArray &out, T value)
{
    // Writes the value in little-endian order, the order of every zip header field, whatever the
    // host's byte order.
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// One file inside the zip: its path, its uncompressed bytes, and optionally a size to claim in
// place of the real one.
struct Part
{
    QString name;
    QByteArray data;
    qint64 declaredSize = -1; // the unpacked size the zip states; -1 the true one
};

// A zip of deflated parts. A declared size beyond 32 bits is written as zip64.
QByteArray zipOf(const QList<Part> &parts)
{
    QByteArray out, directory;
    for (const Part &p : parts) {
        // qCompress returns a 4-byte length, a 2-byte zlib header, the deflate data and a 4-byte
        // Adler-32. mid(6) and chopped(4) leave the raw deflate stream that zip method 8 expects.
        const QByteArray deflated = qCompress(p.data).mid(6).chopped(4); // raw deflate
        // A declared size over 0xFFFFFFFF, such as 2^62, does not fit the 32-bit field, so the
        // entry switches to zip64.
        const quint64 size = p.declaredSize < 0 ? quint64(p.data.size()) : quint64(p.declaredSize);
        const bool zip64 = size > 0xFFFFFFFFu;
        const QByteArray name = p.name.toUtf8();
        QByteArray local;
        // Local header: signature, version needed (45 for zip64, 20 otherwise), no flags, method 8
        // (deflate), zero time and date, and the CRC of the real data. Then come both sizes, or
        // 0xFFFFFFFF markers that send a reader to the zip64 field.
        put<quint32>(local, 0x04034b50);
        put<quint16>(local, zip64 ? 45 : 20);
        put<quint16>(local, 0);
        put<quint16>(local, 8);
        put<quint32>(local, 0);
        put<quint32>(local, crc32(p.data));
        put<quint32>(local, zip64 ? 0xFFFFFFFFu : quint32(deflated.size()));
        put<quint32>(local, zip64 ? 0xFFFFFFFFu : quint32(size));
        put<quint16>(local, quint16(name.size()));
        put<quint16>(local, zip64 ? 20 : 0);
        local += name;
        // Zip64 extra field with id 1 and 16 bytes: the uncompressed size, then the compressed
        // size. Its 20 bytes in all match the extra length written above.
        if (zip64) {
            put<quint16>(local, 1);
            put<quint16>(local, 16);
            put<quint64>(local, size);
            put<quint64>(local, quint64(deflated.size()));
        }
        QByteArray central;
        // Central entry for the same part. Its compressed size stays in 32 bits, so only the
        // uncompressed size moves to an 8-byte zip64 field. The last number is the local header's
        // offset, out's size before this part is appended.
        put<quint32>(central, 0x02014b50);
        put<quint16>(central, zip64 ? 45 : 20);
        put<quint16>(central, zip64 ? 45 : 20);
        put<quint16>(central, 0);
        put<quint16>(central, 8);
        put<quint32>(central, 0);
        put<quint32>(central, crc32(p.data));
        put<quint32>(central, quint32(deflated.size()));
        put<quint32>(central, zip64 ? 0xFFFFFFFFu : quint32(size));
        put<quint16>(central, quint16(name.size()));
        put<quint16>(central, zip64 ? 12 : 0);
        put<quint16>(central, 0);
        put<quint16>(central, 0);
        put<quint16>(central, 0);
        put<quint32>(central, 0);
        put<quint32>(central, quint32(out.size()));
        central += name;
        if (zip64) {
            put<quint16>(central, 1);
            put<quint16>(central, 8);
            put<quint64>(central, size);
        }
        directory += central;
        out += local + deflated;
    }
    // The directory begins where the last part ends. The end record gives the entry count twice
    // (this disk and in total), the directory's size and this offset, and has no comment.
    const quint32 at = quint32(out.size());
    out += directory;
    put<quint32>(out, 0x06054b50);
    put<quint16>(out, 0);
    put<quint16>(out, 0);
    put<quint16>(out, quint16(parts.size()));
    put<quint16>(out, quint16(parts.size()));
    put<quint32>(out, quint32(directory.size()));
    put<quint32>(out, at);
    put<quint16>(out, 0);
    return out;
}

// The workbook lists one sheet, whose relationship rId1 points to worksheets/songs.xml.
const QByteArray Workbook = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                            "<sheets><sheet name=\"Songs\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const QByteArray Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Target=\"worksheets/songs.xml\"/></Relationships>";
// Shared strings 0 to 3 are the header words, and 4 is the title every song row uses. There is no
// index 5.
const QByteArray Shared = "<sst><si><t>code</t></si><si><t>title</t></si><si><t>artist</t></si>"
                          "<si><t>duration</t></si><si><t>Long Title Here</t></si></sst>";

// A sheet: the header from the shared strings, then `rows` more XML.
QByteArray sheetOf(const QByteArray &rows)
{
    // Header cells A1 to D1 refer to shared strings 0 to 3 by index.
    return "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
           "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c></row>"
           + rows + "</sheetData></worksheet>";
}

// A song row: code, the shared title, an artist, a duration, and one more cell at `extra`.
QByteArray songRow(int r, const QByteArray &extra = QByteArray())
{
    // Row r holds r itself as the code, shared string 4 as the title, and inline strings for the
    // artist and duration. For example, songRow(2, "E2") adds a fifth cell, E2, holding x.
    const QByteArray n = QByteArray::number(r);
    QByteArray row = "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n
                     + "\" t=\"s\"><v>4</v></c><c r=\"C" + n + "\" t=\"inlineStr\"><is><t>Abba</t></is></c>"
                     "<c r=\"D" + n + "\" t=\"inlineStr\"><is><t>03:10</t></is></c>";
    if (!extra.isEmpty())
        row += "<c r=\"" + extra + "\" t=\"inlineStr\"><is><t>x</t></is></c>";
    return row + "</row>";
}

QList<Part> workbookParts(const QByteArray &sheet)
{
    return {{QStringLiteral("xl/workbook.xml"), Workbook},
            {QStringLiteral("xl/_rels/workbook.xml.rels"), Rels},
            {QStringLiteral("xl/sharedStrings.xml"), Shared},
            {QStringLiteral("xl/worksheets/songs.xml"), sheet}};
}

SongTransfer::Table readWorkbook(const TestHome &home, const QList<Part> &parts)
{
    // The zip goes to book.xlsx in the test's home and is read through the same entry point as any
    // file. A failed write stops the run, since no later check would mean anything.
    const QString path = home.file(QStringLiteral("book.xlsx"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(zipOf(parts)) < 0)
        qFatal("cannot write %s", qPrintable(path));
    f.close();
    return SongTransfer::readFile(path);
}

} // namespace

// Checks the reading, planning, applying and exporting of song lists against fresh catalogues in
// temporary homes. The .xlsx cases use workbooks from libxlsxwriter or zips assembled byte by
// byte, so sizes and XML can be set to anything.
class TstSongTransfer : public QObject
{
    Q_OBJECT
private slots:
    void csv_edgeCases_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("outcomes"); // per row; "error: …" for the whole file
        // The BOM is dropped, the semicolon is taken as the separator, and 3:05 is accepted as a
        // duration.
        QTest::newRow("BOM, semicolons, CR LF") << QByteArray("\xEF\xBB\xBF" "code;title;artist;duration\r\n7;rain;Adele;3:05\r\n")
                                               << QStringList{"new song"};
        // Columns are found by their header names. The quoted comma stays in the artist name, and
        // each doubled quote becomes one.
        QTest::newRow("columns in any order, quoted comma and quotes")
            << QByteArray("artist,duration,title,code,link\n\"Beck, Jeff\",04:00,\"Say \"\"hi\"\"\",8,http://x\n")
            << QStringList{"new song, new artist"};
        // ADELE matches Adele despite the case, so row 9 needs no new artist, while Ádám is new.
        QTest::newRow("Hungarian text, artist in other case")
            << QByteArray("code,title,artist,duration\n9,árvíztűrő tükörfúrógép,ADELE,02:30\n10,Ének,Ádám,02:30\n")
            << QStringList{"new song", "new song, new artist"};
        // Same title and artist as Hello, apart from the case: the row is skipped, although its
        // code 11 is free.
        QTest::newRow("the same song again") << QByteArray("code,title,artist,duration\n11,hello,adele,04:55\n")
                                             << QStringList{"already there (skipped)"};
        // Each row is judged alone: 5 belongs to Hello; 1000 is past 999; the title is empty; 75
        // seconds is no mm:ss; the title is 41 characters, over 35; 15 is fine; the second 15 is
        // refused because the first one already claims it.
        QTest::newRow("refusals")
            << QByteArray("code,title,artist,duration\n5,Other,Adele,01:00\n1000,A,Adele,01:00\n12,,Adele,01:00\n"
                          "13,B,Adele,1:75\n14,This title is far longer than thirty five,Adele,01:00\n15,C,Adele,01:00\n"
                          "15,D,Adele,01:00\n")
            << QStringList{"refused: code in use", "refused: code out of 1-999", "refused: title missing",
                           "refused: duration not mm:ss", "refused: title longer than 35 characters", "new song",
                           "refused: code in use"};
        // A missing required column makes the whole file an error rather than a refusal of each
        // row.
        QTest::newRow("a column missing") << QByteArray("code,title,duration\n1,A,01:00\n")
                                          << QStringList{"error: the column \"artist\" is missing from the header row"};
        // The explicit length 71 keeps the bytes after the NUL, which a plain C string would end
        // at. Only the row with the NUL is refused.
        QTest::newRow("a NUL in a cell")
            << QByteArray("code,title,artist,duration\n16,Be\0fore,Adele,01:00\n17,After,Adele,01:00\n", 71)
            << QStringList{"refused: a cell holds a NUL character", "new song"};
        // The bare "error" accepts any message.
        QTest::newRow("unterminated quote") << QByteArray("code,title,artist,duration\n1,\"A,Adele,01:00\n")
                                            << QStringList{"error"};
    }
    void csv_edgeCases()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, outcomes);
        TestHome home;
        auto db = home.openDb();
        seed(*db);
        const SongTransfer::Plan plan = SongTransfer::plan(*db, SongTransfer::readCsv(file));
        if (outcomes.first().startsWith(QLatin1String("error"))) {
            QVERIFY(!plan.ok());
            // mid(7) drops "error: " (7 characters) from the expectation. For the bare "error" it
            // leaves an empty string, which every error starts with.
            QVERIFY2(plan.error.startsWith(outcomes.first().mid(7)), qPrintable(plan.error));
            return;
        }
        QVERIFY2(plan.ok(), qPrintable(plan.error));
        QStringList got;
        for (const SongTransfer::Row &row : plan.rows)
            got << SongTransfer::outcomeText(row);
        QCOMPARE(got, outcomes);
    }

    void import_withRefusals_importsNothing_orTheGoodRowsWhenAsked()
    {
        TestHome home;
        auto db = home.openDb();
        seed(*db);
        // Song 7 by the new artist Lady is good and code 0 is refused, so the plan holds one of
        // each.
        const QByteArray file("code,title,artist,duration,link\n7,rain on me,Lady,3:05,http://r\n0,Bad,X,01:00,\n");
        const SongTransfer::Plan plan = SongTransfer::plan(*db, SongTransfer::readCsv(file));
        const QStringList before = songs(*db);
        // With false, the refused row stops the whole apply and the catalogue stays as it was.
        // With true, that row is skipped and the rest goes in.
        SongTransfer::Applied r = SongTransfer::apply(*db, plan, false);
        QVERIFY(!r.ok());
        QCOMPARE(songs(*db), before);
        r = SongTransfer::apply(*db, plan, true);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.added, 1);
        QCOMPARE(r.newArtists, 1);
        QCOMPARE(r.refused, 1);
        // The catalogue's own rules: capitalised title, stored duration form.
        QCOMPARE(songs(*db).last(), QStringLiteral("7|Rain On Me|Lady|00:03:05|http://r"));
    }

    void exportThenImport_leavesTheCatalogueUnchanged()
    {
        TestHome home;
        auto db = home.openDb();
        seed(*db);
        // Quotes, commas, accented letters, a URL with ? and &, and a 12-minute duration: all must
        // survive export and import again.
        const QByteArray file("code,title,artist,duration,link\n7,\"Quote \"\"Me\"\", Please\",\"Beck, Jeff\",3:05,http://a?b=1&c=2\n"
                              "8,Ének,Ádám,12:00,\n");
        QVERIFY(SongTransfer::apply(*db, SongTransfer::plan(*db, SongTransfer::readCsv(file)), false).ok());
        const QStringList catalogue = songs(*db);
        QByteArray exported;
        QVERIFY(SongTransfer::exportCsv(*db, exported, nullptr));
        QVERIFY(exported.startsWith("code,title,artist,duration,link\r\n"));

        TestHome other;
        auto fresh = other.openDb();
        // In an empty catalogue the exported file must import without a refusal and give back the
        // same list.
        QVERIFY(importAll(*fresh, exported));
        QCOMPARE(songs(*fresh), catalogue);
        // Importing the same file again finds every song already there.
        QCOMPARE(SongTransfer::plan(*fresh, SongTransfer::readCsv(exported)).count(SongTransfer::AlreadyThere),
                 catalogue.size());
    }

    void xlsx_byteByByte_readsAsAWorkbook();
    void xlsx_cellReferences_stopAtXfd_data();
    void xlsx_cellReferences_stopAtXfd();
    void file_withMoreRowsThanACatalogueHolds_isRefused_data();
    void file_withMoreRowsThanACatalogueHolds_isRefused();
    void xlsx_partsUnpackWithinBounds_data();
    void xlsx_partsUnpackWithinBounds();
    void xlsx_aPartThatIsNotWellFormed_refusesTheFile_data();
    void xlsx_aPartThatIsNotWellFormed_refusesTheFile();
    void export_escapesFormulaCells_andImportReadsThemBack();

    void xlsx_firstSheetWithSharedAndInlineStringsAndNumbers()
    {
        TestHome home;
        const QString path = home.file(QStringLiteral("songs.xlsx"));
        {
            // A real workbook: the song sheet first, a second empty sheet, the header in an
            // unusual order, the code written as a number, and sheet row 3 (index 2) left empty.
            lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
            lxw_worksheet *sheet = workbook_add_worksheet(book, "Songs");
            workbook_add_worksheet(book, "Other");
            const char *header[] = {"Title", "Code", "Artist", "Duration"};
            for (int c = 0; c < 4; ++c)
                worksheet_write_string(sheet, 0, lxw_col_t(c), header[c], nullptr);
            worksheet_write_string(sheet, 1, 0, "szép nyári nap", nullptr);
            worksheet_write_number(sheet, 1, 1, 42, nullptr);
            worksheet_write_string(sheet, 1, 2, "Neoton", nullptr);
            worksheet_write_string(sheet, 1, 3, "03:40", nullptr);
            // A duration typed into a sheet becomes a time of day: 03:10 as 3 h 10 min.
            worksheet_write_string(sheet, 3, 0, "second", nullptr);
            worksheet_write_number(sheet, 3, 1, 43, nullptr);
            worksheet_write_string(sheet, 3, 2, "Neoton", nullptr);
            // The cell value is 190/1440 of a day. The plan must read it back as 03:10.
            worksheet_write_number(sheet, 3, 3, (3 * 60 + 10) / 1440.0, nullptr);
            QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        }
        const SongTransfer::Table table = SongTransfer::readFile(path);
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        QCOMPARE(table.header, (QStringList{"Title", "Code", "Artist", "Duration"}));
        QCOMPARE(table.rows.size(), 2);
        // The lines are the sheet's 1-based row numbers. The empty row 3 gives no table row.
        QCOMPARE(table.lines, (QList<int>{2, 4}));
        TestHome dbHome;
        auto db = dbHome.openDb();
        const SongTransfer::Plan plan = SongTransfer::plan(*db, table);
        QVERIFY(plan.ok());
        // The number 42 comes back as the text 42, and the title is capitalised word by word.
        QCOMPARE(plan.rows.at(0).code, QStringLiteral("42"));
        QCOMPARE(plan.rows.at(0).title, QStringLiteral("Szép Nyári Nap"));
        QCOMPARE(plan.rows.at(1).duration, QStringLiteral("03:10"));
        QCOMPARE(plan.count(SongTransfer::Refused), 0);
        // A file that does not exist yields an error instead of an empty table.
        QVERIFY(!SongTransfer::readFile(home.file(QStringLiteral("missing.xlsx"))).error.isEmpty());
    }
};

void TstSongTransfer::xlsx_byteByByte_readsAsAWorkbook()
{
    // The writer of the tests below makes workbooks the reader takes.
    TestHome home;
    // Two song rows under the header, both with shared string 4 as the title.
    const SongTransfer::Table table = readWorkbook(home, workbookParts(sheetOf(songRow(2) + songRow(3))));
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QCOMPARE(table.header, (QStringList{"code", "title", "artist", "duration"}));
    QCOMPARE(table.rows, (QList<QStringList>{{"2", "Long Title Here", "Abba", "03:10"},
                                             {"3", "Long Title Here", "Abba", "03:10"}}));
}

void TstSongTransfer::xlsx_cellReferences_stopAtXfd_data()
{
    QTest::addColumn<QByteArray>("reference");
    QTest::addColumn<int>("width"); // of the row read; 0 when the file is refused
    // XFD is column 16384, the last one, and lower-case e is column 5. XFE is 16385. Any four
    // letters are at least AAAA, 18279, so all the longer references are past XFD too.
    QTest::newRow("XFD, the last column") << QByteArray("XFD2") << 16384;
    QTest::newRow("lower case") << QByteArray("e2") << 5;
    QTest::newRow("XFE") << QByteArray("XFE2") << 0;
    QTest::newRow("four letters") << QByteArray("AAAA2") << 0;
    QTest::newRow("six letters") << QByteArray("ZZZZZZ2") << 0;
    QTest::newRow("seven letters") << QByteArray("ZZZZZZZ2") << 0;
    QTest::newRow("ten letters") << QByteArray("FXSHRXWAAA2") << 0;
}

void TstSongTransfer::xlsx_cellReferences_stopAtXfd()
{
    QFETCH(QByteArray, reference);
    QFETCH(int, width);
    TestHome home;
    const SongTransfer::Table table = readWorkbook(home, workbookParts(sheetOf(songRow(2, reference))));
    if (width == 0) {
        QVERIFY(!table.error.isEmpty());
        QVERIFY2(table.error.contains(QLatin1String("past the last column, XFD")), qPrintable(table.error));
        return;
    }
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QCOMPARE(table.rows.size(), 1);
    // The row is filled out up to the extra cell, so its width is that cell's column number, with
    // x last.
    QCOMPARE(table.rows.first().size(), width);
    QCOMPARE(table.rows.first().last(), QStringLiteral("x"));
}

void TstSongTransfer::file_withMoreRowsThanACatalogueHolds_isRefused_data()
{
    QTest::addColumn<bool>("xlsx");
    QTest::addColumn<int>("rows");
    // 999 rows are read whole and 1000 are refused, the same for CSV and for sheets.
    QTest::newRow("CSV, 999 rows") << false << 999;
    QTest::newRow("CSV, 1000 rows") << false << 1000;
    QTest::newRow("sheet, 999 rows") << true << 999;
    QTest::newRow("sheet, 1000 rows") << true << 1000;
    // Refused at its 1001st row, not read whole: 200000 rows unpack to 7 MB.
    QTest::newRow("sheet, 200000 short rows") << true << 200000;
}

void TstSongTransfer::file_withMoreRowsThanACatalogueHolds_isRefused()
{
    QFETCH(bool, xlsx);
    QFETCH(int, rows);
    TestHome home;
    SongTransfer::Table table;
    if (xlsx) {
        QByteArray sheet;
        // Sheet rows start at 2, after the header. Above 1000 rows each row is one bare cell,
        // which keeps the file small while the reader must still stop at the limit.
        for (int r = 2; r < rows + 2; ++r)
            sheet += rows > 1000 ? "<row r=\"" + QByteArray::number(r) + "\"><c><v>1</v></c></row>" : songRow(r);
        QList<Part> parts = workbookParts(sheetOf(sheet));
        table = readWorkbook(home, parts);
    } else {
        QByteArray csv = "code,title,artist,duration\n";
        for (int r = 1; r <= rows; ++r)
            csv += QByteArray::number(r) + ",T,Abba,03:10\n";
        table = SongTransfer::readCsv(csv);
    }
    // Up to MaxSongRows the whole table is read. Past it the table has no rows, and the error
    // names 999.
    if (rows <= SongTransfer::MaxSongRows) {
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        QCOMPARE(table.rows.size(), rows);
        return;
    }
    QVERIFY(table.rows.isEmpty());
    QVERIFY2(table.error.contains(QLatin1String("more than 999 rows")), qPrintable(table.error));
}

void TstSongTransfer::xlsx_partsUnpackWithinBounds_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<qint64>("declared");
    QTest::addColumn<int>("megabytes"); // of spaces added to the part's text
    QTest::addColumn<QString>("error");  // empty when the file reads
    // The directory claims a size no memory holds; the part itself is small.
    QTest::newRow("sheet declared at 2^62 bytes")
        << "xl/worksheets/songs.xml" << (qint64(1) << 62) << 0 << QString();
    // Zip64 fields carry the claimed size. The reader must go by the bytes actually unpacked.
    QTest::newRow("shared strings declared at 2^62 bytes")
        << "xl/sharedStrings.xml" << (qint64(1) << 62) << 0 << QString();
    // A kilobyte or two that unpacks to megabytes.
    QTest::newRow("shared strings unpacking to 20 MB")
        << "xl/sharedStrings.xml" << qint64(-1) << 20 << "xl/sharedStrings.xml unpacks to more than";
    // Nine MiB is added to each of the four parts. Together they reach 36 MiB, over the 32 MiB
    // total, while each part alone is under the size at which the 20 MB case fails.
    QTest::newRow("parts unpacking to 36 MB together")
        << "*" << qint64(-1) << 9 << "unpacks to more than a song list can hold (32 MiB)";
}

void TstSongTransfer::xlsx_partsUnpackWithinBounds()
{
    QFETCH(QString, part);
    QFETCH(qint64, declared);
    QFETCH(int, megabytes);
    QFETCH(QString, error);
    TestHome home;
    QList<Part> parts = workbookParts(sheetOf(songRow(2)));
    // "*" alters every part; any other value alters only the part with that name.
    for (Part &p : parts) {
        if (part != QLatin1String("*") && p.name != part)
            continue;
        // -1 keeps the true size in the zip, while 2^62 makes zipOf write zip64 fields.
        p.declaredSize = declared;
        // Blanks before the document element are allowed whitespace.
        p.data.prepend(QByteArray(megabytes * 1024 * 1024, ' '));
    }
    const SongTransfer::Table table = readWorkbook(home, parts);
    if (!error.isEmpty()) {
        QVERIFY2(table.error.contains(error), qPrintable(table.error));
        return;
    }
    // What the part holds is read, whatever its size was said to be.
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QCOMPARE(table.rows, (QList<QStringList>{{"2", "Long Title Here", "Abba", "03:10"}}));
}

void TstSongTransfer::xlsx_aPartThatIsNotWellFormed_refusesTheFile_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    // Cutting before "Here" ends the text inside <t>Long Title , with no end tags after it.
    QTest::newRow("shared strings cut inside a title")
        << "xl/sharedStrings.xml" << Shared.left(Shared.indexOf("Here")) << "xl/sharedStrings.xml is not well-formed";
    // The extra </t> lands right after duration's own </t>, closing an element that is not open.
    QTest::newRow("shared strings with a stray end tag")
        << "xl/sharedStrings.xml" << QByteArray(Shared).replace("</si><si><t>Long", "</t></si><si><t>Long")
        << "xl/sharedStrings.xml is not well-formed";
    // The last 20 bytes are exactly </sheets></workbook> (9 + 11), so both end tags go.
    QTest::newRow("workbook cut short") << "xl/workbook.xml" << Workbook.left(Workbook.size() - 20)
                                        << "xl/workbook.xml is not well-formed";
    // Turning /> into > leaves the Relationship element open.
    QTest::newRow("relations broken") << "xl/_rels/workbook.xml.rels" << QByteArray(Rels).replace("/>", ">")
                                      << "xl/_rels/workbook.xml.rels is not well-formed";
    // chopped(30) removes </row></sheetData></worksheet> (6 + 12 + 12 bytes).
    QTest::newRow("sheet cut short") << "xl/worksheets/songs.xml" << sheetOf(songRow(2)).chopped(30)
                                     << "xl/worksheets/songs.xml is not well-formed";
    // Shared strings run from 0 to 4, so a cell pointing at 5 refuses the file by name, though
    // every part is well-formed XML.
    QTest::newRow("a shared string the workbook lacks")
        << "xl/worksheets/songs.xml" << sheetOf(songRow(2)).replace("<v>4</v>", "<v>5</v>")
        << "shared string '5', which the workbook lacks";
}

void TstSongTransfer::xlsx_aPartThatIsNotWellFormed_refusesTheFile()
{
    QFETCH(QString, part);
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    TestHome home;
    QList<Part> parts = workbookParts(sheetOf(songRow(2)));
    for (Part &p : parts)
        if (p.name == part)
            p.data = text;
    const SongTransfer::Table table = readWorkbook(home, parts);
    QVERIFY2(table.error.contains(error), qPrintable(table.error));
    // A refused file yields no rows at all, not the rows read before the fault.
    QVERIFY(table.rows.isEmpty());
}

void TstSongTransfer::export_escapesFormulaCells_andImportReadsThemBack()
{
    TestHome home;
    auto db = home.openDb();
    // Artist 1's name and the titles start with characters a spreadsheet may take as a formula.
    // The last two titles test an apostrophe that is already first and an = that is not first.
    QVERIFY(db->ExecSql(QStringLiteral("insert into artists (id, name) values (1,'@Sum(A1)'),(2,'Abba')")).ok());
    const QStringList titles{"=1+2", "+Plus", "-Minus", "@At", "'=Quoted", "'Round Midnight", "A=B"};
    // Codes 10 to 16: only song 10 is by artist 1, and only song 11 has a link, one that starts
    // with a minus sign.
    for (int i = 0; i < titles.size(); ++i)
        QVERIFY(db->ExecSql(QStringLiteral("insert into songs values (?,?,?,?,'','00:03:10')"),
                            {10 + i, titles.at(i), i == 0 ? 1 : 2, i == 1 ? QStringLiteral("-cmd|' /C calc'!A0")
                                                                          : QString()}).ok());
    const QStringList catalogue = songs(*db);
    QByteArray exported;
    QVERIFY(SongTransfer::exportCsv(*db, exported, nullptr));
    const QList<QByteArray> lines = exported.split('\n');
    // A leading =, +, - or @ gets an apostrophe in front. A title starting with an apostrophe and
    // then = gets a second one, while 'Round Midnight stays as it is, and the = in A=B is left
    // alone.
    QCOMPARE(lines.value(1), QByteArray("10,'=1+2,'@Sum(A1),03:10,\r"));
    QCOMPARE(lines.value(2), QByteArray("11,'+Plus,Abba,03:10,'-cmd|' /C calc'!A0\r"));
    QCOMPARE(lines.value(5), QByteArray("14,''=Quoted,Abba,03:10,\r"));
    QCOMPARE(lines.value(6), QByteArray("15,'Round Midnight,Abba,03:10,\r"));
    QCOMPARE(lines.value(7), QByteArray("16,A=B,Abba,03:10,\r"));
    // No cell a spreadsheet would compute.
    for (const QByteArray &line : lines)
        for (const QByteArray &cell : line.trimmed().split(','))
            QVERIFY2(cell.isEmpty() || !QByteArray("=+-@\t\r").contains(cell.at(0)), line.constData());

    TestHome other;
    auto fresh = other.openDb();
    // The import must strip exactly the added apostrophes and give back every title, artist and
    // link unchanged.
    QVERIFY(importAll(*fresh, exported));
    QCOMPARE(songs(*fresh), catalogue);
}

QTEST_GUILESS_MAIN(TstSongTransfer)
#include "tst_songtransfer.moc"
