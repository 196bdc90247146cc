// SPDX-License-Identifier: MIT
// A song's lyrics and chords through quorvelctl: stored from a file, printed
// as stored and in the band's key, the playlist's songbook on paper, and the
// lyrics through a backup and a restore unchanged.
#include "PlaylistsFixture.h"
#include "testsupport/Quorvelctl.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "catalogue/SongOps.h"
#include "store/TDBMaint.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// What quorvelctl said, as text.
struct Run
{
    // Defaults to -1, a value that none of the comparisons below expects.
    int exitCode = -1;
    QString out;
    QString err;
};

Run ctl(const TestHome &home, const QStringList &args)
{
    // Every run gets --home first, so the tool works only inside this test's folder; stdout and
    // stderr are decoded as UTF-8 so they can be compared as text.
    const Quorvelctl::Run r = Quorvelctl::run(QStringList{QStringLiteral("--home"), home.path()} + args);
    return {r.exitCode, QString::fromUtf8(r.out), QString::fromUtf8(r.err)};
}

QString write(const TestHome &home, const QString &name, const QByteArray &bytes)
{
    QFile f(home.file(name));
    // A failed open or a short write aborts the whole test run through qFatal rather than failing
    // one test, since every later step reads this file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(f.fileName()));
    // Returns the full path inside the test home, ready to pass as a command argument.
    return f.fileName();
}

// The playlists fixture, the key notation chosen (0 English, 1 German).
void fill(const TestHome &home, int notation)
{
    auto db = home.openDb();
    // Filling also fails hard, because every test here needs the fixture's songs, band and
    // playlist.
    if (!PlaylistsFixture::fill(*db))
        qFatal("cannot fill the fixture");
    // The notation index goes into the ini file in the home, written before any tool run reads it.
    Settings(home.file(QStringLiteral("quorvel.ini"))).writeInt(QStringLiteral("ixRbKeynote"), notation);
}

// Two chord lines, one inside a chorus between {soc} and {eoc}; the key directive says G, and the
// band-key output transposes from it.
const QByteArray Seven = "{title: Seven}\n{key: G}\n[G]Hel[D]lo there\n{soc}\n[C]Sing [G]on\n{eoc}\n";

} // namespace

class TstLyricsCtl : public QObject
{
    Q_OBJECT
private slots:
    void setAndPrint_asStoredAndInTheBandsKey_data()
    {
        QTest::addColumn<int>("notation");
        QTest::addColumn<QString>("chords");
        // Seven is written in G; the band plays it in Eb (key id 3): a major third down.
        QTest::newRow("English") << 0 << "Eb Bb";
        // German notation writes the B-flat as B, while Eb keeps its name.
        QTest::newRow("German") << 1 << "Eb B";
    }
    void setAndPrint_asStoredAndInTheBandsKey()
    {
        QFETCH(int, notation);
        QFETCH(QString, chords);
        TestHome home;
        fill(home, notation);
        const QString file = write(home, QStringLiteral("seven.cho"), Seven);
        // set-lyrics takes a song id and a file path; exit code 0 means it was stored.
        QCOMPARE(ctl(home, {QStringLiteral("set-lyrics"), QStringLiteral("--song"), QStringLiteral("7"), file}).exitCode, 0);
        const Run stored = ctl(home, {QStringLiteral("lyrics"), QStringLiteral("--song"), QStringLiteral("7")});
        QCOMPARE(stored.exitCode, 0);
        // Without --band the lyrics come back exactly as stored, byte for byte.
        QCOMPARE(stored.out.toUtf8(), Seven);
        // With --band the output puts each chord line above its words, with the chords transposed
        // to the band's key for this song.
        const Run played = ctl(home, {QStringLiteral("lyrics"), QStringLiteral("--song"), QStringLiteral("7"),
                                      QStringLiteral("--band"), QStringLiteral("0")});
        QCOMPARE(played.exitCode, 0);
        const QStringList lines = played.out.split(QLatin1Char('\n'));
        // Requiring words > 0 also requires a line above the words, where the chord line must be.
        const qsizetype words = lines.indexOf(QStringLiteral("Hello there"));
        QVERIFY2(words > 0, qPrintable(played.out));
        // Trimmed, the chord line holds only the two transposed chords separated by spaces.
        QCOMPARE(lines.at(words - 1).trimmed(), chords);
        // The second chord stands where its syllable starts: [D] follows "Hel", three characters
        // in, so its replacement must begin at column 3; section(' ', -1) takes the last word, Bb
        // or B.
        QVERIFY2(lines.at(words - 1).indexOf(chords.section(QLatin1Char(' '), -1)) == 3, qPrintable(played.out));
    }

