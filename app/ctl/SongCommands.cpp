// SPDX-License-Identifier: MIT
// import-songs and export-songs: the catalogue in and out of spreadsheets.
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "catalogue/SongTransfer.h"
#include "store/OutputFile.h"
#include "store/TDBMaint.h"
#include "store/Utils.h"

namespace {

// The plan as a table: line, outcome, code, title, artist.
QString planTable(const SongTransfer::Plan &plan)
{
    // The header row comes first and takes part in the width count like any other row.
    QList<QStringList> lines{{QStringLiteral("line"), QStringLiteral("code"), QStringLiteral("title"),
                              QStringLiteral("artist"), QStringLiteral("duration"), QStringLiteral("outcome")}};
    // Every cell from the file goes through VisibleText, so control characters in a row cannot
    // disturb the terminal.
    for (const SongTransfer::Row &row : plan.rows)
        lines << QStringList{QString::number(row.line), VisibleText(row.code), VisibleText(row.title),
                             VisibleText(row.artist), VisibleText(row.duration),
                             VisibleText(SongTransfer::outcomeText(row))};
    // Each column is as wide as its widest cell, header included.
    QList<qsizetype> widths(lines.first().size(), 0);
    for (const QStringList &l : lines)
        for (int c = 0; c < l.size(); ++c)
            widths[c] = qMax(widths[c], l.at(c).size());
    QString text;
    for (const QStringList &l : lines) {
        QString line;
        // Every cell but the last is padded to its width plus two spaces: with "line" as the
        // widest, a line number 12 becomes "12" and four spaces.
        for (int c = 0; c < l.size(); ++c)
            line += c + 1 < l.size() ? l.at(c).leftJustified(widths[c] + 2) : l.at(c);
        // trimmed() drops the padding a short last column would leave at the end of the line.
        text += line.trimmed() + QLatin1Char('\n');
    }
    return text;
}

} // namespace

namespace Commands {

int importSongs(Ctl::Context &ctl, QStringList args)
{
    // Switches are taken from wherever they stand, so exactly one argument must remain, the file;
    // a leftover "--" word is an unknown option.
    const bool dryRun = Ctl::takeSwitch(args, QStringLiteral("--dry-run"));
    const bool skipRefused = Ctl::takeSwitch(args, QStringLiteral("--skip-refused"));
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return Ctl::Usage;
    TDBMaint db;
    if (!ctl.openDatabase(db))
        return Ctl::Failed;
    // Reading and planning happen before anything is written; a failure of either leaves
    // plan.error to report.
    const SongTransfer::Plan plan = SongTransfer::plan(db, SongTransfer::readFile(args.first()));
    if (!plan.ok()) {
        Ctl::err(VisibleText(plan.error) + QLatin1Char('\n'));
        return Ctl::Failed;
    }
    // The table is printed in a dry run too, before any row is stored.
    Ctl::out(planTable(plan));
    const int refused = plan.count(SongTransfer::Refused);
    if (dryRun)
        return refused > 0 && !skipRefused ? Ctl::Failed : Ctl::Success;
    // apply is told about skipRefused too, so the real import follows the same rule as the dry
    // run.
    const SongTransfer::Applied result = SongTransfer::apply(db, plan, skipRefused);
    if (!result.ok()) {
        Ctl::err(result.error + QLatin1Char('\n'));
        return Ctl::Failed;
    }
    Ctl::out(QStringLiteral("%1 song(s) added, %2 new artist(s), %3 already there, %4 refused\n")
                 .arg(result.added)
                 .arg(result.newArtists)
                 .arg(result.skipped)
                 .arg(result.refused));
    return Ctl::Success;
}

int exportSongs(Ctl::Context &ctl, QStringList args)
{
    QString target;
    if (!Ctl::takeOption(args, QStringLiteral("-o"), target) || !args.isEmpty())
        return Ctl::Usage;
    TDBMaint db;
    if (!ctl.openDatabase(db))
        return Ctl::Failed;
    QByteArray csv;
    QString error;
    if (!SongTransfer::exportCsv(db, csv, &error)) {
        Ctl::err(error + QLatin1Char('\n'));
        return Ctl::Failed;
    }
    // Without -o the CSV goes to standard output.
    if (target.isNull())
        target = QStringLiteral("-");
    const QString failure = OutputFile::write(target, csv);
    if (!failure.isEmpty()) {
        Ctl::err(failure + QLatin1Char('\n'));
        return Ctl::Failed;
    }
    // The path is printed only for a file, and as given, not made absolute.
    if (OutputFile::isStandardOutput(target))
        return Ctl::Success;
    Ctl::out(target + QLatin1Char('\n'));
    return Ctl::Success;
}

} // namespace Commands
