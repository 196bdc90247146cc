// SPDX-License-Identifier: MIT
#pragma once

#include "server/ServerOptions.h"
#include "store/TDBMaint.h"

#include <QObject>
#include <memory>

class Environment;
class LinkServer;
class LiveState;
class ServerLog;
class StageServer;
class StopSignals;
class StoredCopy;

// quorvel-server put together: its database and the copy served from it,
// the server link, the members' stage view, and the way it stops (SIGTERM or
// SIGINT: open transfers are dropped, the copy stays whole, the exit status is 0).
class ServerApp : public QObject
{
    Q_OBJECT
public:
    // How long a stop waits for an import under way to roll back.
    static constexpr int StopMs = 1500;

    ServerApp(Environment &environment, const ServerOptions &options, QObject *parent = nullptr);
    ~ServerApp() override;

    // Opens the database, reads the settings and starts listening. False
    // when it cannot (the reason is on standard error and in the log).
    bool start();
    void stop(int signalNumber);

private:
    bool fail(const QString &why);

    Environment &m_environment;
    ServerOptions m_options;
    TDBMaint m_db;
    std::unique_ptr<ServerLog> m_log;
    std::unique_ptr<StoredCopy> m_store;
    std::unique_ptr<LiveState> m_live;
    std::unique_ptr<LinkServer> m_link;
    std::unique_ptr<StageServer> m_stage;
    std::unique_ptr<StopSignals> m_signals;
};
