// SPDX-License-Identifier: MIT
#pragma once

class QWidget;
class Settings;
class Texts;

// Sets the captions of one window from the catalogue, chosen by the window's
// object name ("Form1", "frmSong", ...). Controls are found by object name;
// missing ones are skipped. `settings` is needed only by frmMetro.
// Controls that carry their catalogue key (SetCaptionKey) get its text too.
void ApplyCaptions(QWidget *window, const Texts &texts, Settings *settings = nullptr);

// Names the catalogue key of a control's caption where the control is made,
// so a new label or button needs no entry in the windows' table; `colon`
// appends ":" as labels before a box have.
void SetCaptionKey(QWidget *control, const char *key, bool colon = false);
