#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layer check catches what it is there for: on a copy of the sources, each
# planted break below must fail the check with its own message, and the
# untouched copy must pass.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

fresh() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    (cd "$here" && tar cf - --exclude='./build' $(ls -d store base metronome lyrics catalogue playlists exchange \
        stage context widgets app server tools 2>/dev/null)) | (cd "$work/tree" && tar xf -)
}

# plant_all EXPECTED FILE LINE [FILE LINE ...]: with every line added to its
# file, the check must fail and say EXPECTED.
plant_all() {
    local expected=$1 what=
    shift
    fresh
    while [ $# -ge 2 ]; do
        mkdir -p "$work/tree/$(dirname "$1")"
        printf '%s\n' "$2" >> "$work/tree/$1"
        what="$what${what:+ and }'$2' in $1"
        shift 2
    done
    local out
    out=$(bash "$work/tree/tools/check_layers.sh" "$work/tree" 2>&1) && {
        echo "FAIL: the check passed with $what"; status=1; return; }
    if ! grep -qF "$expected" <<<"$out"; then
        echo "FAIL: $what: expected \"$expected\", got:"; echo "$out"; status=1; return
    fi
    echo "ok: $what"
}

# plant FILE LINE EXPECTED: one line is enough.
plant() {
    plant_all "$3" "$1" "$2"
}

fresh
if ! out=$(bash "$work/tree/tools/check_layers.sh" "$work/tree" 2>&1); then
    echo "FAIL: the untouched copy does not pass:"; echo "$out"; exit 1
fi
echo "ok: the untouched copy passes"

plant store/Utils.cpp '#include <QTreeView>' 'core file includes a widget header: store/Utils.cpp'
plant store/Utils.cpp '#include <QtWidgets/QWidget>' 'core file includes a widget header: store/Utils.cpp'
plant store/Utils.cpp '#include "context/AppContext.h"' 'store/Utils.cpp (rank 1) includes context/AppContext.h (rank 7)'
plant base/Settings.cpp '#include "catalogue/SongOps.h"' 'base/Settings.cpp (rank 2) includes catalogue/SongOps.h (rank 4)'
plant catalogue/SongOps.cpp '#include "playlists/PlaylistOps.h"' 'catalogue/SongOps.cpp (rank 4) includes playlists/PlaylistOps.h (rank 5)'
plant exchange/CloudTransfer.cpp '#include "context/AppContext.h"' 'exchange/CloudTransfer.cpp (rank 6) includes context/AppContext.h (rank 7)'
plant stage/StageView.cpp '#include "context/AppContext.h"' 'stage/StageView.cpp (rank 6) includes context/AppContext.h (rank 7)'
plant stage/StageView.cpp '#include <QWidget>' 'core file includes a widget header: stage/StageView.cpp'
plant server/StageServer.cpp '#include "widgets/Messages.h"' 'core file includes a widget header: server/StageServer.cpp'
plant widgets/Messages.cpp '#include "catalogue/ui/SongsPage.h"' 'widgets/Messages.cpp (rank 8) includes catalogue/ui/SongsPage.h (rank 10)'
plant catalogue/ui/SongsPage.cpp '#include "exchange/ui/TfrmXchange.h"' 'catalogue/ui/SongsPage.cpp (rank 10) includes exchange/ui/TfrmXchange.h (rank 12)'
plant app/ctl/Ctl.cpp '#include "widgets/Messages.h"' 'core file includes a widget header: app/ctl/Ctl.cpp'
plant app/ctl/Ctl.cpp '#include <QMessageBox>' 'core file includes a widget header: app/ctl/Ctl.cpp'
plant widgets/Messages.cpp 'const char *q = "select id from songs";' 'widget file holds SQL text: widgets/Messages.cpp'
plant catalogue/ui/SongsPage.cpp '#include "app/ui/TForm1.h"' "includes the main window's header: catalogue/ui/SongsPage.cpp"
# Folders of one rank that include each other: no rank is broken, the cycle is.
plant_all 'folders include each other in a cycle: exchange stage' \
    exchange/CloudTransfer.cpp '#include "stage/StageView.h"' stage/StageView.cpp '#include "exchange/CloudTransfer.h"'
plant_all 'folders include each other in a cycle: lyrics metronome' \
    metronome/Metronome.cpp '#include "lyrics/Song.h"' lyrics/Song.cpp '#include "metronome/ClickTrack.h"'
# Includes written from the including file's folder.
plant server/StageServer.cpp '#include "../widgets/Captions.h"' \
    'core file includes a widget header: server/StageServer.cpp: widgets/Captions.h (written ../widgets/Captions.h)'
plant store/Utils.cpp '#include "../context/AppContext.h"' \
    'store/Utils.cpp (rank 1) includes context/AppContext.h (written ../context/AppContext.h) (rank 7)'
plant catalogue/ui/SongsPage.cpp '#include "../../exchange/ui/TfrmXchange.h"' \
    'catalogue/ui/SongsPage.cpp (rank 10) includes exchange/ui/TfrmXchange.h (written ../../exchange/ui/TfrmXchange.h) (rank 12)'
# The main window's folder is widgets: the servers and quorvelctl stay out of it.
plant server/StageServer.cpp '#include "app/ui/EditMenu.h"' 'core file includes a widget header: server/StageServer.cpp: app/ui/EditMenu.h'
plant app/ctl/Ctl.cpp '#include "app/ui/TfrmAbout.h"' 'core file includes a widget header: app/ctl/Ctl.cpp: app/ui/TfrmAbout.h'
plant app/ui/EditMenu.cpp 'const char *q = "delete from songs";' 'widget file holds SQL text: app/ui/EditMenu.cpp'
exit $status
