// SPDX-License-Identifier: MIT
// Lyrics and chords: the ChordPro reader on a fixture, transposition, the
// chords-over-words reader, lyrics files, the text and HTML renderings, and the
// songbook PDF read back with a text extractor.
#include "base/texts/Texts.h"
#include "lyrics/ChordPro.h"
#include "lyrics/ChordSheet.h"
#include "lyrics/LyricsText.h"
#include "lyrics/Rendering.h"
#include "lyrics/Songbook.h"
#include "lyrics/Transposer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Lyrics;

namespace {

// Reads a file from the lyrics folder under the fixtures path given at build time, as UTF-8. When
// the file cannot be opened it returns an empty string, and the checks that use it then fail on
// that empty text.
QString fixture(const char *name)
{
    // QUORVEL_FIXTURES is a string literal, so it joins "/lyrics/" at compile time.
    QFile file(QStringLiteral(QUORVEL_FIXTURES "/lyrics/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Collects each segment's chord in order, empty ones included. A line whose words begin before its
// first chord therefore starts with "", as the second verse line of the fixture shows.
QStringList chordsOf(const Line &line)
{
    QStringList chords;
    for (const Segment &s : line.segments)
        chords << s.chord;
    return chords;
}

// Walks the segments in the same order as chordsOf, so index i of both lists describes one
// segment.
QStringList textsOf(const Line &line)
{
    QStringList texts;
    for (const Segment &s : line.segments)
        texts << s.text;
    return texts;
}

// The PDF as pdftotext lays it out: one string per page.
QStringList pdfPages(const QString &path)
{
    // "-layout" keeps the horizontal positions of the text, so chords stay over their words by
    // column, and "-" sends the text to standard output.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // On a timeout or a failing exit the list is empty, so every page-count check after it fails.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed. Splitting on it leaves one piece per page, plus a
    // trailing piece after the last page.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // Only a trailing piece holding nothing but whitespace is dropped, so a real last page is
    // never lost.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The column of `word` in the line above the first line holding `under` (as a
// whole word), and the column of `under`; -1 when missing.
QPair<int, int> columnsAbove(const QString &page, const QString &word, const QString &under)
{
    // The scan starts at the second line because the answer needs a line above the match.
    const QStringList lines = page.split(QLatin1Char('\n'));
    for (int i = 1; i < lines.size(); ++i) {
        // indexOf finds `under` as a substring. For example, "Line number 1 " with its trailing
        // space stops "Line number 10" from matching.
        const int at = int(lines.at(i).indexOf(under));
        if (at < 0)
            continue;
        // The chord must stand alone between whitespace or line ends, so "F#m" is not found inside
        // "F#m7". The word is escaped because chord names hold regex characters such as "#" or
        // "(".
        const QRegularExpression chord(QStringLiteral("(^|\\s)(%1)(\\s|$)").arg(QRegularExpression::escape(word)));
        const auto m = chord.match(lines.at(i - 1));
        // The search stops at the first line holding `under`, even when no chord matches above it;
        // the result is then {-1, at}. Example: "A     D" over "Hello wonderful" gives {0, 0} for
        // "A" under "Hello".
        return {m.hasMatch() ? int(m.capturedStart(2)) : -1, at};
    }
    // Reached only when no line after the first holds `under`.
    return {-1, -1};
}

} // namespace

// Each private slot is one QtTest case. A slot ending in _data supplies the rows for the slot of
// the same name.
class TstLyrics : public QObject
{
    Q_OBJECT
private slots:
    // Reads the fixture song and checks its metadata, its five sections and how each bracketed
    // chord splits a line into segments.
    void chordPro_fixture_sectionsDirectivesAndSegments()
    {
        const Song song = readChordPro(fixture("fixture.cho"));
        QCOMPARE(song.title, QStringLiteral("Test <Song> & Co"));
        QCOMPARE(song.subtitle, QStringLiteral("The subtitle"));
        QCOMPARE(song.key, QStringLiteral("G")); // the later {key: A} is a change inside the song
        QCOMPARE(song.metaValue(u"tempo"), QStringLiteral("96"));
        // In order: the first verse, a plain part between, the chorus, the bridge, and a plain
        // part opened by the later key change.
        QCOMPARE(song.sections.size(), 5);

        const Section &verse = song.sections.at(0);
        QCOMPARE(verse.kind, Section::Verse);
        QCOMPARE(verse.label, QStringLiteral("Verse 1"));
        QCOMPARE(verse.lines.size(), 4);
        // A chord attaches to the text after it up to the next chord. Here "Some" carries G and
        // "where " carries D/F#.
        QCOMPARE(chordsOf(verse.lines.at(0)), (QStringList{"G", "D/F#", "Em7"}));
        QCOMPARE(textsOf(verse.lines.at(0)), (QStringList{"Some", "where ", "over"}));
        // The leading "" is the chordless "the ". The closing Am stands after the last word, so
        // its text is empty.
        QCOMPARE(chordsOf(verse.lines.at(1)), (QStringList{"", "C", "Cmaj7", "Am"}));
        QCOMPARE(textsOf(verse.lines.at(1)), (QStringList{"the ", "rain", "bow ", ""}));
        QVERIFY(verse.lines.at(2).isBlank()); // kept inside the section
        QVERIFY(verse.lines.at(3).hasChords());
        QVERIFY(!verse.lines.at(3).hasWords()); // a line of chords alone

        // Text outside any section directive becomes a Plain section of its own.
        const Section &between = song.sections.at(1);
        QCOMPARE(between.kind, Section::Plain);
        QCOMPARE(between.lines.size(), 1); // blank edges dropped
        // The fixture's comment directive becomes a Comment line, with only its text kept.
        QCOMPARE(between.lines.at(0).kind, Line::Comment);
        QCOMPARE(between.lines.at(0).text, QStringLiteral("Slowly"));

        const Section &chorus = song.sections.at(2);
        QCOMPARE(chorus.kind, Section::Chorus);
        QCOMPARE(chorus.lines.size(), 1); // the # line is left out
        QCOMPARE(chordsOf(chorus.lines.at(0)), (QStringList{"C", "G"}));
        // words() joins the segment texts. A "[" without a closing bracket stays in the words as
        // written.
        QCOMPARE(chorus.lines.at(0).words(), QStringLiteral("Way up high, a [ not a chord"));

        // The bridge holds a line of words with no chords at all.
        QCOMPARE(song.sections.at(3).kind, Section::Bridge);
        QCOMPARE(song.sections.at(3).lines.at(0).words(), QStringLiteral("Words without chords"));
        QVERIFY(!song.sections.at(3).lines.at(0).hasChords());
        QCOMPARE(song.sections.at(4).kind, Section::Plain);
        // The later {key:} stands where it was written, before the line it changes.
        QCOMPARE(song.sections.at(4).lines.at(0).kind, Line::KeyChange);
        QCOMPARE(song.sections.at(4).lines.at(0).text, QStringLiteral("A"));
        QCOMPARE(chordsOf(song.sections.at(4).lines.at(1)), QStringList{"A"});
        // Line breaks of any kind split the same way.
        const Song crlf = readChordPro(fixture("fixture.cho").replace(QLatin1Char('\n'), QLatin1String("\r\n")));
        QCOMPARE(crlf.sections.size(), song.sections.size());
        QCOMPARE(crlf.sections.at(0).lines.at(1).words(), verse.lines.at(1).words());
    }

    // Each row builds a one-line song in a written key and lists the chords expected after moving
    // it to the target. The row names pair the targets with keys, for example 7 with G and 12 with
    // Cm. The target decides whether sharps or flats spell the result.
    void transpose_data()
    {
        QTest::addColumn<QString>("writtenKey");
        QTest::addColumn<QString>("chords");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("notation");
        QTest::addColumn<QString>("expected");
        // The notation goes through the table as an int and is cast back in transpose().
        const int en = int(Notation::English);
        const int de = int(Notation::German);
        // From C to G every chord moves the same distance: Am becomes Em and Bb becomes F.
        QTest::newRow("up to G, sharps") << "C" << "C Am F G7 Bb" << 7 << en << "G Em C D7 F";
        QTest::newRow("up to E, sharps") << "C" << "F#m7b5/C# Bb/D" << 4 << en << "A#m7b5/F D/F#";
        QTest::newRow("down to Eb, flats") << "G" << "D/F# Bm7 C#dim" << 3 << en << "Bb/D Gm7 Adim";
        QTest::newRow("down to F, flats") << "A" << "E7 C#m F#m" << 5 << en << "C7 Am Dm";
        QTest::newRow("extensions kept") << "F" << "Bbmaj7 Asus4 C7(b9) Fadd9 Gm6/9" << 2 << en
                                         << "Gmaj7 F#sus4 A7(b9) Dadd9 Em6/9";
        // Text that does not read as a chord, such as "N.C.", "Intro" or "x2", passes through
        // while the chords around it move.
        QTest::newRow("no chord untouched") << "C" << "N.C. C" << 2 << en << "N.C. D";
        QTest::newRow("unknown bracket text untouched") << "C" << "Intro C x2" << 2 << en << "Intro D x2";
        QTest::newRow("C takes flats") << "G" << "F D7 G" << 0 << en << "Bb G7 C";
        QTest::newRow("C#, as the key list names it, takes sharps") << "C" << "G C" << 1 << en << "G# C#";
        QTest::newRow("F# takes sharps") << "C" << "C Bb Eb" << 6 << en << "F# E A";
        QTest::newRow("minor to Cm, flats") << "Am" << "Am E7 G#dim F" << 12 << en << "Cm G7 Bdim Ab";
        QTest::newRow("minor to Em, sharps") << "Dm" << "Dm Bb A7 C#dim" << 16 << en << "Em C B7 D#dim";
        QTest::newRow("Am takes sharps") << "Dm" << "Dm A7 C#dim" << 21 << en << "Am E7 G#dim";
        QTest::newRow("minor to Bbm, flats") << "Em" << "Em B7" << 22 << en << "Bbm F7";
        QTest::newRow("minor song keeps its mode") << "Am" << "Am F G" << 2 << en << "Dm Bb C";
        // With German output the note a semitone below C is named H, and the result is spelled
        // with sharps.
        QTest::newRow("German out: H and B") << "C" << "C G7 Dm" << 11 << de << "H F#7 C#m";
        QTest::newRow("German out: B is B-flat") << "C" << "C F Bb/D" << 10 << de << "B Eb Ab/C";
        // German key names, H, fis and Fis, are read as written keys too.
        QTest::newRow("German key H read") << "H" << "H7 E" << 4 << en << "E7 A";
        QTest::newRow("German key fis read") << "fis" << "F#m Cis7 D" << 21 << en << "Am E7 F";
        QTest::newRow("German key Fis read") << "Fis" << "Fis Cis7 H" << 7 << en << "G D7 C";
        QTest::newRow("German song: B is B-flat") << "Es" << "Es B As" << 5 << en << "F C Bb";
        // A target equal to the written key keeps the original spelling, while the notation may
        // still rename notes (Bb as B, B as H).
        QTest::newRow("unmoved keeps accidentals") << "C" << "F#m7b5 Bb C" << 0 << en << "F#m7b5 Bb C";
        QTest::newRow("unmoved, notation changes") << "Bb" << "Bb F Cm B" << 10 << de << "B F Cm H";
        // With no written key, or a target of -1, nothing moves and the notation is not applied:
        // the chords come back as written.
        QTest::newRow("no written key: as written") << "" << "Dm Bb" << 7 << de << "Dm Bb";
        QTest::newRow("no target: as written") << "C" << "Dm Bb" << -1 << de << "Dm Bb";
    }

    // Builds "{key: X}\n" (left out when the key is empty) and then "[chord]la " for each chord,
    // all on one line. Example: key C with "C Am" gives "{key: C}\n[C]la [Am]la ". That line is
    // the first line of the first section.
    void transpose()
    {
        QFETCH(QString, writtenKey);
        QFETCH(QString, chords);
        QFETCH(int, target);
        QFETCH(int, notation);
        QFETCH(QString, expected);
        QString text = writtenKey.isEmpty() ? QString() : QStringLiteral("{key: %1}\n").arg(writtenKey);
        for (const QString &chord : chords.split(QLatin1Char(' ')))
            text += QLatin1Char('[') + chord + QStringLiteral("]la ");
        const Song song = readChordPro(text);
        // forSong takes the written key from the song's {key:} and sets up the move to the target
        // in the given notation.
        const Transposer transposer = Transposer::forSong(song, target, Notation(notation));
        QStringList named;
        // The line begins with a chord, so each segment carries one of the listed chords in order,
        // and the joined names compare with the expected string.
        for (const Segment &s : song.sections.at(0).lines.at(0).segments)
            named << transposer.chord(s.chord);
        QCOMPARE(named.join(QLatin1Char(' ')), expected);
    }

    // A chord line over a words line becomes ChordPro, with each chord inserted at its column in
    // the words. Example: in "Am   F" F stands at column 5, so it goes before "where". `converted`
    // says whether the text was taken for a chord sheet.
    void chordSheet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("converted");
        QTest::newRow("chords at their columns") << "Am   F\nSome where over" << "[Am]Some [F]where over" << true;
        QTest::newRow("chord inside a word") << "C  G\nrainbow" << "[C]rai[G]nbow" << true;
        // G stands at column 7 while "Hi" ends at column 2, so five spaces pad the words out to
        // it.
        QTest::newRow("chord past the words") << "C      G\nHi" << "[C]Hi     [G]" << true;
        // A line counts as chords because every token reads as a chord, whatever the spacing. The
        // chords then land at their columns, even inside words.
        QTest::newRow("grammar, not spacing")
            << "F#m7b5/C# Bbmaj7 N.C.\nwords go under them here" << "[F#m7b5/C#]words go u[Bbmaj7]nder th[N.C.]em here" << true;
        // A chord line followed by another chord line keeps its own spacing as a chord-only line:
        // G at column 3 leaves three spaces after "[Am]".
        QTest::newRow("chord line before chord line") << "Am G\nC D\nWords" << "[Am]   [G]\n[C]Wo[D]rds" << true;
        QTest::newRow("chord line before blank") << "Am  G\n\nText" << "[Am]    [G]\n\nText" << true;
        QTest::newRow("chord line at the end") << "Words\nG" << "Words\n[G]" << true;
        // Tabs expand to the next multiple of 8. "\tAm" puts Am at column 8, and "ab\t" pads "ab"
        // with six spaces to reach it.
        QTest::newRow("tabs count to 8") << "\tAm\nab\tcdef" << "ab      [Am]cdef" << true;
        // Columns count characters, so each accented letter takes one column.
        QTest::newRow("letters beyond ASCII") << "Am   E\nÁrvíztűrő" << "[Am]Árvíz[E]tűrő" << true;
        // A bracketed label on its own line becomes a {c:} comment rather than a chord.
        QTest::newRow("label becomes a comment") << "[Chorus]\nC\nla" << "{c:Chorus}\n[C]la" << true;
        // A single line that is not all chords leaves the whole text unchanged and reports false.
        QTest::newRow("words that are not all chords") << "A day in the life\n[Chorus]" << "A day in the life\n[Chorus]"
                                                      << false;
        // Text that already holds ChordPro directives is not converted.
        QTest::newRow("ChordPro left alone") << "{title: X}\n[Am]la la" << "{title: X}\n[Am]la la" << false;
    }

    void chordSheet()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, converted);
        // `found` starts as the opposite of the expected answer, so the check proves the function
        // writes the flag both ways.
        bool found = !converted;
        QCOMPARE(chordSheetToChordPro(text, &found), expected);
        QCOMPARE(found, converted);
    }

    // Each row writes `bytes` to a file named `name` and reads it back. The suffix decides
    // conversion: .cho and .pro are kept as they are, while .crd and other suffixes are read as
    // chords over words. Line breaks come back as "\n".
    void lyricsFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // empty: refused
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("notice"); // what the message names; empty: no message
        QTest::newRow("ChordPro as it is, BOM dropped") << "a.cho" << QByteArray("\xEF\xBB\xBF" "Am  F\r\nla") << "Am  F\nla"
                                                         << "" << "";
        QTest::newRow(".pro is ChordPro") << "a.pro" << QByteArray("Am  F\nla") << "Am  F\nla" << "" << "";
        QTest::newRow(".crd is chords over words") << "a.crd" << QByteArray("Am  F\nla  la") << "[Am]la  [F]la" << ""
                                                   << "";
        QTest::newRow("other suffix: converted") << "a.txt" << QByteArray("Am  F\r\nla  la") << "[Am]la  [F]la" << ""
                                                 << "";
        QTest::newRow("UTF-8 without BOM") << "a.cho" << QByteArray("{t: \xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91}")
                                           << QStringLiteral("{t: Árvíztűrő}") << "" << "";
        // The length is given because the bytes hold NULs, which would end a C string early.
        QTest::newRow("UTF-16 with BOM") << "a.cho" << QByteArray("\xFF\xFE{\0t\0:\0 \0\x50\x01\n\0[\0A\0m\0]\0", 22)
                                         << QStringLiteral("{t: Ő\n[Am]") << "" << "";
        // For a guessed 8-bit encoding the text comes back decoded, and the notice must name the
        // encoding.
        QTest::newRow("Windows-1252, French")
            << "a.cho"
            << QByteArray("{title: L\xE0" "-bas, tr\xE8" "s loin}\x0A" "[Am]O\xF9" " je vais \xE0" " c\xF4" "t\xE9"
                          " de la rivi\xE8" "re, l'\xE9" "t\xE9" " dernier \x80")
            << QStringLiteral("{title: Là-bas, très loin}\n[Am]Où je vais à côté de la rivière, l'été dernier €") << ""
            << "Windows-1252";
        QTest::newRow("Windows-1250, Hungarian")
            << "a.cho"
            << QByteArray("{title: \xC1" "rv\xED" "zt\xFB" "r\xF5" " t\xFC" "k\xF6" "rf\xFA" "r\xF3" "g\xE9" "p}\x0A"
                          "[Am]\xD5" "szi \xE9" "jjel izzik a galagonya, f\xFB" "zf\xE1" "n \xFC" "l\xF5" " \xF5"
                          "zik\xE9" "k \x84" "ide\x93")
            << QStringLiteral("{title: Árvíztűrő tükörfúrógép}\n[Am]Őszi éjjel izzik a galagonya, fűzfán ülő őzikék „ide“")
            << "" << "Windows-1250";
        QTest::newRow("ISO-8859-2, Czech")
            << "a.cho"
            << QByteArray("{title: D\xEC" "l\xE1" "n\xED" "}\x0A" "[Ami]\xA9" "koda l\xE1" "sky, kterou jsem ti dal, \xE8"
                          "ek\xE1" " \xF8" "eka")
            << QStringLiteral("{title: Dělání}\n[Ami]Škoda lásky, kterou jsem ti dal, čeká řeka") << "" << "ISO-8859-2";
        // The length 13 keeps the embedded NULs for the same reason.
        QTest::newRow("not text") << "a.txt" << QByteArray("PK\x03\x04\0\0 binary", 13) << "" << "is not a text file" << "";
        // One byte over MaxLyricsBytes. The refusal must name both counts, 65537 and 65536.
        QTest::newRow("over the limit") << "a.cho" << QByteArray(MaxLyricsBytes + 1, 'a') << ""
                                        << "65537 bytes; at most 65536" << "";
        // An empty name means no file is written, so the read finds nothing.
        QTest::newRow("missing file") << "" << QByteArray() << "" << "cannot be read" << "";
    }