    void setLyrics_convertsChordsOverWords_refusesWhatItCannotStore()
    {
        TestHome home;
        fill(home, 0);
        // A chord line over a words line: F sits at column 10, and "Somewhere " is ten characters
        // long, so F lands in front of "over".
        const QString text = write(home, QStringLiteral("eight.txt"), "Am        F\nSomewhere over\n");
        QCOMPARE(ctl(home, {QStringLiteral("set-lyrics"), QStringLiteral("--song"), QStringLiteral("8"), text}).exitCode, 0);
        auto db = home.openDb();
        // Read straight from the database with SongOps, not through the tool.
        QCOMPARE(SongOps::lyricsOf(*db, 8), QStringLiteral("[Am]Somewhere [F]over\n"));

        // One byte over the limit: the tool refuses with exit code 1 and names the size on stderr.
        const QString big = write(home, QStringLiteral("big.cho"), QByteArray(65537, 'a'));
        const Run tooBig = ctl(home, {QStringLiteral("set-lyrics"), QStringLiteral("--song"), QStringLiteral("8"), big});
        QCOMPARE(tooBig.exitCode, 1);
        QVERIFY2(tooBig.err.contains(QStringLiteral("65537")), qPrintable(tooBig.err));
        // An unknown song id is also refused with exit 1, while song 0 and a call without --song
        // both give exit 2.
        const Run noSong = ctl(home, {QStringLiteral("set-lyrics"), QStringLiteral("--song"), QStringLiteral("99"), text});
        QCOMPARE(noSong.exitCode, 1);
        QCOMPARE(ctl(home, {QStringLiteral("set-lyrics"), QStringLiteral("--song"), QStringLiteral("0"), text}).exitCode, 2);
        QCOMPARE(ctl(home, {QStringLiteral("lyrics")}).exitCode, 2);
        // None of the refused runs changed the lyrics stored first.
        QCOMPARE(SongOps::lyricsOf(*db, 8), QStringLiteral("[Am]Somewhere [F]over\n"));
    }

