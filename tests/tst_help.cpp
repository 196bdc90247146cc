// SPDX-License-Identifier: MIT
// A program's help page, printed for --help and made into its manual page.
#include "base/Version.h"
#include "base/help/HelpPage.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// A page with one entry of the given style and text, among fixed neighbours.
Help::Page pageWith(Help::Section::Style style, const QString &term, const QString &text,
                    const QString &details = QString())
{
    // The page is built positionally: name, one-line summary, two synopsis lines, a two-paragraph
    // description, then the sections "Commands" (one Syntax entry) and "Tested" (the entry under
    // test), and a see-also list; the tests reach these two sections through sections.first() and
    // sections.last(), so their order matters.
    return {QStringLiteral("prog"),
            QStringLiteral("does things"),
            {QStringLiteral("[--home DIR] COMMAND"), QStringLiteral("--help | --version")},
            QStringLiteral("First paragraph.\n\nSecond paragraph."),
            {{QStringLiteral("Commands"), Help::Section::Syntax, {{{QStringLiteral("run FILE")}, QStringLiteral("Runs.")}}},
             {QStringLiteral("Tested"), style, {{{term}, text, details}}}},
            {QStringLiteral("quorvel(1)")}};
}

// The manual's text lines (those that are no request), joined.
QStringList textLines(const QString &manual)
{
    // Lines that begin with a dot are roff requests; keeping the others lets a test look at the
    // printed words alone.
    QStringList lines;
    for (const QString &line : manual.split(QLatin1Char('\n')))
        if (!line.startsWith(QLatin1Char('.')))
            lines << line;
    return lines;
}

} // namespace

// Every test builds a page with pageWith, changes what it needs, and then checks the output of
// Help::manual, Help::text or Help::usage for exact substrings.
class TstHelp : public QObject
{
    Q_OBJECT
private slots:
    void manualTerm_marksUpOptionsAndPlaceholders_data();
    void manualTerm_marksUpOptionsAndPlaceholders();
    void manualProse_issuesNoRequests_andMinusesOnlyOptions_data();
    void manualProse_issuesNoRequests_andMinusesOnlyOptions();
    void manual_usesOnlyTheManMacros_andNamesTheRelease();
    void manual_showsEveryTermAndTheDetails_helpShowsNoDetails();
    void text_fitsEightyColumns_termsBeforeOrAboveTheirText();
    void usage_showsTheFirstSectionOnly();
};

void TstHelp::manualTerm_marksUpOptionsAndPlaceholders_data()
{
    // The style is kept as an int and cast back to Help::Section::Style when fetched, so the
    // column needs no registered enum type.
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("line");
    // In the manual, options are bold and their minuses become "\-", upper-case placeholders are
    // italic, and "\fR" returns to roman after each word: "--home DIR" becomes "\fB\-\-home\fR
    // \fIDIR\fR".
    QTest::newRow("option with argument") << int(Help::Section::Syntax) << "--home DIR"
                                          << "\\fB\\-\\-home\\fR \\fIDIR\\fR";
    QTest::newRow("command, word, optional option")
        << int(Help::Section::Syntax) << "workbook playlist --band ID [-o FILE]"
        << "\\fBworkbook\\fR \\fBplaylist\\fR \\fB\\-\\-band\\fR \\fIID\\fR [\\fB\\-o\\fR \\fIFILE\\fR]";
    // Each alternative of a choice is bolded on its own, and the "|" between the alternatives
    // stays plain.
    QTest::newRow("choices") << int(Help::Section::Syntax) << "--measure 4/4|3/4|6/8"
                             << "\\fB\\-\\-measure\\fR \\fB4/4\\fR|\\fB3/4\\fR|\\fB6/8\\fR";
    // Brackets and the trailing "..." stay outside the italic, and a hyphen inside a placeholder
    // is still escaped.
    QTest::newRow("repeated placeholder") << int(Help::Section::Syntax) << "[ARGUMENT...]"
                                          << "[\\fIARGUMENT\\fR...]";
    QTest::newRow("placeholder of two words") << int(Help::Section::Syntax) << "[QT-OPTION...]"
                                              << "[\\fIQT\\-OPTION\\fR...]";
    // An option joined to its value by "=" is bolded as one word, and the lower-case value is not
    // made italic.
    QTest::newRow("option with value") << int(Help::Section::Syntax) << "--help=man" << "\\fB\\-\\-help=man\\fR";
    // A Name-style term is bold as a whole, and a Path-style term is italic as a whole, with its
    // hyphen escaped as well.
    QTest::newRow("variable") << int(Help::Section::Name) << "QUORVEL_HOME" << "\\fBQUORVEL_HOME\\fR";
    QTest::newRow("path with a hyphen") << int(Help::Section::Path) << "auto-backup.exp"
                                        << "\\fIauto\\-backup.exp\\fR";
}

