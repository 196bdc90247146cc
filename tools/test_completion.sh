#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# quorvelctl's shell completion offers what `quorvelctl --help` lists: the
# commands, each command's options, the choices of a value, and file or
# folder names where a file or folder is asked for.
#   tools/test_completion.sh QUORVELCTL COMPLETION_DIR
set -u
ctl=$1
dir=$(realpath "$2")
status=0
fail() { echo "FAIL: $*"; status=1; }

# shellcheck source=/dev/null
source "$dir/quorvelctl.bash" || exit 1

# The completions of the last word of a command line, sorted, one a line.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _quorvelctl
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort -u
}
sorted() { printf '%s\n' "$@" | sed '/^$/d' | sort -u; }
same() { # what, expected, actual
    [ "$2" = "$3" ] || fail "$1: expected [$(echo $2)], offered [$(echo $3)]"
}

help=$("$ctl" --help) || exit 1
# "name arguments" of every usage line in the Commands section.
usages=$(awk '/^Commands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  [a-z]/' <<<"$help" | sed 's/^  //; s/  .*//')
commands=$(cut -d' ' -f1 <<<"$usages" | sort -u)
[ -n "$commands" ] || { echo "FAIL: --help lists no commands"; exit 1; }
options_of() { grep "^$1\( \|$\)" <<<"$usages" | grep -oE -- '(^|[ [])--?[a-z][-a-z]*' | tr -d ' [' | sort -u; }
value_of() { # option: the word that follows it in a usage line
    grep -ohE -- "(^|[ [])$1 [^] ]+" <<<"$usages" | head -n1 | awk '{ print $2 }'
}

same "first word" "$(sorted $commands --home --help --version)" "$(offered quorvelctl '')"
same "first word after --home" "$(sorted $commands --home --help --version)" "$(offered quorvelctl --home /tmp '')"
for c in $commands; do
    same "$c options" "$(options_of "$c")" "$(offered quorvelctl "$c" -)"
    same "$c options after --home" "$(options_of "$c")" "$(offered quorvelctl --home /tmp "$c" -)"
done

# Values: a choice list is offered as it is written; FILE and DIR as names.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub
touch a.exp a.csv a.xlsx a.pdf a.mid
same "--measure" "$(sorted $(value_of --measure | tr '|' ' '))" "$(offered quorvelctl click-track --measure '')"
same "--home" "sub" "$(offered quorvelctl --home '')"
for c in $commands; do
    for option in $(options_of "$c"); do
        [ "$(value_of "$option")" = FILE ] || continue
        got=$(offered quorvelctl "$c" "$option" '')
        grep -qx sub <<<"$got" && grep -q '^a\.' <<<"$got" || fail "$c $option FILE: offered [$(echo $got)]"
    done
    first=$(grep "^$c " <<<"$usages" | awk '{ print $2 }' | sort -u)
    case $first in
        FILE)
            got=$(offered quorvelctl "$c" '')
            grep -qx sub <<<"$got" && grep -q '^a\.' <<<"$got" && ! grep -qx a.pdf <<<"$got" \
                || fail "$c FILE: offered [$(echo $got)]" ;;
        [a-z]*) same "$c first word" "$(sorted $first)" "$(offered quorvelctl "$c" '')" ;;
    esac
done
same "restore FILE" "$(sorted a.exp sub)" "$(offered quorvelctl restore '')"
same "import-songs FILE" "$(sorted a.csv a.xlsx sub)" "$(offered quorvelctl import-songs '')"

# zsh: the same commands and options, and a script zsh can read.
for c in $commands; do
    grep -qF -- "'$c:" "$dir/_quorvelctl" || fail "zsh: no command $c"
    for option in $(options_of "$c"); do
        grep -qF -- "$option[" "$dir/_quorvelctl" || fail "zsh: no option $option"
    done
done
if command -v zsh >/dev/null; then
    zsh -n "$dir/_quorvelctl" || fail "zsh cannot read _quorvelctl"
fi
exit $status