    void lyricsFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(QString, notice);
        QTemporaryDir dir;
        // A row with an empty name reads "missing.cho", which is never created.
        const QString path = dir.filePath(name.isEmpty() ? QStringLiteral("missing.cho") : name);
        if (!name.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // The English catalogue supplies the wording of refusals and notices.
        const LyricsFile read = readLyricsFile(path, Words::fromCatalogue(Texts(Texts::English)));
        QCOMPARE(read.text, text);
        QCOMPARE(read.ok(), refusal.isEmpty());
        // QString::contains of an empty string is true, so for accepted rows this check passes,
        // and the ok() check above carries the test.
        QVERIFY2(read.error.contains(refusal), qPrintable(read.error));
        // A guessed encoding is named, with the file, for the user to check.
        QCOMPARE(read.notice.isEmpty(), notice.isEmpty());
        if (!notice.isEmpty())
            QVERIFY2(read.notice.contains(notice) && read.notice.contains(path)
                         && read.notice.contains(QStringLiteral("not UTF-8")),
                     qPrintable(read.notice));
    }

    // The limit counts UTF-8 bytes. MaxLyricsBytes / 2 copies of é take two bytes each, so the
    // text is exactly at the limit with half as many characters. One "a" more makes 65537 bytes
    // and is refused.
    void sizeLimit_countsUtf8Bytes()
    {
        const QString full(MaxLyricsBytes / 2, QChar(0xE9)); // é: two bytes each
        QCOMPARE(lyricsBytes(full), MaxLyricsBytes);
        QVERIFY(lyricsRefusal(full, Words::fromCatalogue(Texts(Texts::English))).isEmpty());
        const QString refused = lyricsRefusal(full + QLatin1Char('a'), Words::fromCatalogue(Texts(Texts::English)));
        QVERIFY(refused.contains(QStringLiteral("65537")));
        // The Hungarian catalogue words the same refusal in Hungarian, with "bájt".
        QVERIFY(lyricsRefusal(full + QLatin1Char('a'), Words::fromCatalogue(Texts(Texts::Hungarian)))
                    .contains(QStringLiteral("bájt")));
    }

