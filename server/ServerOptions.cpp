// SPDX-License-Identifier: MIT
#include "server/ServerOptions.h"

ServerOptions::Action ServerOptions::parse(const QStringList &arguments, ServerOptions &options)
{
    // Each option may be given once; a second --home, --link or --http is a usage error.
    bool link = false, http = false, home = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // --name VALUE or --name=VALUE.
        QString name = a, value;
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        bool joined = false;
        // Split only at the first '=', and only after a leading "--": "--link=[::1]:16639" gives
        // "--link" and "[::1]:16639".
        if (a.startsWith(QLatin1String("--")) && eq > 0) {
            name = a.left(eq);
            value = a.mid(eq + 1);
            joined = true;
        }
        // Any other argument, positional ones included, ends parsing with Usage.
        if (name != QLatin1String("--home") && name != QLatin1String("--link") && name != QLatin1String("--http"))
            return Usage;
        if (!joined) {
            // An option as the last argument has no value.
            if (i + 1 >= arguments.size())
                return Usage;
            // The next argument is taken as it is, so "--home --link" names the folder "--link".
            value = arguments.at(++i);
        }
        if (name == QLatin1String("--home")) {
            // An empty folder (a script's unset variable) is a mistake, never the default folder.
            if (home || value.isEmpty())
                return Usage;
            // The folder is not kept in `options`; only its presence and non-emptiness are
            // checked.
            home = true;
        } else if (name == QLatin1String("--link")) {
            if (link || !parseListenAddress(value, options.linkAddress, options.linkPort))
                return Usage;
            link = true;
        } else {
            if (http || !parseListenAddress(value, options.httpAddress, options.httpPort))
                return Usage;
            http = true;
        }
    }
    return Run;
}
