// SPDX-License-Identifier: MIT
// The help page as a manual page: roff with the man macros.
#include "base/help/HelpPage.h"

#include "base/Version.h"

#include <QRegularExpression>

namespace Help {

namespace {

// A backslash is roff's escape character; a minus is \- (a hyphen otherwise).
QString escaped(QString text, bool minus)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\e"));
    if (minus)
        text.replace(QLatin1Char('-'), QLatin1String("\\-"));
    return text;
}

// A paragraph as one input line. A word that starts with a dash is an option
// (--dry-run, -o): its dashes become minus signs, while hyphens inside other
// words stay. A leading dot or quote would be read as a request: \& keeps it text.
QString prose(const QString &paragraph)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QRegularExpression option(QStringLiteral("(^|[\\s(\\[|\"'=,])(-[^\\s,.;:)\\]|\"']*)"));
    QString line = escaped(paragraph.split(space, Qt::SkipEmptyParts).join(QLatin1Char(' ')), false);
    QString out;
    qsizetype from = 0;
    for (auto m = option.globalMatch(line); m.hasNext();) {
        const QRegularExpressionMatch match = m.next();
        out += line.mid(from, match.capturedStart(2) - from);
        out += match.captured(2).replace(QLatin1Char('-'), QLatin1String("\\-"));
        from = match.capturedEnd(2);
    }
    out += line.mid(from);
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QLatin1String("\\&"));
    return out;
}

// Paragraphs; the first follows a heading or tag directly, each further one
// opens with `request`.
QString paragraphsOf(const QString &text, const QString &request)
{
    static const QRegularExpression blank(QStringLiteral("\\n\\s*\\n"));
    QString out;
    const QStringList parts = text.split(blank, Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i)
        out += (i > 0 ? request + QLatin1Char('\n') : QString()) + prose(parts.at(i)) + QLatin1Char('\n');
    return out;
}

QString bold(const QString &text)
{
    return QStringLiteral("\\fB") + escaped(text, true) + QStringLiteral("\\fR");
}

QString italic(const QString &text)
{
    return QStringLiteral("\\fI") + escaped(text, true) + QStringLiteral("\\fR");
}

// A usage line or term: options and literal words bold, placeholders (words
// in capitals) italic, brackets, bars and ellipses plain.
QString syntax(const QString &term)
{
    static const QRegularExpression token(QStringLiteral("\\s+|[\\[\\]|]|\\.\\.\\.|[^\\s\\[\\]|]+?(?=\\.\\.\\.|[\\s\\[\\]|]|$)"));
    static const QRegularExpression placeholder(QStringLiteral("^[A-Z][A-Z0-9_-]*$"));
    QString out;
    for (auto m = token.globalMatch(term); m.hasNext();) {
        const QString t = m.next().captured();
        if (t.trimmed().isEmpty() || t == QLatin1String("[") || t == QLatin1String("]") || t == QLatin1String("|")
            || t == QLatin1String("..."))
            out += t;
        else if (placeholder.match(t).hasMatch())
            out += italic(t);
        else
            out += bold(t);
    }
    return out;
}

QString term(const QString &t, Section::Style style)
{
    switch (style) {
    case Section::Name:
        return bold(t);
    case Section::Path:
        return italic(t);
    case Section::Syntax:
        break;
    }
    return syntax(t);
}

QString heading(const QString &title)
{
    return QStringLiteral(".SH \"%1\"\n").arg(title.toUpper());
}

} // namespace

QString manual(const Page &page)
{
    QString out = QStringLiteral(".\\\" Made by the build from the program's help (--help=man): edit the help, not this page.\n");
    out += QStringLiteral(".TH \"%1\" 1 \"%2\" \"Quorvel %3\" \"User Commands\"\n")
               .arg(page.program.toUpper(), QLatin1String(Quorvel::ReleaseDate), QLatin1String(Quorvel::Version));
    out += heading(QStringLiteral("Name")) + escaped(page.program, true) + QStringLiteral(" \\- ")
           + prose(page.summary) + QLatin1Char('\n');
    out += heading(QStringLiteral("Synopsis"));
    for (qsizetype i = 0; i < page.usage.size(); ++i)
        out += (i > 0 ? QStringLiteral(".br\n") : QString()) + bold(page.program) + QLatin1Char(' ')
               + syntax(page.usage.at(i)) + QLatin1Char('\n');
    out += heading(QStringLiteral("Description")) + paragraphsOf(page.description, QStringLiteral(".PP"));
    for (const Section &s : page.sections) {
        out += heading(s.title) + paragraphsOf(s.intro, QStringLiteral(".PP"));
        for (const Entry &e : s.entries) {
            for (qsizetype i = 0; i < e.terms.size(); ++i)
                out += (i == 0 ? QStringLiteral(".TP\n") : QStringLiteral(".TQ\n")) + term(e.terms.at(i), s.style)
                       + QLatin1Char('\n');
            out += paragraphsOf(e.text, QStringLiteral(".IP"));
            if (!e.details.isEmpty())
                out += QStringLiteral(".IP\n") + paragraphsOf(e.details, QStringLiteral(".IP"));
        }
    }
    if (!page.seeAlso.isEmpty()) {
        static const QRegularExpression reference(QStringLiteral("^(.+)\\((\\d)\\)$"));
        QStringList refs;
        for (const QString &r : page.seeAlso) {
            const QRegularExpressionMatch m = reference.match(r);
            refs << (m.hasMatch() ? bold(m.captured(1)) + QLatin1Char('(') + m.captured(2) + QLatin1Char(')') : bold(r));
        }
        out += heading(QStringLiteral("See also")) + refs.join(QStringLiteral(", ")) + QLatin1Char('\n');
    }
    return out;
}

} // namespace Help
