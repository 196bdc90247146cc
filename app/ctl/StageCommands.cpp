// SPDX-License-Identifier: MIT
// live and stage-url: what the band plays now, and where members look.
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "base/Environment.h"
#include "base/Settings.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/LiveLink.h"
#include "exchange/Tjsonutils.h"
#include "stage/StageUrl.h"

#include <limits>

namespace Commands {

int live(Ctl::Context &ctl, QStringList args)
{
    // The upper bound for every id, so only the lower bounds of 0 and 1 really restrict the
    // values.
    constexpr int Max = std::numeric_limits<int>::max();
    const bool stop = Ctl::takeSwitch(args, QStringLiteral("--stop"));
    // -1 marks an option not given; an entry counts from 1, so 0 is outside its range.
    int band = -1, playlist = -1, entry = -1;
    if (!Ctl::takeIntOption(args, QStringLiteral("--band"), band, 0, Max)
        || !Ctl::takeIntOption(args, QStringLiteral("--playlist"), playlist, 0, Max)
        || !Ctl::takeIntOption(args, QStringLiteral("--entry"), entry, 1, Max))
        return Ctl::Usage;
    // Either the whole step or the stop, never a mix.
    const bool step = band >= 0 && playlist >= 0 && entry >= 1;
    const bool some = band >= 0 || playlist >= 0 || entry >= 1;
    // With --stop no id may be given; without it all three are needed: --band 2 --playlist 5
    // without --entry is a usage error.
    if (stop ? some : !step)
        return Ctl::Usage;
    QString host;
    quint16 port = 0;
    // The address comes last, from what remains once the options are taken out.
    if (!Ctl::takeAddress(args, host, port))
        return Ctl::Usage;

    LiveLink link(ctl.texts());
    link.setKey(ctl.environment().settings().readString(QLatin1String(ExchangeSettings::ServerKeySetting),
                                                         QLatin1String(Tjsonutils::DefaultKey)));
    // An empty LiveStep is what tells the server that live mode ends.
    const Result result = link.send(host, port, stop ? LiveStep() : LiveStep{band, playlist, entry});
    return result.ok() ? Ctl::Success : Ctl::failWith(result.error);
}

int stageUrl(Ctl::Context &ctl, QStringList args)
{
    if (!args.isEmpty())
        return Ctl::Usage;
    // found.why carries the reason when no address is found, and it goes to standard error.
    const StageUrl::Found found = StageUrl::url(ctl.environment().settings(), ctl.texts());
    if (!found.ok())
        return Ctl::failWith(found.why);
    Ctl::out(found.url + QLatin1Char('\n'));
    return Ctl::Success;
}

} // namespace Commands
