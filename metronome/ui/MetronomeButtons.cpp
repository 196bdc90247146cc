// SPDX-License-Identifier: MIT
#include "metronome/ui/MetronomeButtons.h"

#include "widgets/DataGrid.h"
#include "metronome/Metronome.h"
#include "store/TDataset.h"

#include <QToolButton>

namespace MetronomeButtons {

namespace {

void playCurrentRow(Metronome &metronome, DataGrid *grid)
{
    const TDataset *dataset = grid->dataset();
    // With no current record (−1), the first row plays.
    const int row = qMax(0, grid->currentRecord());
    metronome.play(dataset->value(row, QStringLiteral("tempo")).toInt(),
        dataset->value(row, QStringLiteral("measure")).toString());
}

} // namespace

void click(Metronome *metronome, QToolButton *button, DataGrid *grid)
{
    // A button going up always stops: whatever became of the grid, the click
    // track it started must not play on.
    if (!button->isChecked()) {
        if (metronome)
            metronome->stop();
        return;
    }
    const TDataset *dataset = grid->dataset();
    // A closed dataset returns with the button still down and the metronome untouched.
    if (!dataset || !dataset->isOpen())
        return;
    if (dataset->recordCount() == 0 || !metronome) {
        button->setChecked(false);
        return;
    }
    playCurrentRow(*metronome, grid);
}

void rowChanged(Metronome *metronome, QToolButton *button, DataGrid *grid, QWidget *page)
{
    const TDataset *dataset = grid->dataset();
    // A hidden page or a released button leaves the metronome as it is, so only the shown page's
    // grid moves the click track.
    if (!metronome || page->isHidden() || !button->isChecked() || !dataset || !dataset->isOpen()
        || dataset->recordCount() == 0)
        return;
    // Metronome::play stops for tempo 0 or an unknown measure, so moving to such a row silences
    // the metronome while the button stays down.
    playCurrentRow(*metronome, grid);
}

} // namespace MetronomeButtons
