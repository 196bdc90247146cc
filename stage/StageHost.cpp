// SPDX-License-Identifier: MIT
#include "stage/StageHost.h"

#include "base/Environment.h"
#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/ServerLink.h"
#include "exchange/Tjsonutils.h"
#include "stage/StageUrl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>

#include <csignal>
#include <sys/prctl.h>

namespace {
// Milliseconds a probe may take before it counts as unanswered; while starting, a new probe begins
// every PollInterval ms unless one is pending.
constexpr int ProbeDeadline = 1000;
constexpr int PollInterval = 100;
const char *const Name = "quorvel-server";

bool runnable(const QString &path)
{
    const QFileInfo f(path);
    return f.isFile() && f.isExecutable();
}
} // namespace

// The probe timer's timeout is connected anew for each probe; the start deadline fails the start,
// giving its length in whole seconds.
StageHost::StageHost(Environment &environment, TDBMaint &db, QObject *parent)
    : QObject(parent), m_environment(environment), m_db(db)
{
    m_probeTimer.setSingleShot(true);
    m_probeTimer.setInterval(ProbeDeadline);
    m_poll.setInterval(PollInterval);
    connect(&m_poll, &QTimer::timeout, this, &StageHost::poll);
    m_startDeadline.setSingleShot(true);
    m_startDeadline.setInterval(StartDeadline);
    connect(&m_startDeadline, &QTimer::timeout, this, [this] {
        fail(m_environment.texts().Text("stageServerNoStart").arg(StartDeadline / 1000));
    });
}

// Ends the probe and any child without emitting stopped or failed.
StageHost::~StageHost()
{
    dropProbe();
    endProcess();
}

// A program named by ProgramVariable is used or nothing: when it is not an executable file the
// result is empty, with no search. Otherwise the application's folder, then ../server beside it,
// then the PATH.
QString StageHost::program()
{
    const QString named = qEnvironmentVariable(ProgramVariable);
    if (!named.isEmpty())
        return runnable(named) ? QFileInfo(named).absoluteFilePath() : QString();
    const QString name = QLatin1String(Name);
    // In the build tree the programs and the tests each have a folder beside server/.
    const QString dir = QCoreApplication::applicationDirPath();
    const QStringList places{dir, dir + QStringLiteral("/../server")};
    for (const QString &place : places) {
        if (runnable(place + QLatin1Char('/') + name))
            return QFileInfo(place + QLatin1Char('/') + name).absoluteFilePath();
    }
    return QStandardPaths::findExecutable(name);
}

qint64 StageHost::serverPid() const
{
    return m_process ? m_process->processId() : 0;
}

// States run Off, Starting, Exporting, Serving; only Off starts. When something already answers on
// the link port, no process is launched and serverPid stays 0; the database is exported to that
// server.
void StageHost::start()
{
    if (m_state != State::Off)
        return;
    Settings &settings = m_environment.settings();
    const ExchangeSettings::ServerAddress configured =
        ExchangeSettings::serverAddress(settings.readString(QStringLiteral("server"), QString()));
    // Only the port of the server setting counts: the view is served from this machine.
    m_port = configured.port ? configured.port : DefaultLinkPort;
    QHostAddress view;
    quint16 viewPort = 0;
    if (!StageUrl::viewAddress(settings, view, viewPort)) {
        emit failed(m_environment.texts().Text("stageBadView").arg(
            settings.readString(QLatin1String(StageUrl::ViewSetting), QString())));
        return;
    }
    m_state = State::Starting;
    // The system service, or another editor's server, already answering: that one serves.
    probe([this](bool answered) {
        if (answered)
            exportDatabase();
        else
            launch();
    });
}

void StageHost::probe(const std::function<void(bool)> &then)
{
    dropProbe();
    m_probe = new QTcpSocket(this);
    QTcpSocket *socket = m_probe;
    // The first of connected, error and timeout wins; dropProbe then clears m_probe, so later
    // signals from this socket, or from one already replaced, do nothing.
    auto answer = [this, socket, then](bool answered) {
        if (m_probe != socket)
            return;
        dropProbe();
        then(answered);
    };
    connect(socket, &QTcpSocket::connected, this, [answer] { answer(true); });
    connect(socket, &QTcpSocket::errorOccurred, this, [answer] { answer(false); });
    // Removes the previous probe's timeout handler so handlers do not pile up across probes.
    m_probeTimer.disconnect(this);
    connect(&m_probeTimer, &QTimer::timeout, this, [answer] { answer(false); });
    m_probeTimer.start();
    socket->connectToHost(QLatin1String(LinkHost), m_port);
}

