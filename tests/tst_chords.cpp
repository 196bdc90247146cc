// SPDX-License-Identifier: MIT
// Chords as musicians write them: every written form moves with the key and is
// spelt by the interval (the expected names come from music theory), the
// ChordPro directives, chords over words with beat marks, and the chords no
// key would move, with their lines.
#include "base/texts/Texts.h"
#include "lyrics/ChordCheck.h"
#include "lyrics/ChordPro.h"
#include "lyrics/ChordSheet.h"
#include "lyrics/Rendering.h"
#include "lyrics/Transposer.h"

#include <QTest>

using namespace Lyrics;

namespace {

// `chord` of a song in `from` as the band shows it in `to` (an English key name; empty: no target).
QString moved(const QString &chord, const QString &from, const QString &to, Notation notation)
{
    // Builds a song of one key directive and one chord over "la", so the chord is the first
    // segment of the first line of the first section.
    const Song song = readChordPro(QStringLiteral("{key: %1}\n[%2]la").arg(from, chord));
    // The target key is always read as an English name, whatever notation the chord is shown in;
    // an empty target gives NoKey, which leaves chords as written, as the last row of
    // spelling_data shows.
    const Transposer transposer = Transposer::forSong(song, to.isEmpty() ? NoKey : keyId(to, Notation::English), notation);
    // The segment's parsed chord is spelt for the target through the transposer.
    return transposer.chord(song.sections.at(0).lines.at(0).segments.at(0).chord);
}

} // namespace

