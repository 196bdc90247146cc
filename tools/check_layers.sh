#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layers of the house, checked on the sources (run by CTest).
#
# Every folder has a rank; a file may include headers of its own rank or a lower
# one, never a higher one. From the ground up:
#
#   1  store/            the schema, the database access object, SQL helpers, utilities
#   2  base/             data folder, settings, activity log, text catalogue, version
#   3  metronome/ lyrics/  feature cores that know no band data
#   4  catalogue/        songs, artists, repertoire, bands, members, devices, profiles
#   5  playlists/        playlists, printing and workbooks
#   6  exchange/ stage/  the document, backups, the server link, the web service;
#                        the members' stage view (its queries and pages)
#   7  context/          what the pages and dialogs of one run share
#   8  widgets/          the widgets every page and dialog shares
#   9  metronome/ui/ lyrics/ui/
#  10  catalogue/ui/
#  11  playlists/ui/
#  12  exchange/ui/
#  13  app/ server/      the entry points: the window, quorvelctl, quorvel-server
#
# Besides the ranks:
#  - a core file (ranks 1 to 7, app/ctl/, server/) includes no Qt Widgets or
#    Print Support header: quorvelctl and quorvel-server link no widgets;
#  - app/ctl/ and server/ include nothing of widgets/ or a ui/ folder;
#  - widget files (ranks 8 to 12) hold no SQL text: SQL lives in the core;
#  - only the window's entry point includes the main window's header.
#
# tools/check_layers.sh [ROOT]   checks the tree at ROOT (the project by default).
set -u
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2
status=0
say() { echo "$*"; status=1; }

# rank=the rank of a path, from its folder; 0 for a path of no ranked folder.
rank_of() {
    case "$1" in
        metronome/ui/*|lyrics/ui/*) rank=9 ;;
        catalogue/ui/*) rank=10 ;;
        playlists/ui/*) rank=11 ;;
        exchange/ui/*) rank=12 ;;
        store/*) rank=1 ;;
        base/*) rank=2 ;;
        metronome/*|lyrics/*) rank=3 ;;
        catalogue/*) rank=4 ;;
        playlists/*) rank=5 ;;
        exchange/*|stage/*) rank=6 ;;
        context/*) rank=7 ;;
        widgets/*) rank=8 ;;
        app/*|server/*) rank=13 ;;
        *) rank=0 ;;
    esac
}

# The folders that hold Qt's widget headers: every header there is a widget header.
widget_dirs=()
for d in ${QT_INCLUDE_DIR:-} /usr/include/*/qt6 /usr/include/qt6; do
    [ -d "$d/QtWidgets" ] && widget_dirs+=("$d/QtWidgets" "$d/QtPrintSupport")
done
is_widget_header() { # <Name> or <QtWidgets/Name>
    local h=$1
    case "$h" in QtWidgets/*|QtPrintSupport/*) return 0 ;; Qt*/*) return 1 ;; esac
    for d in "${widget_dirs[@]}"; do [ -e "$d/$h" ] && return 0; done
    return 1
}
[ ${#widget_dirs[@]} -gt 0 ] || say "no QtWidgets headers found: set QT_INCLUDE_DIR"

folders=()
for d in store base metronome lyrics catalogue playlists exchange stage context widgets app server; do
    [ -d "$d" ] && folders+=("$d")
done

while IFS= read -r f; do
    rank_of "$f"; own=$rank
    core=0
    if [ "$own" -le 7 ]; then core=1; fi
    case "$f" in app/ctl/*|server/*) core=1 ;; esac
    while IFS= read -r line; do
        if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            inc=${BASH_REMATCH[1]}
            rank_of "$inc"; r=$rank
            if [ "$r" -gt "$own" ]; then
                say "$f (rank $own) includes $inc (rank $r)"
            fi
            if [ $core = 1 ] && [ "$r" -ge 8 ] && [ "$r" -le 12 ]; then
                say "core file includes a widget header: $f: $inc"
            fi
            case "$inc" in
                app/ui/TForm1.h)
                    case "$f" in app/main.cpp|app/ui/TForm1.cpp|app/ui/TForm1.h) ;;
                        *) say "includes the main window's header: $f" ;; esac ;;
            esac
        elif [ $core = 1 ] && [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            if is_widget_header "${BASH_REMATCH[1]}"; then
                say "core file includes a widget header: $f: <${BASH_REMATCH[1]}>"
            fi
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$f")
done < <(find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) | sort)

sql='"[[:space:]]*(select[[:space:]][^"]*([[:space:]]from[[:space:]]|,|[[:space:]]as[[:space:]]|\*)|insert into|update [a-z_]+ set|delete (\* )?from)'
while IFS= read -r f; do
    rank_of "$f"; r=$rank
    if [ "$r" -ge 8 ] && [ "$r" -le 12 ] && grep -qiE "$sql" "$f"; then
        say "widget file holds SQL text: $f"
    fi
done < <(find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) | sort)

[ $status = 0 ] && echo "layers: ok"
exit $status
