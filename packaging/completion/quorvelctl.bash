# SPDX-License-Identifier: MIT
# bash completion for quorvelctl: its commands, each command's options, and
# file or folder names where one is asked for. The commands and options are
# those of `quorvelctl --help` (a test holds the two together); --help=man is
# left to the build.

# COMPREPLY: the folders, and the files whose names match the pattern $2
# (extended glob, any letter case; every file when empty), that start with $1.
_quorvelctl_files()
{
    local cur=$1 pattern=$2 name options
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$cur"))
    options=$(shopt -p extglob nocasematch)
    shopt -s extglob nocasematch
    for name in $(compgen -f -- "$cur"); do
        [[ -d $name ]] && continue
        [[ -z $pattern || $name == $pattern ]] && COMPREPLY+=("$name")
    done
    eval "$options"
}

_quorvelctl()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local valued="--home --band --playlist --profile --config --pdf -o --user --schema --wsdl --tempo --measure --song --columns --entry"
    COMPREPLY=()

    # The command: the first word that is neither an option nor an option's value.
    local i command="" at=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        case " $valued " in
            *" ${COMP_WORDS[i]} "*) ((i++)); continue ;;
        esac
        case ${COMP_WORDS[i]} in
            -*) ;;
            *) command=${COMP_WORDS[i]} at=$i; break ;;
        esac
    done

    # The value of an option.
    case $prev in
        --home)
            local IFS=$'\n'
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        --pdf) _quorvelctl_files "$cur" '*.pdf'; return ;;
        # lyrics --check FILE: any text file, as set-lyrics takes it.
        --check) [[ $command == lyrics ]] && { _quorvelctl_files "$cur" ''; return; } ;;
        --columns) COMPREPLY=($(compgen -W "1 2" -- "$cur")); return ;;
        -o)
            case $command in
                workbook) _quorvelctl_files "$cur" '*.xlsx' ;;
                export-songs) _quorvelctl_files "$cur" '*.csv' ;;
                click-track) _quorvelctl_files "$cur" '*.mid' ;;
                *) _quorvelctl_files "$cur" '' ;;
            esac
            return
            ;;
        --measure) COMPREPLY=($(compgen -W "4/4 3/4 6/8" -- "$cur")); return ;;
    esac
    case " $valued " in
        *" $prev "*) return ;;
    esac

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "document backup restore print-playlist workbook import-songs export-songs
            lyrics set-lyrics songbook server-export server-import live stage-url cloud-export cloud-import
            click-track --home --help --version" -- "$cur"))
        return
    fi

    # How many words after the command are neither options nor their values.
    local given=0
    for ((i = at + 1; i < COMP_CWORD; i++)); do
        case " $valued " in
            *" ${COMP_WORDS[i]} "*) ((i++)); continue ;;
        esac
        [[ ${COMP_WORDS[i]} == -* ]] || ((given++))
    done
    local positional=false
    [[ $given -eq 0 && $cur != -* ]] && positional=true

    local options=""
    case $command in
        restore) $positional && _quorvelctl_files "$cur" '*.exp' ;;
        print-playlist) options="--band --playlist --config --pdf" ;;
        workbook)
            if $positional; then
                COMPREPLY=($(compgen -W "playlist profile repertoire" -- "$cur"))
            else
                options="--band --playlist --profile --config -o"
            fi
            ;;
        import-songs)
            if $positional; then
                _quorvelctl_files "$cur" '*.@(csv|xlsx)'
            else
                options="--dry-run --skip-refused"
            fi
            ;;
        export-songs) options="-o" ;;
        lyrics) options="--song --band --config --check" ;;
        set-lyrics)
            if $positional; then
                _quorvelctl_files "$cur" '*.@(cho|chordpro|chopro|pro|crd|txt)'
            else
                options="--song"
            fi
            ;;
        songbook) options="--band --playlist --config --columns --pdf" ;;
        server-export | server-import) $positional && COMPREPLY=($(compgen -A hostname -- "$cur")) ;;
        live)
            if $positional; then
                COMPREPLY=($(compgen -A hostname -- "$cur"))
            elif [[ $given -ge 2 || $cur == -* ]]; then
                options="--band --playlist --entry --stop"
            fi
            ;;
        cloud-export | cloud-import) options="--user --schema --wsdl" ;;
        click-track) options="--tempo --measure --accent --subdivision -o" ;;
    esac
    if [[ -n $options ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    fi
    return 0
}

complete -F _quorvelctl quorvelctl
