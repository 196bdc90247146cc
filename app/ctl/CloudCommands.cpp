// SPDX-License-Identifier: MIT
// cloud-export and cloud-import: the web-service transfers, as the window makes them.
#include "context/AppContext.h"
#include "base/Settings.h"
#include "base/TNaplo.h"
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "exchange/CloudTransfer.h"
#include "exchange/ExchangeSettings.h"

#include <QEventLoop>

namespace {

// The password is taken only from this variable, so it never appears among the command's
// arguments.
constexpr const char *PasswordVariable = "QUORVEL_PASSWORD";

// --user NAME --schema NAME [--wsdl URL]; the password from the environment.
bool readArguments(QStringList args, CloudSignIn &signIn, QString &wsdl)
{
    QString user, schema;
    if (!Ctl::takeOption(args, QStringLiteral("--user"), user)
        || !Ctl::takeOption(args, QStringLiteral("--schema"), schema)
        || !Ctl::takeOption(args, QStringLiteral("--wsdl"), wsdl) || !args.isEmpty())
        return false;
    // User and schema are required. --wsdl may be absent (null), but when given it must not be
    // blank; "--wsdl ' '" is a usage error. Leftover arguments were already rejected above.
    if (user.isEmpty() || schema.isEmpty() || (!wsdl.isNull() && wsdl.trimmed().isEmpty()))
        return false;
    const QString password = qEnvironmentVariable(PasswordVariable);
    if (password.isEmpty()) {
        Ctl::err(QStringLiteral("The password is read from the environment variable %1, which is not set or empty.\n")
                     .arg(QLatin1String(PasswordVariable)));
        return false;
    }
    // The sign-in dialog turns the user name to lower case as it is typed.
    signIn = CloudSignIn{user.toLower(), password, schema};
    return true;
}

// Runs one transfer to its end and reports it as the window would.
int transfer(Ctl::Context &ctl, QStringList args, bool upload)
{
    CloudSignIn signIn;
    QString wsdl;
    if (!readArguments(std::move(args), signIn, wsdl))
        return Ctl::Usage;
    AppContext context(ctl.folder(), ctl.texts().language());
    if (const Result opened = context.openDatabase(); !opened.ok()) {
        Ctl::err(opened.error + QLatin1Char('\n'));
        return Ctl::Failed;
    }
    // Turns the context's log on before any transfer step runs.
    context.log().Enabled = true;

    CloudTransfer cloud(context.environment(), context.db());
    // An explicit --wsdl wins; otherwise the stored wsdl setting is used, falling back to
    // ExchangeSettings::StartupWsdl.
    cloud.setWsdl(wsdl.isNull() ? context.settings().readString(QStringLiteral("wsdl"),
                                                                QLatin1String(ExchangeSettings::StartupWsdl))
                                : wsdl);
    // Checked before any sign-in is attempted, so an offline machine fails at once with noNet.
    if (!cloud.online())
        return ctl.fail(QStringLiteral("noNet"));

    CloudOutcome outcome;
    // The transfer is asynchronous: this local loop runs until `finished` delivers the outcome.
    // The connection is made before the start call so an early signal is not lost, and exec() runs
    // only while isRunning(), so a transfer that has already ended does not leave the loop waiting
    // forever.
    QEventLoop loop;
    QObject::connect(&cloud, &CloudTransfer::finished, &loop, [&](const CloudOutcome &o) {
        outcome = o;
        loop.quit();
    });
    if (upload)
        cloud.startUpload(signIn);
    else
        cloud.startDownload(signIn);
    if (cloud.isRunning())
        loop.exec();

    // Each outcome maps to a catalogue key. A download prints the service's message before the
    // import report, and a failed import shows its report rather than an error.
    switch (outcome.status) {
    case CloudOutcome::Uploaded:
        Ctl::out(outcome.report.trimmed() + QLatin1Char('\n'));
        return Ctl::Success;
    case CloudOutcome::Downloaded:
        Ctl::out(outcome.message.trimmed() + QLatin1Char('\n') + outcome.report.trimmed() + QLatin1Char('\n'));
        return Ctl::Success;
    case CloudOutcome::NoNetwork:
        return ctl.fail(QStringLiteral("noNet"));
    case CloudOutcome::ServiceNewer:
        return ctl.fail(QStringLiteral("lateErrorUpload"));
    case CloudOutcome::CounterFailed:
        return ctl.fail(QStringLiteral("upFailed"),
                         ctl.texts().Text(QStringLiteral("chkWs")) + QLatin1Char('\n') + outcome.error);
    case CloudOutcome::DocumentFailed:
        return ctl.fail(QStringLiteral("expFailed"), outcome.error);
    case CloudOutcome::UploadFailed:
        return ctl.fail(QStringLiteral("upFailed"), outcome.error);
    case CloudOutcome::DownloadFailed:
        return ctl.fail(QStringLiteral("dnFailed"), outcome.error);
    case CloudOutcome::ImportFailed:
        return ctl.fail(QStringLiteral("dnFailed"), outcome.report);
    }
    // Reached only for a status that none of the cases handles.
    return Ctl::Failed;
}

} // namespace

namespace Commands {

// Both commands share transfer(); the flag picks an upload (true) or a download (false).
int cloudExport(Ctl::Context &ctl, QStringList args)
{
    return transfer(ctl, std::move(args), true);
}

int cloudImport(Ctl::Context &ctl, QStringList args)
{
    return transfer(ctl, std::move(args), false);
}

} // namespace Commands
