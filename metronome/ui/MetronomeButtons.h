// SPDX-License-Identifier: MIT
#pragma once

class DataGrid;
class Metronome;
class QToolButton;
class QWidget;

// What the metronome toggle buttons of the Repertoire page (sbM01 over Dset1)
// and the Playlists page (sbM02 over Dset2) do. The grid's dataset gives the
// current row's `tempo` and `measure`; a row without them plays nothing.
namespace MetronomeButtons {

// sbM01Click / sbM02Click. A button now up stops the metronome. A button now
// down starts it for the current row; with the dataset closed nothing happens,
// and without rows (or without a metronome) the button is released.
void click(Metronome *metronome, QToolButton *button, DataGrid *grid);

// Dset1AfterScroll / Dset2AfterScroll: while `page` is shown and the button is
// down, the metronome restarts for the new current row (tempo 0 stops it).
void rowChanged(Metronome *metronome, QToolButton *button, DataGrid *grid, QWidget *page);

} // namespace MetronomeButtons
