// SPDX-License-Identifier: MIT
#include "server/ServerApp.h"

#include "base/Console.h"
#include "base/Environment.h"
#include "base/Settings.h"
#include "catalogue/KeyNotation.h"
#include "exchange/BackupFiles.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/Tjsonutils.h"
#include "server/AcceptList.h"
#include "server/LinkServer.h"
#include "server/LiveState.h"
#include "server/ServerLog.h"
#include "server/StageServer.h"
#include "server/StopSignals.h"
#include "server/StoredCopy.h"
#include "stage/NeighbourTable.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <csignal>
#include <unistd.h>

namespace {
QString where(const QHostAddress &address, quint16 port)
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                                                                              : address.toString();
    return host + QLatin1Char(':') + QString::number(port);
}

// The list a setting names, or `fallback` without one; false with *bad
// saying what is wrong with the first entry it cannot take.
bool readAcceptList(Settings &settings, const QString &key, const AcceptList &fallback, AcceptList &list, QString *bad)
{
    const QString text = settings.readString(key, QString());
    if (text.trimmed().isEmpty()) {
        list = fallback;
        return true;
    }
    return AcceptList::parse(text, list, bad);
}
} // namespace

ServerApp::ServerApp(Environment &environment, const ServerOptions &options, QObject *parent)
    : QObject(parent), m_environment(environment), m_options(options)
{
    m_log = std::make_unique<ServerLog>(m_environment.log());
}

ServerApp::~ServerApp()
{
    // The link's sessions and the view use the store: they go first.
    m_stage.reset();
    m_link.reset();
    m_live.reset();
    m_store.reset();
}

bool ServerApp::fail(const QString &why)
{
    m_log->line(QStringLiteral("Server cannot start: ") + why);
    Console::write(stderr, QStringLiteral("quorvel-server: ") + why + QLatin1Char('\n'));
    return false;
}

bool ServerApp::start()
{
    Settings &settings = m_environment.settings();
    // The view reads; the link replaces the copy, and its checksums
    // authenticate nothing: it serves the machine itself unless told otherwise.
    AcceptList accept, linkAccept;
    QString bad;
    if (!readAcceptList(settings, QLatin1String(AcceptList::Setting), AcceptList::machineDefault(), accept, &bad))
        return fail(QStringLiteral("acceptFrom: ") + bad);
    if (!readAcceptList(settings, QLatin1String(AcceptList::LinkSetting), AcceptList::loopback(), linkAccept, &bad))
        return fail(QStringLiteral("linkAcceptFrom: ") + bad);
    const QString key = settings.readString(QLatin1String(ExchangeSettings::ServerKeySetting),
                                            QLatin1String(Tjsonutils::DefaultKey));

    if (const Result opened = Database::openOrCreate(m_db, m_environment.folder().databaseFile()); !opened.ok())
        return fail(QStringLiteral("the database %1 cannot be opened: %2")
                        .arg(m_environment.folder().databaseFile(), opened.error));
    // Imports killed before they ended may have left more automatic backups than are kept.
    BackupFiles::pruneAutomaticBackups(m_environment.folder().savingsFolder());
    m_store = std::make_unique<StoredCopy>(m_db, ImportOptions::of(m_environment));
    QString error;
    if (!m_store->load(&error))
        return fail(QStringLiteral("the database cannot be read: ") + error);

    // What plays now: kept across restarts, led only over the link.
    m_live = std::make_unique<LiveState>(m_db, *m_log, m_environment.folder().file(QStringLiteral("live.json")));
    m_link = std::make_unique<LinkServer>(*m_store, *m_log, linkAccept, key);
    m_link->setLiveHandler([this](const LiveStep &step, const QString &peer, LiveStep *now, QString *why) {
        if (!m_live->take(step, peer, why))
            return false;
        *now = m_live->current().value_or(LiveStep());
        return true;
    });
    if (!m_link->listen(m_options.linkAddress, m_options.linkPort, &error))
        return fail(QStringLiteral("the link cannot listen on %1: %2")
                        .arg(where(m_options.linkAddress, m_options.linkPort), error));

    StageServer::Options view;
    // The key names as the editor's setting has them.
    view.notation = KeyNotation::chordNotation(settings);
    view.neighbourTable =
        settings.readString(QLatin1String(NeighbourTable::Setting), QLatin1String(NeighbourTable::DefaultPath));
    m_stage = std::make_unique<StageServer>(m_environment.folder().databaseFile(), *m_store, *m_live, *m_log,
                                            accept, view);
    if (!m_stage->listen(m_options.httpAddress, m_options.httpPort, &error))
        return fail(QStringLiteral("the stage view cannot listen on %1: %2")
                        .arg(where(m_options.httpAddress, m_options.httpPort), error));

    m_signals = std::make_unique<StopSignals>();
    connect(m_signals.get(), &StopSignals::stopRequested, this, &ServerApp::stop);
    m_log->line(QStringLiteral("Server start: link on %1 for %2; stage view on %3 for %4; the copy holds %5 characters")
                    .arg(where(m_options.linkAddress, m_options.linkPort), linkAccept.describe(),
                         where(m_options.httpAddress, m_options.httpPort), accept.describe(),
                         QString::number(m_store->current()->parts.length())));
    return true;
}

void ServerApp::stop(int signalNumber)
{
    const QString name = signalNumber == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM");
    m_stage->stop();
    m_link->stop(QStringLiteral("the server stops (%1)").arg(name));
    // A replacement under way is rolled back: the copy stays whole.
    if (!m_store->stopWithin(StopMs)) {
        // Its transaction has not committed: the database drops it when next opened.
        m_log->line(QStringLiteral("Server stop (%1): the import under way is abandoned").arg(name));
        ::_exit(0);
    }
    m_log->line(QStringLiteral("Server stop (%1)").arg(name));
    QCoreApplication::exit(0);
}
