// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A program's help, written once. `--help` prints it as text and the build
// makes the manual page from the same page (`--help=man`), so the two never
// disagree.
namespace Help {

// One item of a section: a command with its usage lines, an option with its
// argument, an exit status, a variable, a file.
struct Entry
{
    QStringList terms;
    // What it is or does: --help and the manual page.
    QString text;
    // More for the manual page only; paragraphs split by an empty line.
    QString details = {};
};

struct Section
{
    // How a section's terms read in the manual page: Syntax terms show options
    // and literal words in bold and words in capitals (FILE, ID: what the user
    // puts there) in italics; a Name (a variable, a status) is bold, a Path italic.
    enum Style { Syntax, Name, Path };

    QString title;
    Style style;
    QList<Entry> entries;
    // Paragraphs before the entries.
    QString intro = {};
};

struct Page
{
    QString program;
    // A few words after the name in the manual's NAME line.
    QString summary;
    // The usage lines, each after the program's name.
    QStringList usage;
    // Paragraphs split by an empty line.
    QString description;
    QList<Section> sections;
    // "quorvel(1)" and the like: the manual page only.
    QStringList seeAlso = {};
};

// The usage lines and the first section without its intro: what a usage error shows.
QString usage(const Page &page);
// The whole page as --help prints it, in lines of at most 79 characters.
QString text(const Page &page);
// The page as a manual page of section 1, in roff.
QString manual(const Page &page);

// The entries every program's page lists for --help, --help=man and --version.
QList<Entry> standardOptions();
// What the programs that work in a data folder say about it: --home, the
// variables that choose the folder, and the files in it.
Entry homeOption();
QList<Entry> dataFolderEnvironment();
Section dataFolderFiles();
// Answers a lone --help, --help=man or --version (`arguments` without the
// program's name) on standard output; false when the arguments are another
// request.
bool answered(const QStringList &arguments, const Page &page);

} // namespace Help
