// SPDX-License-Identifier: MIT
#include "base/DataFolder.h"
#include "app/QuorvelHelp.h"
#include "widgets/Icons.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Help and version need no display: answered before the window system is asked for.
    QStringList requested;
    for (int i = 1; i < argc; ++i)
        requested << QString::fromLocal8Bit(argv[i]);
    DataFolder::takeHomeArgument(requested);
    if (Help::answered(requested, QuorvelHelp::page()))
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QLatin1String(TForm1::Version));
    QApplication::setDesktopFileName(QStringLiteral("quorvel"));
    QApplication::setWindowIcon(Icons::application());

    QStringList arguments = QApplication::arguments();
    bool homeGiven = false;
    if (DataFolder::takeHomeArgument(arguments, &homeGiven).isEmpty() && homeGiven) {
        // An empty folder (a script's unset variable) is a mistake, never the default folder.
        std::fputs("quorvel: --home needs a folder\n", stderr);
        return 2;
    }
    TForm1 form(DataFolder::fromArguments(QApplication::arguments()).path());
    if (const Result created = form.FormCreate(); !created.ok()) {
        // Nothing else runs and nothing is written when the database cannot be opened.
        Messages::error(nullptr, form.context().texts(), created.error);
        return 1;
    }
    form.show();
    form.FormShow();
    return app.exec();
}
