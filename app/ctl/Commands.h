// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// The commands of quorvelctl, one function each; main.cpp lists them with
// their usage lines. Each returns an exit status (Ctl::Exit).
namespace Commands {

int document(QStringList args);
int backup(QStringList args);
int restore(QStringList args);
int workbook(QStringList args);
int printPlaylist(QStringList args);
int importSongs(QStringList args);
int exportSongs(QStringList args);
int serverExport(QStringList args);
int serverImport(QStringList args);
int cloudExport(QStringList args);
int cloudImport(QStringList args);
int clickTrack(QStringList args);

} // namespace Commands
