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
#  13  app/ui/           the main window and its menus
#  14  app/ server/      the entry points: the window, quorvelctl, quorvel-server
#
# Besides the ranks:
#  - a core file (ranks 1 to 7, app/ctl/, server/) includes no Qt Widgets or
#    Print Support header: quorvelctl and quorvel-server link no widgets;
#  - app/ctl/ and server/ include nothing of widgets/ or a ui/ folder (app/ui/ too);
#  - widget files (ranks 8 to 13) hold no SQL text: SQL lives in the core;
#  - only the window's entry point includes the main window's header;
#  - no two folders include each other, however long the way round: folders of
#    one rank (exchange/ and stage/, metronome/ and lyrics/) stay apart.
#
# A quoted include is read the way the compiler reads it: against the including
# file's own folder first ("../widgets/Captions.h", "Sibling.h"), else against
# the root.
#
# tools/check_layers.sh [ROOT]   checks the tree at ROOT (the project by default).
set -u
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2
status=0
say() { echo "$*"; status=1; }

# rank=the rank of a path and folder=its ranked folder (catalogue/ui, store, …),
# from its path; rank 0 and no folder for a path of no ranked folder.
rank_of() {
    case "$1" in
        metronome/ui/*|lyrics/ui/*|catalogue/ui/*|playlists/ui/*|exchange/ui/*|app/ui/*) folder=${1%%/ui/*}/ui ;;
        */*) folder=${1%%/*} ;;
        *) folder= ;;
    esac
    case "$1" in
        metronome/ui/*|lyrics/ui/*) rank=9 ;;
        catalogue/ui/*) rank=10 ;;
        playlists/ui/*) rank=11 ;;
        exchange/ui/*) rank=12 ;;
        app/ui/*) rank=13 ;;
        store/*) rank=1 ;;
        base/*) rank=2 ;;
        metronome/*|lyrics/*) rank=3 ;;
        catalogue/*) rank=4 ;;
        playlists/*) rank=5 ;;
        exchange/*|stage/*) rank=6 ;;
        context/*) rank=7 ;;
        widgets/*) rank=8 ;;
        app/*|server/*) rank=14 ;;
        *) rank=0; folder= ;;
    esac
}

# resolved=the path a quoted include of file $1 names: beside the file when it
# is there (or when it climbs out with ../ or ./), else from the root.
resolve() {
    local inc=$2 dir=${1%/*} part
    case "$1" in */*) ;; *) dir=. ;; esac
    if [[ $inc != ./* && $inc != ../* && ! -e "$dir/$inc" ]]; then
        resolved=$inc
        return
    fi
    local parts=() segs n
    IFS=/ read -ra segs <<<"$dir/$inc"
    for part in "${segs[@]}"; do
        n=${#parts[@]}
        case "$part" in
            ''|.) ;;
            ..) if [ "$n" -gt 0 ] && [ "${parts[n-1]}" != .. ]; then unset "parts[n-1]"; else parts+=(..); fi ;;
            *) parts+=("$part") ;;
        esac
    done
    local IFS=/
    resolved="${parts[*]}"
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

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
# Every include line of every file in one pass ("file:line"), in file order.
current=
while IFS= read -r hit; do
    f=${hit%%:*}
    line=${hit#*:}
    if [ "$f" != "$current" ]; then
        current=$f
        rank_of "$f"; own=$rank; own_folder=$folder
        core=0
        if [ "$own" -le 7 ]; then core=1; fi
        case "$f" in app/ctl/*|server/*) core=1 ;; esac
    fi
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
        resolve "$f" "${BASH_REMATCH[1]}"
        inc=$resolved
        [ "$inc" = "${BASH_REMATCH[1]}" ] || inc="$inc (written ${BASH_REMATCH[1]})"
        rank_of "$resolved"; r=$rank
        if [ "$r" -gt "$own" ]; then
            say "$f (rank $own) includes $inc (rank $r)"
        fi
        if [ $core = 1 ] && [ "$r" -ge 8 ] && [ "$r" -le 13 ]; then
            say "core file includes a widget header: $f: $inc"
        fi
        if [ -n "$folder" ] && [ -n "$own_folder" ] && [ "$folder" != "$own_folder" ]; then
            echo "$own_folder $folder" >>"$edges"
        fi
        case "$resolved" in
            app/ui/TForm1.h)
                case "$f" in app/main.cpp|app/ui/TForm1.cpp|app/ui/TForm1.h) ;;
                    *) say "includes the main window's header: $f" ;; esac ;;
        esac
    elif [ $core = 1 ] && [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
        if is_widget_header "${BASH_REMATCH[1]}"; then
            say "core file includes a widget header: $f: <${BASH_REMATCH[1]}>"
        fi
    fi
done < <(find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z \
         | xargs -0 grep -HE '^[[:space:]]*#[[:space:]]*include')

# Any loop among the folders' includes: tsort names the folders of each one.
loops=$(sort -u "$edges" | tsort 2>&1 >/dev/null)
if [ -n "$loops" ]; then
    while IFS= read -r loop; do
        [ -n "$loop" ] && say "folders include each other in a cycle: $loop"
    done < <(awk '/input contains a loop/ { if (n) print list; list = ""; n = 0; next }
                  { sub(/^tsort: /, ""); list = list (n++ ? " " : "") $0 }
                  END { if (n) print list }' <<<"$loops" | while read -r line; do
                      tr ' ' '\n' <<<"$line" | sort | tr '\n' ' ' | sed 's/ $//'; echo; done)
fi

sql='"[[:space:]]*(select[[:space:]][^"]*([[:space:]]from[[:space:]]|,|[[:space:]]as[[:space:]]|\*)|insert into|update [a-z_]+ set|delete (\* )?from)'
widget_files=()
while IFS= read -r f; do
    rank_of "$f"
    if [ "$rank" -ge 8 ] && [ "$rank" -le 13 ]; then widget_files+=("$f"); fi
done < <(find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ ${#widget_files[@]} -gt 0 ]; then
    while IFS= read -r f; do
        say "widget file holds SQL text: $f"
    done < <(grep -liE "$sql" "${widget_files[@]}")
fi

[ $status = 0 ] && echo "layers: ok"
exit $status
