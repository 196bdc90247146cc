// SPDX-License-Identifier: MIT
#pragma once

class QWidget;
class Settings;
class Texts;

// Sets the captions of one window from the catalogue, chosen by the window's
// object name ("Form1", "frmSong", ...). Controls are found by object name;
// missing ones are skipped. `settings` is needed only by frmMetro.
void ApplyCaptions(QWidget *window, const Texts &texts, Settings *settings = nullptr);