// Cut before abort, so the abort's own error signal reaches no answer.
void StageHost::dropProbe()
{
    m_probeTimer.stop();
    if (!m_probe)
        return;
    QTcpSocket *socket = m_probe;
    m_probe = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

// Each failure before the process starts goes through fail, which returns the state to Off.
void StageHost::launch()
{
    const Texts &texts = m_environment.texts();
    const QString path = program();
    if (path.isEmpty()) {
        const QString named = qEnvironmentVariable(ProgramVariable);
        fail(texts.Text("stageNoProgram").arg(named.isEmpty() ? QLatin1String(Name) : named));
        return;
    }
    const QString home = m_environment.file(QLatin1String(Folder));
    if (!QDir().mkpath(home)) {
        fail(texts.Text("stageServerFailed").arg(home));
        return;
    }
    // The child checks the editor's messages with the editor's salt and names keys as the editor does.
    Settings &mine = m_environment.settings();
    // Written into the child's own settings file before it starts, with the same defaults the
    // editor reads: the key, and ixRbKeynote defaulting to 1.
    Settings theirs(home + QStringLiteral("/quorvel.ini"));
    theirs.writeString(QLatin1String(ExchangeSettings::ServerKeySetting),
                       mine.readString(QLatin1String(ExchangeSettings::ServerKeySetting),
                                       QLatin1String(Tjsonutils::DefaultKey)));
    theirs.writeInt(QStringLiteral("ixRbKeynote"), mine.readInt(QStringLiteral("ixRbKeynote"), 1));

    // Port 5000, for example, gives "--link" with LinkHost and ":5000"; --http follows only when
    // the view setting is not blank.
    QStringList args{QStringLiteral("--home"), home, QStringLiteral("--link"),
                     QStringLiteral("%1:%2").arg(QLatin1String(LinkHost)).arg(m_port)};
    const QString view = mine.readString(QLatin1String(StageUrl::ViewSetting), QString()).trimmed();
    if (!view.isEmpty())
        args << QStringLiteral("--http") << view;

    m_process = new QProcess(this);
    m_process->setProgram(path);
    m_process->setArguments(args);
    // An editor that ends without stopping it (a crash) takes it along.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(m_process, &QProcess::finished, this, &StageHost::processEnded);
    // Only a failure to start ends things here; a crash or exit after starting arrives through
    // finished and processEnded.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(m_environment.texts().Text("stageServerFailed").arg(m_process->errorString()));
    });
    m_process->start();
    // From here poll probes until the server answers or the start deadline fails the start.
    m_startDeadline.start();
    m_poll.start();
}

void StageHost::poll()
{
    // At most one probe at a time; a probe answered after the state has left Starting is ignored.
    if (m_probe || m_state != State::Starting)
        return;
    probe([this](bool answered) {
        if (answered && m_state == State::Starting)
            exportDatabase();
    });
}

// m_link is made once and reused; the key is read again for each export.
void StageHost::exportDatabase()
{
    m_poll.stop();
    m_startDeadline.stop();
    m_state = State::Exporting;
    if (!m_link) {
        m_link = new ServerLink(this);
        connect(m_link, &ServerLink::finished, this, &StageHost::exported);
    }
    m_link->setKey(m_environment.settings().readString(QLatin1String(ExchangeSettings::ServerKeySetting),
                                                       QLatin1String(Tjsonutils::DefaultKey)));
    m_link->startServerExport(m_db, QLatin1String(LinkHost), m_port);
}

void StageHost::exported(const ServerResult &result)
{
    // A result that arrives after a stop or failure is dropped; otherwise the connection is closed
    // whatever the outcome.
    if (m_state != State::Exporting)
        return;
    m_link->closeConnection();
    if (!result.ok()) {
        fail(m_environment.texts().Text("stageExportFailed").arg(result.message(m_environment.texts())));
        return;
    }
    m_state = State::Serving;
    emit serving();
}

void StageHost::processEnded()
{
    // Reports the child's standard error, or its exit status when it wrote nothing.
    if (!m_process || m_state == State::Off)
        return;
    QString said = QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed();
    if (said.isEmpty())
        said = QStringLiteral("exit status %1").arg(m_process->exitCode());
    fail(m_environment.texts().Text("stageServerStopped").arg(said));
}

// Nothing is emitted when already Off, so only the first of several failures is reported.
void StageHost::fail(const QString &message)
{
    if (m_state == State::Off)
        return;
    shutDown();
    emit failed(message);
}

void StageHost::stop()
{
    if (m_state == State::Off)
        return;
    shutDown();
    emit stopped();
}

// The state becomes Off before anything is cancelled, so handlers reached during the cancellation
// find Off and return.
void StageHost::shutDown()
{
    m_state = State::Off;
    m_poll.stop();
    m_startDeadline.stop();
    dropProbe();
    if (m_link)
        m_link->cancel();
    endProcess();
}

// The pointer is cleared and signals cut before terminating, so this deliberate end never reaches
// processEnded. Terminate, wait StopGrace, then kill and wait again; this blocks for up to twice
// StopGrace, and the object is deleted either way.
void StageHost::endProcess()
{
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(StopGrace)) {
            process->kill();
            process->waitForFinished(StopGrace);
        }
    }
    delete process;
}
