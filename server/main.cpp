// SPDX-License-Identifier: MIT
// quorvel-server: keeps the band's database for the editor's server link and
// serves the members' stage view.
#include "base/Console.h"
#include "base/DataFolder.h"
#include "base/Environment.h"
#include "base/texts/Texts.h"
#include "server/ServerApp.h"
#include "server/ServerOptions.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Its own default data folder, never the editor's.
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-server"));

    ServerOptions options;
    switch (ServerOptions::parse(app.arguments().mid(1), options)) {
    case ServerOptions::Help:
        Console::write(stdout, ServerOptions::usageText());
        return 0;
    case ServerOptions::Version:
        Console::write(stdout, ServerOptions::versionText());
        return 0;
    case ServerOptions::Usage:
        Console::write(stderr, ServerOptions::usageText());
        return 2;
    case ServerOptions::Run:
        break;
    }

    Environment environment(DataFolder::fromArguments(app.arguments()),
                            Texts::languageFor(Texts::SystemLanguageAbbrev()));
    ServerApp server(environment, options);
    if (!server.start())
        return 1;
    return app.exec();
}