    void songbook_theListsSongsInOrder_chordsInTheBandsKeyAboveTheirSyllables()
    {
        TestHome home;
        fill(home, 0);
        {
            // The handle lives only inside this block, so it is gone before the tool opens the
            // same database.
            auto db = home.openDb();
            QVERIFY(SongOps::setLyrics(*db, 7, QString::fromUtf8(Seven)).ok());
            QVERIFY(SongOps::setLyrics(*db, 8, QStringLiteral("{key: C}\n[C]Eight [F]words")).ok());
        }
        const QString pdf = home.file(QStringLiteral("book.pdf"));
        const Run r = ctl(home, {QStringLiteral("songbook"), QStringLiteral("--band"), QStringLiteral("0"),
                                 QStringLiteral("--playlist"), QStringLiteral("0"), QStringLiteral("--pdf"), pdf});
        QCOMPARE(r.exitCode, 0);
        QProcess text;
        // pdftotext with -layout keeps the horizontal placement of the text, so columns can be
        // compared; "-" sends the text to stdout.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Fails if the converter has not finished within 30 seconds.
        QVERIFY(text.waitForFinished(30000));
        const QString pages = QString::fromUtf8(text.readAllStandardOutput());
        // In list order, the break left out; Eight has no key in the configuration: as written.
        QVERIFY2(pages.indexOf(QStringLiteral("Seven")) < pages.indexOf(QStringLiteral("Eight words")), qPrintable(pages));
        QVERIFY(!pages.contains(QStringLiteral("BREAK")));
        const QStringList lines = pages.split(QLatin1Char('\n'));
        qsizetype words = -1;
        // The loop does not stop at a match, so the last line holding the words wins.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(QStringLiteral("Hello there")))
                words = i;
        }
        QVERIFY2(words > 0, qPrintable(pages));
        const QString chordLine = lines.at(words - 1);
        QVERIFY2(chordLine.contains(QStringLiteral("Eb")) && chordLine.contains(QStringLiteral("Bb")), qPrintable(pages));
        // Each chord stands over its syllable: Eb over "Hel", Bb over "lo".
        QCOMPARE(chordLine.indexOf(QStringLiteral("Eb")), lines.at(words).indexOf(QStringLiteral("Hel")));
        // The second chord may sit one column either side of "lo" in the extracted text.
        QVERIFY(qAbs(chordLine.indexOf(QStringLiteral("Bb")) - lines.at(words).indexOf(QStringLiteral("lo"))) <= 1);
        // The bracketed source form of Eight's chords must not appear on the pages.
        QVERIFY(pages.contains(QStringLiteral("[C]")) == false);

