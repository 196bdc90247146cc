// SPDX-License-Identifier: MIT
// click-track: the metronome's click track for a tempo and a measure.
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "metronome/ClickTrack.h"

#include <QFileInfo>

namespace Commands {

int clickTrack(Ctl::Context &ctl, QStringList args)
{
    int tempo = 0;
    QString measure;
    QString path;
    if (!Ctl::takeIntOption(args, QStringLiteral("--tempo"), tempo, 1, 1000)
        || !Ctl::takeOption(args, QStringLiteral("--measure"), measure)
        || !Ctl::takeOption(args, QStringLiteral("-o"), path))
        return Ctl::Usage;
    const ClickChoices choices { Ctl::takeSwitch(args, QStringLiteral("--accent")),
        Ctl::takeSwitch(args, QStringLiteral("--subdivision")) };
    if (!args.isEmpty() || tempo == 0 || measure.isNull() || (!path.isNull() && path.isEmpty()))
        return Ctl::Usage;
    if (path.isNull())
        path = ctl.folder().path() + QLatin1String("/work.mid");

    ClickTemplates templates;
    if (!templates.load().isEmpty())
        return ctl.fail(QStringLiteral("midiMiss"));
    const ClickTrack::BuildResult built = ClickTrack::BuildClickTrack(templates, measure, tempo, choices, path);
    switch (built.outcome) {
    case ClickTrack::BuildResult::Written:
        Ctl::out(QFileInfo(path).absoluteFilePath() + QLatin1Char('\n'));
        return Ctl::Success;
    case ClickTrack::BuildResult::UnknownMeasure:
        Ctl::err(QStringLiteral("Unknown measure \"%1\": 4/4, 3/4 or 6/8. An empty click track was written to %2\n")
                     .arg(measure, QFileInfo(path).absoluteFilePath()));
        return Ctl::Failed;
    case ClickTrack::BuildResult::WriteFailed:
        break;
    }
    Ctl::err(QStringLiteral("Cannot write %1: %2\n").arg(QFileInfo(path).absoluteFilePath(), built.error));
    return Ctl::Failed;
}

} // namespace Commands
