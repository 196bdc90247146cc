// SPDX-License-Identifier: MIT
// server-export and server-import: the database to and from the local server.
#include "base/Environment.h"
#include "base/Settings.h"
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "base/texts/Texts.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/ServerLink.h"
#include "exchange/Tjsonutils.h"
#include "store/TDBMaint.h"

#include <QEventLoop>

namespace {

// Runs the transfer `start` begins until it ends; prints its outcome.
int run(Ctl::Context &ctl, ServerLink &link, const std::function<bool()> &start)
{
    link.setKey(ctl.environment().settings().readString(QLatin1String(ExchangeSettings::ServerKeySetting),
                                                         QLatin1String(Tjsonutils::DefaultKey)));
    ServerResult result;
    QEventLoop loop;
    QObject::connect(&link, &ServerLink::finished, &loop, [&](const ServerResult &r) {
        result = r;
        loop.quit();
    });
    start();
    if (link.isActive())
        loop.exec();
    link.closeConnection();
    if (result.status == ServerResult::ConnectFailed)
        return Ctl::failWith(result.message(ctl.texts()));
    // The catalogue's words, then what went wrong on a line of its own.
    if (!result.ok())
        return ctl.fail(result.key, result.detail);
    // An import that left rows out says which.
    QString text = ctl.texts().Text(result.key);
    if (!result.detail.trimmed().isEmpty())
        text += QLatin1Char('\n') + result.detail.trimmed();
    Ctl::out(text + QLatin1Char('\n'));
    return Ctl::Success;
}

} // namespace

namespace Commands {

int serverExport(Ctl::Context &ctl, QStringList args)
{
    QString host;
    quint16 port = 0;
    if (!Ctl::takeAddress(args, host, port))
        return Ctl::Usage;
    TDBMaint db;
    if (!ctl.openDatabase(db))
        return Ctl::Failed;
    ServerLink link;
    return run(ctl, link, [&] { return link.startServerExport(db, host, port); });
}

int serverImport(Ctl::Context &ctl, QStringList args)
{
    QString host;
    quint16 port = 0;
    if (!Ctl::takeAddress(args, host, port))
        return Ctl::Usage;
    TDBMaint db;
    if (!ctl.openDatabase(db))
        return Ctl::Failed;
    ServerLink link;
    // The import opens a connection of its own to the same file.
    const ImportOptions options = ImportOptions::of(ctl.environment());
    return run(ctl, link, [&] { return link.startServerImport(db.ConnectionString(), options, host, port); });
}

} // namespace Commands
