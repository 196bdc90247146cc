// SPDX-License-Identifier: MIT
#pragma once

#include "app/ctl/Ctl.h"

#include <QStringList>

// The commands of quorvelctl, one function each; main.cpp lists them with
// their usage lines. Each returns an exit status (Ctl::Exit).
namespace Commands {

int document(Ctl::Context &context, QStringList args);
int backup(Ctl::Context &context, QStringList args);
int restore(Ctl::Context &context, QStringList args);
int workbook(Ctl::Context &context, QStringList args);
int printPlaylist(Ctl::Context &context, QStringList args);
int importSongs(Ctl::Context &context, QStringList args);
int exportSongs(Ctl::Context &context, QStringList args);
int serverExport(Ctl::Context &context, QStringList args);
int serverImport(Ctl::Context &context, QStringList args);
int cloudExport(Ctl::Context &context, QStringList args);
int cloudImport(Ctl::Context &context, QStringList args);
int clickTrack(Ctl::Context &context, QStringList args);
int lyrics(Ctl::Context &context, QStringList args);
int setLyrics(Ctl::Context &context, QStringList args);
int songbook(Ctl::Context &context, QStringList args);
int live(Ctl::Context &context, QStringList args);
int stageUrl(Ctl::Context &context, QStringList args);

} // namespace Commands
