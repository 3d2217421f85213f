# bash completion for clerestine-cli                        -*- shell-script -*-
# Options, folders for --out, .csv/.jsonl names for --report, and documents by extension
# (those --ext asks for, when it is given).

_clerestine_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --out)
            _filedir -d
            return
            ;;
        --report)
            _filedir '@(csv|jsonl)'
            return
            ;;
        --files-from)
            _filedir
            [[ $cur == - || -z $cur ]] && COMPREPLY+=(-)
            return
            ;;
        --ext)
            COMPREPLY=($(compgen -W 'doc docx docm dot dotx dotm rtf xml odt ott fodt sxw' -- "$cur"))
            return
            ;;
        --engine)
            COMPREPLY=($(compgen -W 'own-first own libreoffice' -- "$cur"))
            return
            ;;
        --jobs)
            COMPREPLY=($(compgen -W "$(seq 1 "$(nproc 2>/dev/null || echo 1)")" -- "$cur"))
            return
            ;;
        --timeout | --backup)
            return
            ;;
    esac
    $split && return

    local i ended=false ext=""
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --) ended=true ;;
            --ext) ext=${words[i + 1]} ;;
            --ext=*) ext=${words[i]#--ext=} ;;
        esac
    done

    if [[ $cur == -* ]] && ! $ended; then
        COMPREPLY=($(compgen -W '--headers --footers --first-page-only --out --in-place
            --ext --force --timeout --jobs --files-from -0 --null --report --keep-tree
            --backup --dry-run --keep-page-numbers --engine -h --help --version' -- "$cur"))
        return
    fi

    # Folders are offered as they are (they are walked); documents by the formats Clerestine
    # reads, or by the extension --ext asks for.
    if [[ $ext == '*' ]]; then
        _filedir
    elif [[ -n $ext ]]; then
        _filedir "${ext}*"
    else
        _filedir '@(do*|rtf|xml|odt|ott|fodt|sxw)'
    fi
} &&
    complete -F _clerestine_cli clerestine-cli

# ex: filetype=sh
