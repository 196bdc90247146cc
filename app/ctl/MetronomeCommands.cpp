// SPDX-License-Identifier: MIT
// click-track: the metronome's click track for a tempo and a measure.
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "metronome/ClickTrack.h"
#include "store/OutputFile.h"

#include <QFileInfo>

namespace Commands {

// --tempo is required: it starts at 0, which the range 1 to 1000 never yields, so 0 means absent.
// --measure is required and is passed on unchecked. -o is optional and defaults to work.mid in the
// data folder; "-o ''" is a usage error.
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
    // A non-empty result from load() stops the command with midiMiss before anything is written.
    if (!templates.load().isEmpty())
        return ctl.fail(QStringLiteral("midiMiss"));
    const ClickTrack::BuildResult built = ClickTrack::BuildClickTrack(templates, measure, tempo, choices, path);
    // Whether the path means standard output is left to OutputFile. A real path is shown absolute
    // in messages.
    const bool toOutput = OutputFile::isStandardOutput(path);
    const QString shown = toOutput ? path : QFileInfo(path).absoluteFilePath();
    switch (built.outcome) {
    case ClickTrack::BuildResult::Written:
        // On standard output the track itself is the output.
        if (!toOutput)
            Ctl::out(shown + QLatin1Char('\n'));
        return Ctl::Success;
    // An unknown measure still writes a file, an empty track, and the message names where it went;
    // the exit status is Failed.
    case ClickTrack::BuildResult::UnknownMeasure:
        Ctl::err(QStringLiteral("Unknown measure \"%1\": 4/4, 3/4 or 6/8. An empty click track was written to %2\n")
                     .arg(measure, shown));
        return Ctl::Failed;
    // Falls through to the shared message below, together with any status the switch does not
    // handle.
    case ClickTrack::BuildResult::WriteFailed:
        break;
    }
    // The error names the target and says why.
    Ctl::err(QStringLiteral("Cannot write: %1\n").arg(built.error));
    return Ctl::Failed;
}

} // namespace Commands
