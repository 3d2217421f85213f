#!/usr/bin/env bash
# RTF documents against LibreOffice itself (see converted.sh).
# Usage: bench/office/rtf.sh [work-folder]   (needs a built tree: scripts/build; RUNS=3)
exec "$(dirname "$0")/converted.sh" rtf rtf "RTF documents" "${1:-/tmp/clerestine-bench-rtf}"