void TstHelp::manualTerm_marksUpOptionsAndPlaceholders()
{
    QFETCH(int, style);
    QFETCH(QString, term);
    QFETCH(QString, line);
    const QString manual = Help::manual(pageWith(Help::Section::Style(style), term, QStringLiteral("Text.")));
    // The term line must come right after ".TP" and be followed at once by the entry's text; the
    // whole manual is printed when the check fails.
    QVERIFY2(manual.contains(QStringLiteral(".TP\n") + line + QStringLiteral("\nText.\n")), qPrintable(manual));
}

void TstHelp::manualProse_issuesNoRequests_andMinusesOnlyOptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    // A text line that begins with a dot or a quote would be read as a request, so it gets the
    // zero-width "\&" in front.
    QTest::newRow("leading dot") << ".exp files stay." << "\\&.exp files stay.";
    QTest::newRow("leading quote") << "'quoted' first." << "\\&'quoted' first.";
    // A literal backslash is written as "\e", so roff does not take it as an escape.
    QTest::newRow("backslash") << "Printed as \\xHH." << "Printed as \\exHH.";
    // Only a minus that starts an option becomes "\-", together with the hyphens inside that
    // option's name; a hyphen in an ordinary word such as "full-database" stays as it is.
    QTest::newRow("options and hyphens")
        << "Use -o or --home, (--dry-run) not full-database." << "Use \\-o or \\-\\-home, (\\-\\-dry\\-run) not full-database.";
    // Newlines, tabs and runs of spaces in the prose collapse to single spaces on one line.
    QTest::newRow("lines joined") << "one\n  two\tthree" << "one two three";
}

void TstHelp::manualProse_issuesNoRequests_andMinusesOnlyOptions()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    // With the Name style and the term "X", the term line is exactly "\fBX\fR", so the prose line
    // is the next line.
    const QString manual = Help::manual(pageWith(Help::Section::Name, QStringLiteral("X"), text));
    QVERIFY2(manual.contains(QStringLiteral("\\fBX\\fR\n") + line + QLatin1Char('\n')), qPrintable(manual));
}

