#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layers of the house, checked on the sources (run by CTest):
#  - core files (everything outside a ui/ folder, but the GUI entry point) include no widget header;
#  - widget files hold no SQL text;
#  - nothing but the GUI entry point includes the main window's header.
set -u
cd "$(dirname "$0")/.."
status=0
say() { echo "$*"; status=1; }

folders=(app base context store catalogue playlists exchange metronome lyrics)
widget_headers='#include[[:space:]]*[<"](QtWidgets/|QtPrintSupport/)?Q(Widget|Dialog|MainWindow|Application|ComboBox|LineEdit|PushButton|ToolButton|TableView|Label|GroupBox|ListWidget|MessageBox|SpinBox|TabWidget|Menu|Action|AbstractButton|RadioButton|CheckBox|Layout|HBoxLayout|VBoxLayout|GridLayout|FileDialog|PrintPreviewDialog|Printer|HeaderView|StyledItemDelegate)[>"]'

while IFS= read -r f; do
    case "$f" in */ui/*|app/main.cpp) continue ;; esac
    if grep -nE "$widget_headers" "$f" >/dev/null; then
        say "core file includes a widget header: $f"
    fi
    if grep -nE '#include "[^"]*/ui/[^"]*"' "$f" >/dev/null; then
        say "core file includes a ui/ header: $f"
    fi
done < <(find "${folders[@]}" -name '*.cpp' -o -name '*.h' | sort)

while IFS= read -r f; do
    if grep -niE '"[[:space:]]*(select[[:space:]][^"]*([[:space:]]from[[:space:]]|,|[[:space:]]as[[:space:]]|\*)|insert into|update [a-z_]+ set|delete (\* )?from)' "$f" >/dev/null; then
        say "widget file holds SQL text: $f"
    fi
done < <(find "${folders[@]}" -path '*/ui/*' \( -name '*.cpp' -o -name '*.h' \) | sort)

while IFS= read -r f; do
    case "$f" in app/main.cpp|app/ui/TForm1.cpp|app/ui/TForm1.h) continue ;; esac
    say "includes the main window's header: $f"
done < <(grep -rlE '#include "app/ui/TForm1\.h"' "${folders[@]}" 2>/dev/null | sort)

[ $status = 0 ] && echo "layers: ok"
exit $status
