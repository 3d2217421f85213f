#!/usr/bin/env bash
# Runs clerestine-cli's bash completion as bash-completion loads it, and checks what it offers:
# every option --help lists (and no other), folders after --out, .csv and .jsonl names after
# --report, and documents by the formats Clerestine reads or by the extension --ext asks for.
set -euo pipefail
build="$1"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -r /usr/share/bash-completion/bash_completion ] || fail "bash-completion is not installed (scripts/install-deps installs it)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/sub folder" "$work/tree/notes"
touch "$work/tree/"{a.docx,b.DOC,c.rtf,d.odt,e.txt,f.pdf,run.csv,run.jsonl,run.json}

# What the completion offers for the words of a command line, the last one being completed.
offers() {
  bash --norc --noprofile -c '
    cd "$1/tree"
    source /usr/share/bash-completion/bash_completion
    source "$2"
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    _clerestine_cli clerestine-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$work" "$source_dir/packaging/completion/clerestine-cli.bash" "$@"
}
expect() {
  local what="$1"
  shift
  local got
  got="$(offers "$@" | tr '\n' ' ')"
  [ "$got" = "$what" ] || fail "'$*' offers '$got', not '$what'"
}

# The option list's lines: the option, its value's name, then the description after 2 spaces.
help_options="$("$build/bin/clerestine-cli" --help | grep -E '^  (-[0-9a-z], )?--[a-z-]+( [A-Z]+)?( {2,}|$)' \
  | sed -E 's/^  ((-[0-9a-z], )?--[a-z-]+).*/\1/; s/, /\n/' | sort | tr '\n' ' ')"
expect "$help_options" clerestine-cli -
expect "--files-from --first-page-only --footers --force " clerestine-cli --headers --f
expect "notes sub folder " clerestine-cli --headers --out ''
expect "notes run.csv run.jsonl sub folder " clerestine-cli --headers --report ''
expect "a.docx b.DOC c.rtf d.odt notes sub folder " clerestine-cli --headers --in-place ''
expect "notes run.json run.jsonl sub folder " clerestine-cli --ext json --headers --in-place ''
expect "--keep-tree " clerestine-cli --headers --in-place --keep-t
expect "doc docm docx " clerestine-cli --ext doc
expect "own own-first " clerestine-cli --headers --engine ow
echo "completion check passed"
