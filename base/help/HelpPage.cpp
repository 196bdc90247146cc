// SPDX-License-Identifier: MIT
#include "base/help/HelpPage.h"

#include "base/Console.h"
#include "base/Version.h"

#include <QRegularExpression>

#include <cstdio>

namespace Help {

namespace {

// The longest line fill() produces.
constexpr qsizetype Width = 79;
// Where an entry's text starts; a term that fits before it shares its first line.
constexpr qsizetype TextColumn = 24;

// `text` filled into lines of at most Width characters that start with
// `indent` spaces; a word longer than a line stands on its own.
QString fill(const QString &text, qsizetype indent)
{
    // Words are split on any run of whitespace, so line breaks within a paragraph are not kept.
    // Paragraphs come from paragraphs().
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QString pad(indent, QLatin1Char(' '));
    QString out, line;
    for (const QString &word : text.split(space, Qt::SkipEmptyParts)) {
        // With indent 24, a line "ab" and the word "cdef" give 24 + 2 + 1 + 4 = 31, which is at
        // most 79, so they stay joined. Only a non-empty line is broken, so an overlong word still
        // lands on a line.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > Width) {
            out += pad + line + QLatin1Char('\n');
            line.clear();
        }
        if (!line.isEmpty())
            line += QLatin1Char(' ');
        line += word;
    }
    if (!line.isEmpty())
        out += pad + line + QLatin1Char('\n');
    return out;
}

QStringList paragraphs(const QString &text)
{
    // A paragraph ends at a newline followed by optional whitespace and another newline.
    static const QRegularExpression blank(QStringLiteral("\\n\\s*\\n"));
    return text.split(blank, Qt::SkipEmptyParts);
}

QString filledParagraphs(const QString &text, qsizetype indent)
{
    QStringList filled;
    for (const QString &p : paragraphs(text))
        filled << fill(p, indent);
    // Each filled paragraph already ends in a newline, so joining with one more leaves a blank
    // line between paragraphs.
    return filled.join(QLatin1Char('\n'));
}

QString entryText(const Entry &e)
{
    const QString body = fill(e.text, TextColumn);
    const QString first = QStringLiteral("  ") + e.terms.value(0);
    // A single term short enough, such as "  --help" (8 + 2 ≤ 24), is padded to column 24. The
    // first body line then follows with its 24-space pad cut off by mid(). Otherwise, or when the
    // text is empty, each term takes its own line.
    if (e.terms.size() == 1 && first.size() + 2 <= TextColumn && !body.isEmpty())
        return first.leftJustified(TextColumn) + body.mid(TextColumn);
    QString out;
    for (const QString &term : e.terms)
        out += QStringLiteral("  ") + term + QLatin1Char('\n');
    return out + body;
}

QString sectionText(const Section &s, bool withIntro)
{
    QString out = s.title + QStringLiteral(":\n");
    if (withIntro && !s.intro.isEmpty())
        out += filledParagraphs(s.intro, 2);
    for (const Entry &e : s.entries)
        out += entryText(e);
    return out;
}

QString usageLines(const Page &page)
{
    QString out;
    const QString lead = QStringLiteral("Usage: ");
    for (qsizetype i = 0; i < page.usage.size(); ++i)
        out += (i == 0 ? lead : QString(lead.size(), QLatin1Char(' '))) + page.program + QLatin1Char(' ')
               + page.usage.at(i) + QLatin1Char('\n');
    return out;
}

} // namespace

// The short form: the usage lines plus the entries of only the first section, without its intro,
// then a pointer to --help.
QString usage(const Page &page)
{
    QString out = usageLines(page);
    if (!page.sections.isEmpty())
        out += QLatin1Char('\n') + sectionText(page.sections.first(), false);
    return out + QStringLiteral("\nRun '%1 --help' for the whole help.\n").arg(page.program);
}

QString text(const Page &page)
{
    // The description is filled from column 0; the sections follow, each after a blank line and
    // with its intro.
    QString out = usageLines(page) + QLatin1Char('\n') + filledParagraphs(page.description, 0);
    for (const Section &s : page.sections)
        out += QLatin1Char('\n') + sectionText(s, true);
    return out;
}

QList<Entry> standardOptions()
{
    return {
        {{QStringLiteral("--help")}, QStringLiteral("Print this help and exit.")},
        {{QStringLiteral("--help=man")}, QStringLiteral("Print this help as a manual page (roff) and exit.")},
        {{QStringLiteral("--version")}, QStringLiteral("Print the program's name and version and exit.")},
    };
}

bool answered(const QStringList &arguments, const Page &page)
{
    // Only a lone argument counts, so "--help -v" or an unknown option returns false and is left
    // to the caller.
    if (arguments.size() != 1)
        return false;
    const QString &a = arguments.first();
    if (a == QLatin1String("--help"))
        Console::write(stdout, text(page));
    else if (a == QLatin1String("--help=man"))
        Console::write(stdout, manual(page));
    else if (a == QLatin1String("--version"))
        Console::write(stdout, page.program + QLatin1Char(' ') + QLatin1String(Quorvel::Version) + QLatin1Char('\n'));
    else
        return false;
    // True means the requested page or version line has been printed to standard output.
    return true;
}

} // namespace Help
