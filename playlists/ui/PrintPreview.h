// SPDX-License-Identifier: MIT
#pragma once

#include "playlists/PlaylistReport.h"

class QWidget;
class Texts;

// The printed playlist on screen: the print preview with Print and, beside it,
// "Save as PDF" writing the same pages.
namespace PrintPreview {

void show(QWidget *parent, const Texts &texts, const PlaylistReport::Data &data);

} // namespace PrintPreview