class TstChords : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a chord, the song's key, the band's key, the notation of the output and the
    // expected spelling.
    void spelling_data()
    {
        QTest::addColumn<QString>("chord");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("notation");
        QTest::addColumn<QString>("expected"); // " or " between names that are both right
        // Notation travels through the table as an int and is turned back into the enum in
        // spelling().
        const int en = int(Notation::English);
        const int de = int(Notation::German);
        // The interval decides the letter: a fifth up moves B to F#, never to Gb.
        QTest::newRow("V7 over its third, F to C") << "G7/B" << "F" << "C" << en << "D7/F#";
        // E to C is down a major third, so E# becomes C#, not Db.
        QTest::newRow("E# down a major third") << "E#m7" << "E" << "C" << en << "C#m7";
        // F to D is down a minor third: Eb becomes C and the bass Db becomes Bb.
        QTest::newRow("bass Db down a minor third") << "Eb/Db" << "F" << "D" << en << "C/Bb";
        QTest::newRow("C#dim7 up a fourth, into flats") << "C#dim7" << "F" << "Bb" << en << "F#dim7";
        // C to E is up a major third; a flat seventh of C stays the flat seventh of E, D.
        QTest::newRow("bVII stays a flat seventh") << "Bb" << "C" << "E" << en << "D";
        QTest::newRow("bVI stays a flat sixth") << "Ab" << "C" << "A" << en << "F";
        QTest::newRow("#iv half-diminished") << "F#m7b5" << "C" << "Eb" << en << "Am7b5";
        QTest::newRow("slash chord into flats") << "D/F#" << "G" << "Bb" << en << "F/A";
        QTest::newRow("V of ii into flats") << "A7" << "C" << "Eb" << en << "C7";
        // The key list names key 1 C#: the chords follow the name shown beside them.
        QTest::newRow("V of ii into C#") << "A7" << "C" << "Db" << en << "A#7";
        QTest::newRow("leading-tone chord") << "C#dim" << "D" << "Eb" << en << "Ddim";
        // Am to Cm is up a minor third: G# becomes B, the leading tone of C minor.
        QTest::newRow("minor: leading tone to Cm") << "G#dim7" << "Am" << "Cm" << en << "Bdim7";
        QTest::newRow("minor: dominant to Fm") << "E7" << "Am" << "Fm" << en << "C7";
        // Em to Ebm is down a semitone, so B7 becomes Bb7 in the six-flat key.
        QTest::newRow("minor: six flats") << "B7" << "Em" << "Ebm" << en << "Bb7";
        // Am to G#m is down a semitone: E, the dominant's root in A minor, becomes D#.
        QTest::newRow("minor: dominant of G#m") << "E" << "Am" << "G#m" << en << "D#";
        // A double sharp is written as its plainer twin; in keys of six and
        // seven accidentals E#, B# and Cb may stand.
        QTest::newRow("double sharp plainer") << "F#dim" << "C" << "C#" << en << "Gdim";
        QTest::newRow("double sharp in minor") << "G#dim" << "Am" << "G#m" << en << "Gdim";
        // F to F# is up a semitone: the bass B becomes B#; C is accepted as well.
        QTest::newRow("B# in six sharps") << "G7/B" << "F" << "F#" << en << "G#7/B# or G#7/C";
        // Dm to Ebm is up a semitone: Bb becomes Cb in six flats, and B is accepted as well.
        QTest::newRow("Cb in six flats") << "Bb/D" << "Dm" << "Ebm" << en << "Cb/Eb or B/Eb";
        // C to E is up a major third: C# would become E#, but E has only four sharps, so the bass
        // is written F.
        QTest::newRow("E# outside six sharps") << "F#m7b5/C#" << "C" << "E" << en << "A#m7b5/F";
        // Every written form moves, its suffix as written.
        QTest::newRow("Czech minor mi, German") << "Hmi" << "D" << "E" << de << "C#mi";
        QTest::newRow("mi7") << "Ami7" << "C" << "D" << en << "Bmi7";
        // The same chord shown in German notation: B is written H.
        QTest::newRow("mi7, German out") << "Ami7" << "C" << "D" << de << "Hmi7";
        QTest::newRow("ma7") << "Cma7" << "C" << "Eb" << en << "Ebma7";
        QTest::newRow("ma9") << "Fma9" << "F" << "G" << en << "Gma9";
        QTest::newRow("min") << "Dmin" << "C" << "Bb" << en << "Cmin";
        // Bb to C is up a tone; the minus sign stays as the minor mark.
        QTest::newRow("minus for minor") << "C-7" << "Bb" << "C" << en << "D-7";
        QTest::newRow("triangle") << "CΔ7" << "C" << "A" << en << "AΔ7";
        QTest::newRow("M7") << "FM7" << "C" << "G" << en << "CM7";
        QTest::newRow("half-diminished sign") << "Bø" << "C" << "D" << en << "C#ø";
        QTest::newRow("diminished sign") << "G°7" << "C" << "F" << en << "C°7";
        QTest::newRow("aug") << "Caug" << "C" << "E" << en << "Eaug";
        QTest::newRow("plus") << "D+" << "G" << "Bb" << en << "F+";
        QTest::newRow("sus4") << "Dsus4" << "D" << "B" << en << "Bsus4";
        QTest::newRow("sus after E") << "Esus" << "E" << "F" << en << "Fsus";
        QTest::newRow("add9") << "Cadd9" << "C" << "G" << en << "Gadd9";
        QTest::newRow("altered ninth in parentheses") << "D7(b9)" << "G" << "C" << en << "G7(b9)";
        QTest::newRow("sharp ninth") << "E7#9" << "A" << "Bb" << en << "F7#9";
        QTest::newRow("thirteenth") << "C13" << "F" << "G" << en << "D13";
        QTest::newRow("six-nine") << "C6/9" << "C" << "F" << en << "F6/9";
        QTest::newRow("Czech half-diminished") << "Cmi7/5-" << "C" << "D" << en << "Dmi7/5-";
        // A bass note on its own moves like any chord: G to A takes D to E.
        QTest::newRow("bass alone, walking down") << "/D" << "G" << "A" << en << "/E";
        QTest::newRow("bass alone into flats") << "/F#" << "G" << "F" << en << "/E";
        QTest::newRow("optional chord") << "(E)" << "A" << "G" << en << "(D)";
        QTest::newRow("optional slash chord") << "(D/F#)" << "D" << "E" << en << "(E/G#)";
        // N.C. has no root and is left unchanged.
        QTest::newRow("no chord") << "N.C." << "C" << "D" << en << "N.C.";
        // German notation: H is B, B is B-flat, -is and -es endings read.
        QTest::newRow("German Fis") << "Fis" << "D" << "E" << de << "G#";
        // In German notation Es is E-flat and B is B-flat, so a tone up from Es to F takes B to C.
        QTest::newRow("German B is B-flat") << "B" << "Es" << "F" << de << "C";
        // As is A-flat; a tone up it becomes B-flat, written B in German.
        QTest::newRow("German As to B") << "As" << "Es" << "F" << de << "B";
        // A key written in lower case is minor: e is E minor, and up a tone to F#m takes H7 to
        // C#7.
        QTest::newRow("German minor key in lower case") << "H7" << "e" << "F#m" << de << "C#7";
        // Same note: the writer's own spelling stays.
        QTest::newRow("same key, own spelling") << "Gb" << "Db" << "C#" << en << "Gb";
        QTest::newRow("no target: as written") << "G7/B" << "F" << "" << en << "G7/B";
    }

    void spelling()
    {
        QFETCH(QString, chord);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, notation);
        QFETCH(QString, expected);
        const QString got = moved(chord, from, to, Notation(notation));
        // The expected column may list several spellings separated by " or "; the result passes if
        // it equals any of them, and is printed if it does not.
        QVERIFY2(expected.split(QStringLiteral(" or ")).contains(got), qPrintable(got));
    }

    // The arguments after the song are, as the expectations show, the sounding key as a key id
    // counting semitones from C (3 is Eb), the semitones to move, and the key id to show (5 is F,
    // 2 is D).
    void bySemitones_forAnInstrumentOrACapo()
    {
        // Sounding in Eb: a Bb trumpet reads F (two up), a guitar with capo 1 plays D shapes (one down).
        const Song song = readChordPro(QStringLiteral("{key: C}\n[C]la [G7/B]li [Ab]lo"));
        // Spells every chord of the song's only line with the given transposer and joins the names
        // with spaces.
        const auto named = [&song](const Transposer &t) {
            QStringList out;
            for (const Segment &s : song.sections.at(0).lines.at(0).segments)
                out << t.chord(s.chord);
            return out.join(QLatin1Char(' '));
        };
        const Transposer trumpet = Transposer::bySemitones(song, 3, 2, 5, Notation::English);
        // C moves up a fourth to F: G7/B becomes C7/E and Ab becomes Db.
        QCOMPARE(named(trumpet), QStringLiteral("F C7/E Db"));
        QCOMPARE(trumpet.keyName(), QStringLiteral("F"));
        const Transposer capo = Transposer::bySemitones(song, 3, -1, 2, Notation::English);
        // Capo 1 moves C to D: G7/B becomes A7/C# and Ab becomes Bb.
        QCOMPARE(named(capo), QStringLiteral("D A7/C# Bb"));
        QCOMPARE(capo.keyName(), QStringLiteral("D"));
        // No written key: moved from as written, spelt for the key asked for.
        const Song unkeyed = readChordPro(QStringLiteral("[C]la [G7/B]li [Ab]lo"));
        const Transposer moved = Transposer::bySemitones(unkeyed, 3, 2, 5, Notation::English);
        QStringList out;
        for (const Segment &s : unkeyed.sections.at(0).lines.at(0).segments)
            out << moved.chord(s.chord);
        // Without a written key the chords move by the two semitones alone, so C becomes D rather
        // than F.
        QCOMPARE(out.join(QLatin1Char(' ')), QStringLiteral("D A7/C# Bb"));
    }

    // Each row holds a text and whether parseChord reads it as a chord in German notation.
    void chordForms_readOrNot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("chord");
        for (const char *form : {"Hmi", "Ami7", "Cma7", "Cma9", "Cmin", "C-", "Cmaj7", "CM7", "CΔ", "C^7", "Cdim",
                                 "C°", "Cm7b5", "Cø7", "Caug", "C+", "C+7", "C7+", "Csus", "Csus2", "C7sus4", "Cadd9",
                                 "C(add9)", "Cm(maj7)", "C5", "C6", "C69", "C7/9", "C7(b9,#11)", "C7alt", "C9no3",
                                 "/E", "(E)", "(A7sus4)", "N.C.", "NC", "n.c.", "Fis", "Es", "As7", "H7", "B/D", "Eb/Bb",
                                 "C#m7/G#", "Dbmaj7"})
            QTest::newRow(form) << QString::fromUtf8(form) << true;
        // Label words, repeat marks, words that only begin like a chord, and broken slash forms
        // are refused; the empty text gets the row name "empty".
        for (const char *word : {"Intro", "x2", "Chorus", "Am I", "Cx", "H2O", "Em-", "(", "/", "C/", "Cmaj7/Q", ""})
            QTest::newRow(word[0] ? word : "empty") << QString::fromUtf8(word) << false;
    }

    void chordForms_readOrNot()
    {
        QFETCH(QString, text);
        QFETCH(bool, chord);
        QCOMPARE(parseChord(text, Notation::German).valid(), chord);
    }

    void directives_data()
    {
        QTest::addColumn<QString>("text");
        // As the rows show, the key ids count semitones from C: 9 is A, 10 is Bb, 7 is G and 2 is
        // D; with -1 the chords move only by the song's own transpose directives.
        QTest::addColumn<int>("target"); // key id the band plays it in
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        // A bare chorus directive prints the last chorus again under the label "Chorus:", indented
        // like the original.
        QTest::newRow("chorus repeats the last chorus")
            << "{soc}\n[C]Sing it\n{eoc}\n[G]Verse\n{chorus}" << -1
            << QStringList{"  C\n  Sing it\n", "Chorus:\n  C\n  Sing it\n"} << QStringList{};
        QTest::newRow("chorus with its own label")
            << "{soc: Refrain}\n[C]Sing it\n{eoc}\n{chorus: Last time}" << -1
            << QStringList{"Refrain:\n", "Last time:\n  C\n  Sing it\n"} << QStringList{};
        // Before any chorus has been written, the directive leaves only an indented "Chorus:" cue.
        QTest::newRow("chorus before any chorus: a cue") << "[G]Verse\n{chorus}" << -1 << QStringList{"\n  Chorus:\n"}
                                                         << QStringList{};
        QTest::newRow("metadata shown")
            << "{title: T}\n{artist: The Band}\n{composer: Anna}\n{key: G}\n{capo: 2}\n{tempo: 96}\n{time: 3/4}\n[G]la" << -1
            << QStringList{"Performer: The Band · Composer: Anna · Key: G · Capo: 2 · Tempo: 96 · Time: 3/4\n"}
            << QStringList{};
        // With the band in A, the key line shows A and the chord G becomes A; "Key: G" is never
        // printed.
        QTest::newRow("key shown as the chords are") << "{key: G}\n[G]la" << 9 << QStringList{"Key: A\n", "A\nla"}
                                                     << QStringList{"Key: G"};
        // A song with no key cannot be moved, so its chords stay as written and a note saying so
        // is printed; no key line appears.
        QTest::newRow("no key: as written, said") << "[G]la" << 9 << QStringList{"G\nla", "(Chords as written"}
                                                  << QStringList{"Key:"};
        // A transpose of 2 moves C to D and F# to G#, and the key line shows D.
        QTest::newRow("transpose honoured") << "{key: C}\n{transpose: 2}\n[C]la [F#]li" << -1
                                            << QStringList{"Key: D\n", "D  G#\nla li"} << QStringList{};
        QTest::newRow("transpose without a key") << "{transpose: -2}\n[C]la" << -1 << QStringList{"Bb\nla"}
                                                 << QStringList{"Key:"};
        // The transposition holds from its directive until a bare transpose directive ends it: C,
        // then Db, then C again.
        QTest::newRow("transpose within the song, ended")
            << "{key: C}\n[C]one\n{transpose: 1}\n[C]two\n{transpose}\n[C]three" << -1
            << QStringList{"C\none", "Db\ntwo", "C\nthree"} << QStringList{};
        // The band's key G replaces the first transposition, so C shows as G; the later transpose
        // of 3 lies one semitone above the first, so its C shows as Ab.
        QTest::newRow("band key stands for the writer's transposition")
            << "{key: C}\n{transpose: 2}\n[C]one\n{transpose: 3}\n[C]two" << 7 << QStringList{"G\none", "Ab\ntwo", "Key: G"}
            << QStringList{};
        // %{key} in a comment gives the key in force at that point, D after the transpose of 2,
        // while the header keeps the written key C.
        QTest::newRow("key of a comment after a transposition") << "{key: C}\n[C]la\n{transpose: 2}\n{c: Now in %{key}}" << -1
                                                                << QStringList{"(Now in D)\n", "Key: C\n"} << QStringList{};
        QTest::newRow("recalled chorus a step up") << "{key: C}\n{soc}\n[C]Sing\n{eoc}\n{transpose: 2}\n{chorus}" << -1
                                                   << QStringList{"  C\n  Sing", "  D\n  Sing"} << QStringList{};
        // %{key} is replaced up to its own closing brace: key G played in Bb.
        QTest::newRow("value up to its own brace") << "{key: G}\n{c: Key is %{key}}" << 10
                                                   << QStringList{"(Key is Bb)\n"} << QStringList{"%{key"};
        // A later key directive moves by the same interval as the chords, G to Bb being three
        // semitones, so A is shown as C, both in the key comment and over the words.
        QTest::newRow("a later key moves with the chords") << "{key: G}\n[G]la\n{key: A}\n[A]li" << 10
                                                           << QStringList{"(Key: C)\n", "C\nli"} << QStringList{};
        // An unknown directive is printed as a comment; directives beginning with x_ and textsize
        // are not printed at all.
        QTest::newRow("unknown directive kept as a comment") << "{mood: happy}\n{x_private: no}\n{textsize: 12}" << -1
                                                             << QStringList{"(mood: happy)\n"}
                                                             << QStringList{"private", "textsize"};
        QTest::newRow("labels, plain and quoted")
            << "{start_of_verse: label=\"Verse 1\"}\nla\n{end_of_verse}\n{start_of_prechorus}\nli\n{end_of_prechorus}" << -1
            << QStringList{"Verse 1:\nla\n", "Prechorus:\nli\n"} << QStringList{"label="};
        // A tab is printed exactly as written, while a grid's chords are moved up two semitones, C
        // to D and G7 to A7, keeping their columns.
        QTest::newRow("tab as written, grid moved in its columns")
            << "{key: C}\n{sot}\ne|--[x]--|\n{eot}\n{start_of_grid}\n| C . . . | G7 . . . |\n{end_of_grid}" << 2
            << QStringList{"e|--[x]--|\n", "| D . . . | A7 . . . |\n"} << QStringList{};
        // A meta directive fills the same fields as the directive it names.
        QTest::newRow("meta directive") << "{meta: artist Someone}\n{meta: key D}\n[D]la" << -1
                                        << QStringList{"Performer: Someone · Key: D"} << QStringList{};
    }

    void directives()
    {
        QFETCH(QString, text);
        QFETCH(int, target);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        const Song song = readChordPro(text);
        // Every fragment in shown must appear in the plain text and none in notShown; a failure
        // prints the fragment and the whole text.
        const QString plain = plainText(song, Transposer::forSong(song, target, Notation::English));
        for (const QString &s : shown)
            QVERIFY2(plain.contains(s), qPrintable(QStringLiteral("[%1] not in:\n%2").arg(s, plain)));
        for (const QString &s : notShown)
            QVERIFY2(!plain.contains(s), qPrintable(QStringLiteral("[%1] in:\n%2").arg(s, plain)));
    }

    void directives_inHtml_andInTheOtherLanguage()
    {
        const Song song = readChordPro(QStringLiteral("{key: G}\n{capo: 3}\n{soc}\n[G]Sing\n{eoc}\n{chorus}\n{sot}\n<tab>\n{eot}"));
        RenderOptions options;
        // Labels come from the Hungarian catalogue, so the key line reads "Hangnem" and the chorus
        // label reads "Refrén".
        options.labels = Words::fromCatalogue(Texts(Texts::Hungarian)).labels;
        // Target 2 moves the song from G up to D; the capo line is printed unchanged.
        const QString page = html(song, Transposer::forSong(song, 2, Notation::German), options);
        QVERIFY2(page.contains(QStringLiteral("<div class=\"meta\">Hangnem: D · Capo: 3</div>")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("<div class=\"section chorus recalled\">\n<div class=\"label\">Refrén</div>")));
        // Tab text is HTML-escaped inside a pre block.
        QVERIFY(page.contains(QStringLiteral("<pre class=\"mono\">&lt;tab&gt;</pre>")));
        const Song unkeyed = readChordPro(QStringLiteral("[G]Sing"));
        // An unkeyed song gets a note block when a band key is asked for, and none when no key is
        // asked for.
        QVERIFY(html(unkeyed, Transposer::forSong(unkeyed, 2, Notation::German), options).contains(QStringLiteral("<div class=\"note\">")));
        QVERIFY(!html(unkeyed, Transposer::forSong(unkeyed, NoKey, Notation::German), options).contains(QStringLiteral("<div class=\"note\">")));
    }

    // Each row is a plain chord sheet and the ChordPro that chordSheetToChordPro makes of it.
    void chordsOverWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Each chord goes before the lyric character in its column: C stands in column 8, so it
        // falls after "Words un"; beat marks go in as annotations starting with *.
        QTest::newRow("beat marks go in as annotations")
            << "G / / | C / / |\nWords under them all" << "[G]Wo[*/ / |]rds un[C]de[*/ / |]r them all";
        // Bar lines become annotations placed by column just like the chords.
        QTest::newRow("bars touching chords") << "|G   |D\nla la la la" << "[*|]l[G]a la[*|] [D]la la";
        QTest::newRow("forms musicians write") << "Hmi (E) /D N.C.\nla la la la la la la"
                                               << "[Hmi]la l[(E)]a la[/D] la[N.C.] la la la";
        // A line of chords with no words below it keeps its spacing, and the label becomes an
        // annotation.
        QTest::newRow("a label before the chords") << "Intro: G C" << "[*Intro:]       [G]  [C]";
        QTest::newRow("repeat count") << "Am G (x2)" << "[Am]   [G]  [*(x2)]";
        // Lines starting with "Es" or "Am" are left as words because the rest of the line is not
        // made of chords.
        QTest::newRow("lyrics that start with a chord's name stay words") << "Es ist ein Ros\nAm I blue"
                                                                        << "Es ist ein Ros\nAm I blue";
    }

    void chordsOverWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(chordSheetToChordPro(text), expected);
    }

    // Each chord that could not be moved is reported with its line number; annotations, marks,
    // N.C. and the second print of a chorus are not reported.
    void problems_everyChordThatWouldStayWithItsLine()
    {
        const Song song = readChordPro(QStringLiteral(
            "{key: G}\n"                      // 1
            "[G]Fine [Xq7]not [Am]fine\n"     // 2
            "[*Coda] [|] [N.C.] [x2]\n"       // 3: annotations and marks are no chords to move
            "G  C  D\n"                       // 4: chords outside brackets
            "{soc}\n"                         // 5
            "[H7/Zz]la\n"                     // 6
            "{eoc}\n"                         // 7
            "{chorus}\n"                      // 8: the same chorus, not counted again
            "{sog}\n| G . | Q7 . |\n{eog}\n"  // 9-11
            "A day in the life\n"));          // 12
        QCOMPARE(describe(chordProblems(song), Words::fromCatalogue(Texts(Texts::English))),
                 (QStringList{"line 2: Xq7", "line 4: chords outside brackets (G  C  D)", "line 6: H7/Zz",
                              "line 10: Q7"}));
        // A song with a readable key does not need one; a song with chords and no readable key
        // does, and a song without chords does not.
        QVERIFY(!needsKey(song));
        QVERIFY(needsKey(readChordPro(QStringLiteral("[G]la"))));
        QVERIFY(needsKey(readChordPro(QStringLiteral("{key: not a key}\n[G]la"))));
        QVERIFY(!needsKey(readChordPro(QStringLiteral("Only words"))));
    }
};

QTEST_MAIN(TstChords)
#include "tst_chords.moc"
