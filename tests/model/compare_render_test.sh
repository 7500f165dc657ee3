#!/bin/sh
# Runs compare_render.py; skips (77) on a machine without python3.
command -v python3 >/dev/null 2>&1 || { echo "python3 missing: skipped"; exit 77; }
exec python3 "$(dirname "$0")/compare_render.py" "$@"