void TstHelp::manual_usesOnlyTheManMacros_andNamesTheRelease()
{
    Help::Page page = pageWith(Help::Section::Syntax, QStringLiteral("-o FILE"), QStringLiteral("Out."),
                               QStringLiteral(".first\n\n.second"));
    page.sections.first().intro = QStringLiteral(".intro");
    const QString manual = Help::manual(page);
    // These are the only allowed requests: a comment, TH, SH, TP, TQ, IP, PP and br, each followed
    // by a space or the end of the line.
    static const QRegularExpression known(QStringLiteral("^\\.(\\\\\"|TH|SH|TP|TQ|IP|PP|br)( |$)"));
    for (const QString &line : manual.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(!line.startsWith(QLatin1Char('.')) || known.match(line).hasMatch(), qPrintable(line));
    // The title line upper-cases the program name, uses section 1, and takes the release date and
    // version from base/Version.h.
    QVERIFY(manual.contains(QStringLiteral(".TH \"PROG\" 1 \"%1\" \"Quorvel %2\" \"User Commands\"\n")
                                .arg(QLatin1String(Quorvel::ReleaseDate), QLatin1String(Quorvel::Version))));
    QVERIFY(manual.contains(QStringLiteral(".SH \"NAME\"\nprog \\- does things\n")));
    // Each synopsis line starts with the bold program name, and ".br" separates the lines.
    QVERIFY(manual.contains(QStringLiteral(
        ".SH \"SYNOPSIS\"\n\\fBprog\\fR [\\fB\\-\\-home\\fR \\fIDIR\\fR] \\fICOMMAND\\fR\n.br\n"
        "\\fBprog\\fR \\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n")));
    // A blank line between description paragraphs turns into ".PP".
    QVERIFY(manual.contains(QStringLiteral(".SH \"DESCRIPTION\"\nFirst paragraph.\n.PP\nSecond paragraph.\n")));
    // Section titles are upper-cased, and the escaped intro comes before the first entry's ".TP".
    QVERIFY(manual.contains(QStringLiteral(".SH \"COMMANDS\"\n\\&.intro\n.TP\n")));
    // Details are split at blank lines, and each paragraph of the details gets its own ".IP".
    QVERIFY(manual.contains(QStringLiteral("\nOut.\n.IP\n\\&.first\n.IP\n\\&.second\n")));
    // The see-also section ends the manual, with the reference name in bold and "(1)" left plain.
    QVERIFY(manual.endsWith(QStringLiteral(".SH \"SEE ALSO\"\n\\fBquorvel\\fR(1)\n")));
}

void TstHelp::manual_showsEveryTermAndTheDetails_helpShowsNoDetails()
{
    Help::Page page = pageWith(Help::Section::Syntax, QStringLiteral("a"), QStringLiteral("Both."),
                               QStringLiteral("Manual only."));
    // The one entry of "Tested" gets two terms, so the layout of more than one term is checked.
    page.sections.last().entries.first().terms = {QStringLiteral("first --x"), QStringLiteral("second --y")};
    const QString manual = Help::manual(page);
    // The second term follows ".TQ", so both terms head the same tagged paragraph.
    QVERIFY2(manual.contains(QStringLiteral(".TP\n\\fBfirst\\fR \\fB\\-\\-x\\fR\n.TQ\n\\fBsecond\\fR \\fB\\-\\-y\\fR\n"
                                            "Both.\n.IP\nManual only.\n")),
             qPrintable(manual));
    const QString help = Help::text(page);
    // In the plain help, each term sits on its own line indented two columns, and the text starts
    // at column 24 on a line of its own.
    QVERIFY(help.contains(QStringLiteral("  first --x\n  second --y\n                        Both.\n")));
    QVERIFY(!help.contains(QStringLiteral("Manual only")));
    // No double space reaches the manual's text lines, so the column padding of the plain help
    // never leaks into it.
    QVERIFY(!textLines(manual).join(QLatin1Char(' ')).contains(QStringLiteral("  ")));
}

void TstHelp::text_fitsEightyColumns_termsBeforeOrAboveTheirText()
{
    // Forty words joined by single spaces make 199 characters, which must wrap onto several lines.
    const QString longText = QStringLiteral("word ").repeated(40).trimmed();
    Help::Page page = pageWith(Help::Section::Syntax, QStringLiteral("--band ID"), longText);
    // This term, 31 characters with its indent, does not fit before column 24.
    page.sections.last().entries << Help::Entry{{QStringLiteral("--a-very-long-option-name VALUE")}, QStringLiteral("Short.")};
    page.description = QStringLiteral("x").repeated(100) + QStringLiteral(" y");
    const QString help = Help::text(page);
    for (const QString &line : help.split(QLatin1Char('\n')))
        QVERIFY2(line.size() <= 79 || !line.contains(QLatin1Char(' ')), qPrintable(line));
    // Later usage lines are indented seven columns, the length of "Usage: ", so they line up under
    // the first.
    QVERIFY2(help.startsWith(QStringLiteral("Usage: prog [--home DIR] COMMAND\n       prog --help | --version\n\n")),
             qPrintable(help));
    // "  --band ID" is 11 columns, so 13 spaces of padding bring the text to column 24.
    QVERIFY(help.contains(QStringLiteral("\nTested:\n  --band ID             word word")));
    QVERIFY(help.contains(QStringLiteral("\n                        word word")));
    // A term too long for the text column puts its text on the next line at column 24.
    QVERIFY(help.contains(QStringLiteral("\n  --a-very-long-option-name VALUE\n                        Short.\n")));
    QVERIFY(help.contains(QStringLiteral("\nCommands:\n  run FILE              Runs.\n")));
}

void TstHelp::usage_showsTheFirstSectionOnly()
{
    // "Tested" here holds a variable, so the checks below can show that only the first section
    // reaches the usage.
    Help::Page page = pageWith(Help::Section::Name, QStringLiteral("QUORVEL_HOME"), QStringLiteral("Folder."));
    page.sections.first().intro = QStringLiteral("Intro words.");
    const QString usage = Help::usage(page);
    QVERIFY(usage.startsWith(QStringLiteral("Usage: prog [--home DIR] COMMAND\n")));
    QVERIFY(usage.contains(QStringLiteral("  run FILE              Runs.\n")));
    QVERIFY(usage.contains(QStringLiteral("prog --help")));
    // The usage leaves out the first section's intro, every later section and the description,
    // while Help::text still shows the intro.
    QVERIFY(!usage.contains(QStringLiteral("Intro words")));
    QVERIFY(!usage.contains(QStringLiteral("QUORVEL_HOME")));
    QVERIFY(!usage.contains(QStringLiteral("First paragraph")));
    QVERIFY(Help::text(page).contains(QStringLiteral("Intro words")));
}

// The tests run without a GUI application object.
QTEST_GUILESS_MAIN(TstHelp)
#include "tst_help.moc"
