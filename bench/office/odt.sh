#!/usr/bin/env bash
# OpenDocument texts against LibreOffice itself (see converted.sh).
# Usage: bench/office/odt.sh [work-folder]   (needs a built tree: scripts/build; RUNS=3)
exec "$(dirname "$0")/converted.sh" odt odt "OpenDocument texts" "${1:-/tmp/clerestine-bench-odt}"
