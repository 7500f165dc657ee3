#!/usr/bin/env bash
# Instructions per Frame of the Demo: runs quadwave-bench-frame's FrameAndFlip under
# callgrind and divides the inclusive cost of Demo::Frame, and beside it that of
# SDL_Flip (SDL's own work, outside Frame), by their calls.
#
# FILTER picks the benchmark: FrameAndFlip (the default, the console's screen) or
# FrameAndFlipListening (the desktop's, with its status line and playing mark).
#
# Usage: bench/frame/instructions.sh build/bin/quadwave-bench-frame [FILTER]
set -euo pipefail
bench=$1
filter=${2:-FrameAndFlip}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" "$bench" \
  --benchmark_filter="$filter\$" --benchmark_min_time=0.5 >/dev/null 2>&1
# Lines such as "39,947,293 ( 7.07%)  >   .../Demo.cpp:Demo::Frame(SDL_Surface*) (43x) [...]"
# give a callee's inclusive cost and its calls from the benchmark loop.
callgrind_annotate --inclusive=yes --tree=calling "$out" 2>/dev/null |
  awk '/  >   / && /Demo::Frame\(|SDL_Flip / && !seen[$0]++ {
         cost = $1; gsub(",", "", cost)
         match($0, /\(([0-9]+)x\)/); calls = substr($0, RSTART + 1, RLENGTH - 3)
         name = ($0 ~ /Demo::Frame/) ? "Demo::Frame" : "SDL_Flip"
         printf "%-12s %12.0f instructions per call (%d calls)\n", name, cost / calls, calls
       }'
