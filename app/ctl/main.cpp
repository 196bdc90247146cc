// SPDX-License-Identifier: MIT
// quorvelctl: the program's work without the window, through the same core code.
#include "app/DataFolder.h"
#include "app/Version.h"
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "app/texts/Texts.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iterator>

namespace {

const Ctl::Command CommandTable[] = {
    {"document", "document       write the full-database document to standard output", Commands::document},
    {"backup", "backup         write a backup file into Savings/ and print its full path", Commands::backup},
    {"restore", "restore FILE   check the file's checksum, import it, print the report", Commands::restore},
};

QString usageText()
{
    QString text = QStringLiteral("Usage:\n");
    for (const Ctl::Command &c : CommandTable)
        text += QStringLiteral("  quorvelctl [--home DIR] ") + QString::fromUtf8(c.usage) + QLatin1Char('\n');
    text += QStringLiteral("  quorvelctl --help | --version\n");
    return text;
}

int usage()
{
    Ctl::err(usageText());
    return Ctl::Usage;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    Texts::SetLanguage(Texts::SystemLanguageAbbrev() == QLatin1String("HUN") ? Texts::Hungarian : Texts::English);

    QStringList args = app.arguments().mid(1);
    const qsizetype homeAt = args.indexOf(QStringLiteral("--home"));
    if (homeAt >= 0 && homeAt + 1 >= args.size())
        return usage();
    // An empty folder (a script's unset variable) is a mistake, never the default folder.
    bool homeGiven = false;
    if (DataFolder::takeHomeArgument(args, &homeGiven).isEmpty() && homeGiven)
        return usage();

    if (args == QStringList{QStringLiteral("--help")}) {
        Ctl::out(usageText());
        return Ctl::Success;
    }
    if (args == QStringList{QStringLiteral("--version")}) {
        Ctl::out(QStringLiteral("quorvelctl %1\n").arg(QLatin1String(Quorvel::Version)));
        return Ctl::Success;
    }
    const QString name = args.value(0);
    const auto command = std::find_if(std::begin(CommandTable), std::end(CommandTable),
                                      [&](const Ctl::Command &c) { return name == QLatin1String(c.name); });
    if (command == std::end(CommandTable))
        return usage();

    const int status = command->run(args.mid(1));
    return status == Ctl::Usage ? usage() : status;
}