    void plainText_chordsOverTheirSyllables()
    {
        const Song song = readChordPro(fixture("fixture.cho"));
        // Target 9 moves the fixture's G to A, so every chord goes up one tone: G to A, D/F# to
        // E/G#, Em7 to F#m7.
        const QString text = plainText(song, Transposer::forSong(song, 9, Notation::English)); // G to A
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), QStringLiteral("Test <Song> & Co"));
        // The section label is printed with a colon. The chord line and the words line follow, in
        // pairs.
        const int verse = int(lines.indexOf(QStringLiteral("Verse 1:")));
        QVERIFY(verse > 0);
        // Each chord starts at its segment's column: "Some" is 4 wide, so E/G# starts at 4; "where
        // " is 6 wide, so F#m7 starts at 10, over "over".
        QCOMPARE(lines.at(verse + 1), QStringLiteral("A   E/G#  F#m7"));
        // A chord longer than its syllable pads the word out: with "-" inside a word.
        QCOMPARE(lines.at(verse + 2), QStringLiteral("Somewhere over"));
        // The chordless "the " becomes four spaces. Dmaj7 is wider than "bow ", so Bm follows it
        // after one space.
        QCOMPARE(lines.at(verse + 3), QStringLiteral("    D   Dmaj7 Bm"));
        QCOMPARE(lines.at(verse + 4), QStringLiteral("the rainbow"));
        // "Cmaj7" and a space take 6 columns over the 4 letters of "Some", so the word is padded
        // with "--" up to G at column 6.
        QCOMPARE(plainText(readChordPro(QStringLiteral("[Cmaj7]Some[G]where")), Transposer()),
                 QStringLiteral("Cmaj7 G\nSome--where\n"));
        // Comment lines are printed in parentheses.
        QVERIFY(text.contains(QStringLiteral("(Slowly)\n")));
        // The chorus is indented.
        QVERIFY2(text.contains(QStringLiteral("\n  D      A\n  Way up high, a [ not a chord\n")), qPrintable(text));

        // Escape sequences in the stored text do not reach the terminal.
        const QString escaped = plainText(readChordPro(QStringLiteral("la\x1b]0;title\x07 la\r\n\tx\u009b")), Transposer());
        QCOMPARE(escaped, QStringLiteral("la]0;title la\n\tx\n"));

        // chords = false drops the chord lines and leaves the words in one piece.
        RenderOptions singers;
        singers.chords = false;
        const QString words = plainText(song, Transposer(), singers);
        QVERIFY(words.contains(QStringLiteral("\nthe rainbow\n")));
        QVERIFY(!words.contains(QStringLiteral("Em7")));
        // words = false keeps only the chord lines, so a line of words alone disappears.
        RenderOptions players;
        players.words = false;
        const QString chords = plainText(song, Transposer(), players);
        QVERIFY(chords.contains(QStringLiteral("G   D/F#  Em7\n")));
        QVERIFY(!chords.contains(QStringLiteral("Words without chords")));
    }

    void html_escapedSegmentsChorusAndOptions()
    {
        const Song song = readChordPro(QStringLiteral("{title: A <b> & c}\n{soc}\n[C]Way <up> [G]high\n{eoc}\nPlain & simple"));
        // NoKey as the target leaves the chords as written.
        const QString page = html(song, Transposer::forSong(song, NoKey, Notation::English));
        QVERIFY(page.contains(QStringLiteral("<h1 class=\"title\">A &lt;b&gt; &amp; c</h1>")));
        QVERIFY(page.contains(QStringLiteral("<div class=\"section chorus\">")));
        // Each segment is a "seg" span holding a chord span and a words span, with the words
        // HTML-escaped.
        QVERIFY2(page.contains(QStringLiteral("<span class=\"seg\"><span class=\"chord\">C</span>"
                                              "<span class=\"words\">Way &lt;up&gt; </span></span>")),
                 qPrintable(page));
        // A line without chords is a plain line div, with no segment spans.
        QVERIFY(page.contains(QStringLiteral("<div class=\"line\">Plain &amp; simple</div>")));
        QVERIFY(htmlStyleSheet().contains(QStringLiteral("inline-block")));

        RenderOptions singers;
        singers.chords = false;
        // With chords off the words of one line join back into one escaped string.
        const QString words = html(song, Transposer(), singers);
        QVERIFY(!words.contains(QStringLiteral("class=\"chord\"")));
        QVERIFY(words.contains(QStringLiteral("Way &lt;up&gt; high")));
        RenderOptions players;
        players.words = false;
        // With words off only chords remain, so the words of both lines are gone.
        const QString chords = html(song, Transposer(), players);
        QVERIFY(chords.contains(QStringLiteral("<span class=\"chord\">G</span>")));
        QVERIFY(!chords.contains(QStringLiteral("Way")));
        QVERIFY(!chords.contains(QStringLiteral("Plain")));
    }

    // Writes three songs and reads the PDF text back. The first song's header and its chords moved
    // from C to D are checked, along with the page order and an 80-line song long enough to take a
    // second page.
    void songbook_pdfOrderHeaderAndTransposedChords()
    {
        QTemporaryDir dir;
        QList<SongbookEntry> entries;
        QString longWords;
        for (int i = 1; i <= 80; ++i)
            longWords += QStringLiteral("[Am]Line number %1 of a long song\n").arg(i);
        // The fields read as title, tempo, measure, singer, lyrics, target and notation, as the
        // header check below shows. The target 2 with {key: C} gives "Key: D".
        entries << SongbookEntry{QStringLiteral("Zulu first"), QStringLiteral("120"), QStringLiteral("4/4"),
                                 QStringLiteral("Anna"),
                                 QStringLiteral("{key: C}\n[G]Hello [C]wonderful world\n{soc}\n[F]Chorus line\n{eoc}"), 2,
                                 Notation::English};
        entries << SongbookEntry{QStringLiteral("Alpha second"), {}, {}, {},
                                 QStringLiteral("{key: Am}\n") + longWords, 18, Notation::German};
        // With no title given, the song's {title:} names it.
        entries << SongbookEntry{{}, {}, {}, {}, QStringLiteral("{title: Mike third}\nNo chords here"), NoKey,
                                 Notation::English};
        const QString path = dir.filePath(QStringLiteral("book.pdf"));
        // An empty string means the songbook was written.
        QCOMPARE(writeSongbook(path, QStringLiteral("Songbook"), entries, Words::fromCatalogue(Texts(Texts::English))), QString());

        const QStringList pages = pdfPages(path);
        // At least four pages: one for Zulu, two or more for Alpha, one for Mike.
        QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));
        // Every song from a new page, in the given order; the long one goes on.
        QVERIFY2(pages.first().trimmed().startsWith(QStringLiteral("Zulu first")), qPrintable(pages.first()));
        QVERIFY(pages.at(1).trimmed().startsWith(QStringLiteral("Alpha second")));
        // The page after a song's first page repeats its title with "(continued)".
        QVERIFY(pages.at(2).trimmed().startsWith(QStringLiteral("Alpha second (continued)")));
        QVERIFY(pages.last().trimmed().startsWith(QStringLiteral("Mike third")));
        QVERIFY(!pages.first().contains(QStringLiteral("Alpha")));
        // The header.
        QVERIFY(pages.first().contains(QRegularExpression(QStringLiteral("Key: D\\s+Tempo: 120\\s+Measure: 4/4\\s+Singer: Anna"))));
        // C to D: G becomes A over "Hello", C becomes D over "wonderful".
        const auto hello = columnsAbove(pages.first(), QStringLiteral("A"), QStringLiteral("Hello"));
        // A chord passes when it stands within one column of the start of its word.
        QVERIFY2(hello.first >= 0 && qAbs(hello.first - hello.second) <= 1, qPrintable(pages.first()));
        const auto wonderful = columnsAbove(pages.first(), QStringLiteral("D"), QStringLiteral("wonderful"));
        QVERIFY2(wonderful.first >= 0 && qAbs(wonderful.first - wonderful.second) <= 1, qPrintable(pages.first()));
        // The chorus stands further right than the verse.
        QVERIFY(columnsAbove(pages.first(), QStringLiteral("G"), QStringLiteral("Chorus line")).second > hello.second);
        // Am to F#m, named in German: F#m.
        const auto line = columnsAbove(pages.at(1), QStringLiteral("F#m"), QStringLiteral("Line number 1 "));
        QVERIFY2(line.first >= 0 && qAbs(line.first - line.second) <= 1, qPrintable(pages.at(1)));
    }

    // The same target is set on three songs and NoKey on the fourth. A key is named in the header
    // only when the song's written key lets its chords actually be moved.
    void songbook_namesAKeyOnlyWhenTheChordsAreInIt()
    {
        QTemporaryDir dir;
        QList<SongbookEntry> entries;
        // The band plays all three in F.
        entries << SongbookEntry{QStringLiteral("Written in D"), {}, {}, {}, QStringLiteral("{key: D}\n[D]Hello [A]there"), 5,
                                 Notation::English};
        entries << SongbookEntry{QStringLiteral("No key given"), {}, {}, {}, QStringLiteral("[D]Hello [A]there"), 5,
                                 Notation::English};
        // No key in the configuration: the song's own, with its {tempo:} and {time:} for want of the configuration's.
        entries << SongbookEntry{QStringLiteral("Its own key"), {}, {}, {},
                                 QStringLiteral("{key: G}\n{tempo: 96}\n{time: 3/4}\n{capo: 2}\n{artist: The Band}\n[G]la"),
                                 NoKey, Notation::English};
        // Words alone: no chords to be as written.
        entries << SongbookEntry{QStringLiteral("Only words"), {}, {}, {}, QStringLiteral("Sung a cappella"), 5,
                                 Notation::English};
        const QString path = dir.filePath(QStringLiteral("book.pdf"));
        // Each song starts a page, so four songs make exactly four pages.
        QCOMPARE(writeSongbook(path, QStringLiteral("Songbook"), entries, Words::fromCatalogue(Texts(Texts::English))), QString());
        const QStringList pages = pdfPages(path);
        QCOMPARE(pages.size(), 4);
        // The words-only song gets neither a key nor the note that chords are as written.
        QVERIFY(!pages.at(3).contains(QStringLiteral("Key:")) && !pages.at(3).contains(QStringLiteral("Chords as written")));

        QVERIFY2(pages.at(0).contains(QStringLiteral("Key: F")), qPrintable(pages.at(0)));
        // D to F moves A to C, so "F C" stands on the page.
        QVERIFY(pages.at(0).contains(QRegularExpression(QStringLiteral("\\bF\\s+C\\b"))));

        // Chords as written, and no key named: F would be a lie, D a guess.
        QVERIFY2(!pages.at(1).contains(QStringLiteral("Key:")), qPrintable(pages.at(1)));
        QVERIFY(pages.at(1).contains(QStringLiteral("Chords as written")));
        QVERIFY(pages.at(1).contains(QRegularExpression(QStringLiteral("\\bD\\s+A\\b"))));

        // With no target the header takes the key, tempo and measure from the song's own
        // directives. {artist:} and {capo:} appear on a second line.
        QVERIFY2(pages.at(2).contains(QRegularExpression(QStringLiteral("Key: G\\s+Tempo: 96\\s+Measure: 3/4"))),
                 qPrintable(pages.at(2)));
        QVERIFY2(pages.at(2).contains(QStringLiteral("Performer: The Band · Capo: 2")), qPrintable(pages.at(2)));
        QVERIFY(!pages.at(2).contains(QStringLiteral("Chords as written")));
    }

    // Checks three things: a tab block keeps its column widths, a chord wider than its syllable
    // hyphenates the word, and two-column layout comes from a song's {columns: 2} or from the
    // songbook option.
    void songbook_tabsInAFixedPitchFont_partedWordsHyphened_twoColumns()
    {
        QTemporaryDir dir;
        QString longSong;
        for (int i = 1; i <= 70; ++i)
            longSong += QStringLiteral("[Am]Line number %1 of a long song\n").arg(i);
        // Each tab line has 13 characters between its two bars. The first bar is at index 1 and
        // the last at 15, so the distance is 14.
        const QString tab = QStringLiteral("{key: C}\n[Cmaj7#11]Some[G]where\n{sot}\n"
                                           "e|-----0---3---|\nB|-1-----------|\nG|-------2-2---|\n{eot}\n");
        QList<SongbookEntry> entries{
            {QStringLiteral("Tabs"), {}, {}, {}, tab, NoKey, Notation::English},
            {QStringLiteral("Asks for two"), {}, {}, {}, QStringLiteral("{columns: 2}\n") + longSong, NoKey, Notation::English},
            {QStringLiteral("Asks for none"), {}, {}, {}, longSong, NoKey, Notation::English}};
        const Words words = Words::fromCatalogue(Texts(Texts::English));
        const QString path = dir.filePath(QStringLiteral("book.pdf"));
        QCOMPARE(writeSongbook(path, QStringLiteral("Songbook"), entries, words), QString());
        QStringList pages = pdfPages(path);
        QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));

        // The tab's bars stand in one column, as in the file.
        QList<qsizetype> bars;
        // Only lines holding "|-" are tab lines. A distance of 14 on each one shows every
        // character took the same width.
        for (const QString &line : pages.at(0).split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("|-")))
                bars << line.lastIndexOf(QLatin1Char('|')) - line.indexOf(QLatin1Char('|'));
        }
        QCOMPARE(bars.size(), 3);
        QVERIFY2(bars.at(0) == 14 && bars.at(1) == 14 && bars.at(2) == 14, qPrintable(pages.at(0)));
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {path});
        QVERIFY(fonts.waitForFinished(30000));
        // pdffonts lists the fonts embedded in the file, and one of them must be a fixed-pitch
        // "Mono" face.
        QVERIFY2(QString::fromUtf8(fonts.readAllStandardOutput()).contains(QStringLiteral("Mono")), "no fixed-pitch font");
        // A chord wider than its syllable parts the word: a hyphen says it goes on.
        QVERIFY2(pages.at(0).contains(QRegularExpression(QStringLiteral("Some\\s*-\\s*where"))), qPrintable(pages.at(0)));

        // {columns: 2}: two lines side by side; a song that asks for none, one column.
        const auto sideBySide = [](const QString &page) {
            // Two "Line number" runs on one text line mean two columns side by side.
            return page.contains(QRegularExpression(QStringLiteral("Line number \\d+ of a long song\\s+Line number")));
        };
        // Returns the first page whose text starts with the title, or an empty string, which
        // sideBySide answers false for.
        const auto firstPageOf = [](const QStringList &pages, const QString &title) {
            for (const QString &page : pages) {
                if (page.trimmed().startsWith(title))
                    return page;
            }
            return QString();
        };
        QVERIFY2(sideBySide(firstPageOf(pages, QStringLiteral("Asks for two"))), qPrintable(pages.at(1)));
        QVERIFY(!sideBySide(firstPageOf(pages, QStringLiteral("Asks for none"))));
        // The page count with per-song columns, kept for the comparison after the rewrite.
        const qsizetype onePerRow = pages.size();

        // The songbook's option sets every song in two.
        QCOMPARE(writeSongbook(path, QStringLiteral("Songbook"), entries, words, SongbookOptions{2}), QString());
        pages = pdfPages(path);
        QVERIFY(sideBySide(firstPageOf(pages, QStringLiteral("Asks for none"))));
        QVERIFY(pages.size() < onePerRow);
    }
};

// QTEST_MAIN provides main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstLyrics)
#include "tst_lyrics.moc"
