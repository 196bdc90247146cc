// SPDX-License-Identifier: MIT
// quorvel-server: keeps the band's database for the editor's server link and
// serves the members' stage view.
#include "base/Console.h"
#include "base/DataFolder.h"
#include "base/Environment.h"
#include "base/texts/Texts.h"
#include "server/ServerApp.h"
#include "server/ServerHelp.h"
#include "server/ServerOptions.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Its own default data folder, never the editor's.
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-server"));

    const QStringList arguments = app.arguments().mid(1);
    if (Help::answered(arguments, ServerHelp::page()))
        return 0;
    ServerOptions options;
    if (ServerOptions::parse(arguments, options) == ServerOptions::Usage) {
        Console::write(stderr, Help::usage(ServerHelp::page()));
        return 2;
    }

    Environment environment(DataFolder::fromArguments(app.arguments()),
                            Texts::languageFor(Texts::SystemLanguageAbbrev()));
    ServerApp server(environment, options);
    if (!server.start())
        return 1;
    return app.exec();
}
