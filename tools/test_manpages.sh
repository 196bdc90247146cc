#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual pages the build made: each is what its program prints for
# --help=man, man reads it without a warning, and it names every command,
# option, status, variable and file the program's --help lists.
#   tools/test_manpages.sh MANDIR PROGRAM...
set -u
command -v man >/dev/null || { echo "SKIP: man is not installed (man-db)"; exit 77; }
mandir=$1
shift
status=0
fail() { echo "FAIL: $*"; status=1; }
squeeze() { tr -s ' \t' '  '; }

for program in "$@"; do
    name=$(basename "$program")
    page=$mandir/$name.1.gz
    if [ ! -f "$page" ]; then
        fail "$name: no manual page $page"
        continue
    fi
    cmp -s <(zcat "$page") <("$program" --help=man) || fail "$name: $page is not what $name --help=man prints"
    # As lintian reads a page: every warning of groff counts.
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$name: man warns: $warnings"
    # The page as one line of text, words neither hyphenated nor spread.
    rendered=$(LC_ALL=C MANWIDTH=250 man --no-hyphenation --no-justification -l "$page" 2>/dev/null | col -b | tr '\n' ' ' | squeeze)
    [ -n "$rendered" ] || fail "$name: the page renders empty"
    # What --help lists: its indented lines, a term up to the text after two spaces.
    terms=$("$program" --help | sed -n 's/^  \([^ ].*\)$/\1/p' | sed 's/  .*//')
    [ -n "$terms" ] || fail "$name: --help lists no terms"
    while IFS= read -r term; do
        grep -qF -- "$(squeeze <<<"$term")" <<<"$rendered" || fail "$name: the page lacks \"$term\""
    done <<<"$terms"
done
exit $status
