#!/usr/bin/env bash
# Word 2003 XML documents against LibreOffice itself (see converted.sh). LibreOffice's store of
# this format loses tables and fields, so our runs never take that path.
# Usage: bench/office/wordml.sh [work-folder]   (needs a built tree: scripts/build; RUNS=3)
exec "$(dirname "$0")/converted.sh" "xml:MS Word 2003 XML" xml "Word 2003 XML documents" "${1:-/tmp/clerestine-bench-wordml}"
