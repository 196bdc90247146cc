// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class Environment;
class QProcess;
class QTcpSocket;
class ServerLink;
class TDBMaint;
struct ServerResult;

// The editor serves the members' stage view itself: a link server that
// already answers on 127.0.0.1 at the configured server port (the system
// service) is used as it is; otherwise quorvel-server is started as a child
// process, its data folder `Stage/` inside the editor's, the link on
// 127.0.0.1 at that port and the view where the stageView setting says
// (every interface at the usual port). Then the database goes to it by the
// same export as the exchange dialog's. The child is stopped (SIGTERM, then
// killed after two seconds) when serving stops or this object goes. Only
// loopback is ever connected to, whatever the server setting names. No widgets.
class StageHost : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *LinkHost = "127.0.0.1";
    static constexpr quint16 DefaultLinkPort = 16639;
    static constexpr const char *Folder = "Stage";
    // From the start of the program to its link answering.
    static constexpr int StartDeadline = 10000;
    static constexpr int StopGrace = 2000;
    // Names the program instead of the search (tests).
    static constexpr const char *ProgramVariable = "QUORVEL_SERVER";

    enum class State { Off, Starting, Exporting, Serving };

    StageHost(Environment &environment, TDBMaint &db, QObject *parent = nullptr);
    ~StageHost() override;

    // Serving starts; serving() or failed() follows. Nothing while it runs.
    void start();
    // Serving stops; a child is stopped, a server found running is left so.
    void stop();

    State state() const { return m_state; }
    bool isOn() const { return m_state != State::Off; }
    bool isServing() const { return m_state == State::Serving; }
    // The server is this editor's child (not one found running).
    bool ownsServer() const { return m_process != nullptr; }
    qint64 serverPid() const;
    // The link of the server used: 127.0.0.1 at the configured port.
    quint16 linkPort() const { return m_port; }

    // quorvel-server: $QUORVEL_SERVER, else beside this program, else in the
    // build tree's server/ folder, else on the PATH; empty when none is found.
    static QString program();

signals:
    // The view is served and holds the database.
    void serving();
    // Serving did not start, or ended on its own; says why in the catalogue's words.
    void failed(const QString &message);
    void stopped();

private:
    void probe(const std::function<void(bool answered)> &then);
    void launch();
    void poll();
    void exportDatabase();
    void exported(const ServerResult &result);
    void processEnded();
    void fail(const QString &message);
    // Whatever runs stops: the probe, the export, the child.
    void shutDown();
    void endProcess();
    void dropProbe();

    Environment &m_environment;
    TDBMaint &m_db;
    State m_state = State::Off;
    quint16 m_port = DefaultLinkPort;
    QProcess *m_process = nullptr;
    QTcpSocket *m_probe = nullptr;
    QTimer m_probeTimer;
    QTimer m_poll;
    QTimer m_startDeadline;
    ServerLink *m_link = nullptr;
};