        const Run noList = ctl(home, {QStringLiteral("songbook"), QStringLiteral("--band"), QStringLiteral("0"),
                                      QStringLiteral("--playlist"), QStringLiteral("42"), QStringLiteral("--pdf"), pdf});
        // A playlist id that does not exist makes the songbook run fail with exit code 1.
        QCOMPARE(noList.exitCode, 1);
    }

    void lyrics_throughBackupAndRestore_byteForByte()
    {
        TestHome home;
        fill(home, 0);
        // The text mixes a non-ASCII letter, quotes, a CRLF ending, a backslash, a literal
        // backslash-n, a tab, a blank line and no final newline, and each of these must survive
        // the round trip.
        const QString lyrics = QStringLiteral("{title: Ő \"quoted\"}\r\n[Am]Back\\slash \\n not a break\n\ttab\n\n{c: end}");
        {
            auto db = home.openDb();
            QVERIFY(SongOps::setLyrics(*db, 7, lyrics).ok());
        }
        // The backup run prints the path of what it wrote; trimmed, that path is the argument for
        // restore.
        const Run backup = ctl(home, {QStringLiteral("backup")});
        QCOMPARE(backup.exitCode, 0);
        // A second, empty home: the restore must bring the lyrics there with nothing carried over
        // from the first home.
        TestHome other;
        const Run restore = ctl(other, {QStringLiteral("restore"), backup.out.trimmed()});
        QCOMPARE(restore.exitCode, 0);
        auto db = other.openDb();
        QCOMPARE(SongOps::lyricsOf(*db, 7), lyrics);
    }

    void check_listsTheChordsNoKeyMoves_withTheirLines()
    {
        TestHome home;
        fill(home, 0);
        {
            auto db = home.openDb();
            QVERIFY(SongOps::setLyrics(*db, 7, QString::fromUtf8(Seven)).ok());
            QVERIFY(SongOps::setLyrics(*db, 8, QStringLiteral("{key: C}\n[C]Fine\n[Cq9]not fine\nG  C  D\n")).ok());
            QVERIFY(SongOps::setLyrics(*db, 9, QStringLiteral("[C]No key")).ok());
        }
        const Run clean = ctl(home, {QStringLiteral("lyrics"), QStringLiteral("--song"), QStringLiteral("7"), QStringLiteral("--check")});
        // A song with nothing to report gives exit 0 and no output.
        QCOMPARE(clean.exitCode, 0);
        QCOMPARE(clean.out, QString());
        const Run bad = ctl(home, {QStringLiteral("lyrics"), QStringLiteral("--song"), QStringLiteral("8"), QStringLiteral("--check")});
        QCOMPARE(bad.exitCode, 1);
        QCOMPARE(bad.out, QStringLiteral("line 3: Cq9\nline 4: chords outside brackets (G  C  D)\n"));
        // Chords without a key move nowhere: said, though nothing is wrong with them.
        const Run unkeyed = ctl(home, {QStringLiteral("lyrics"), QStringLiteral("--song"), QStringLiteral("9"), QStringLiteral("--check")});
        // A missing key is not an error: exit 0, with the note on stderr.
        QCOMPARE(unkeyed.exitCode, 0);
        QVERIFY2(unkeyed.err.contains(QStringLiteral("{key:")), qPrintable(unkeyed.err));

        // A file, with its own line numbers: the chord lines there are merged into the words below them.
        const QString sheet = write(home, QStringLiteral("sheet.txt"), "Am   F\nSome where\nG    Cq9\nover the\nAm I blue\n");
        const Run file = ctl(home, {QStringLiteral("lyrics"), QStringLiteral("--check"), sheet});
        QCOMPARE(file.exitCode, 1);
        QCOMPARE(file.out, QStringLiteral("line 3: chords outside brackets (G    Cq9)\n"));
        // --check needs a song or a file: with neither the exit code is 2, and combining it with
        // --band gives 2 as well.
        QCOMPARE(ctl(home, {QStringLiteral("lyrics"), QStringLiteral("--check")}).exitCode, 2);
        QCOMPARE(ctl(home, {QStringLiteral("lyrics"), QStringLiteral("--song"), QStringLiteral("7"), QStringLiteral("--check"),
                            QStringLiteral("--band"), QStringLiteral("0")})
                     .exitCode,
                 2);
    }

    void setLyrics_windows1252_storedAndSaid_songbookColumnsChecked()
    {
        TestHome home;
        fill(home, 0);
        // The file's bytes are not UTF-8; the tool reads them as Windows-1252, says so on stderr,
        // and stores the decoded text checked below.
        const QString file = write(home, QStringLiteral("old.pro"), "{title: Caf\xE9 \x80}\n[Am]Gr\xFC\xDF" "e\n");
        const Run r = ctl(home, {QStringLiteral("set-lyrics"), QStringLiteral("--song"), QStringLiteral("8"), file});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains(QStringLiteral("Windows-1252")), qPrintable(r.err));
        auto db = home.openDb();
        QCOMPARE(SongOps::lyricsOf(*db, 8), QStringLiteral("{title: Café €}\n[Am]Grüße\n"));
        const QString pdf = home.file(QStringLiteral("book.pdf"));
        // Column counts 0, 3 and the non-number x are each refused with exit 2, while 2 is
        // accepted below.
        for (const char *columns : {"0", "3", "x"})
            QCOMPARE(ctl(home, {QStringLiteral("songbook"), QStringLiteral("--band"), QStringLiteral("0"),
                                QStringLiteral("--playlist"), QStringLiteral("0"), QStringLiteral("--columns"),
                                QString::fromLatin1(columns), QStringLiteral("--pdf"), pdf})
                         .exitCode,
                     2);
        QCOMPARE(ctl(home, {QStringLiteral("songbook"), QStringLiteral("--band"), QStringLiteral("0"), QStringLiteral("--playlist"),
                            QStringLiteral("0"), QStringLiteral("--columns"), QStringLiteral("2"), QStringLiteral("--pdf"), pdf})
                     .exitCode,
                 0);
    }
};

QTEST_GUILESS_MAIN(TstLyricsCtl)
#include "tst_lyricsctl.moc"
