#!/usr/bin/env bash
# Instructions per 20 ms block: callgrind counts of a render of 5000 blocks less one
# of 1000, over the 4000 blocks between, so that start-up and the first second of
# the tune cancel out. The program is quadwave-render, whose extra options follow
# the module (--hifi or --rate 44100 for the hi-fi mixer's cost, --separation P), or
# quadwave-bench-api, which renders through libquadwave's C API and takes a rate.
#
# Usage: bench/block/instructions.sh build/bin/quadwave-render MODULE [OPTION...]
#        bench/block/instructions.sh build/bin/quadwave-bench-api MODULE [RATE]
#   the worst case: build/bin/quadwave-bench-block --save-worst-case worst.mod
set -euo pipefail
[ $# -ge 2 ] || { sed -n '8,10p' "$0" >&2; exit 2; }
program=$1 module=$2
shift 2
options=("$@")
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
instructions() { # blocks
  local command=("$program" "${options[@]}" --raw --blocks "$1" -o /dev/null "$module")
  [ "$(basename "$program")" = quadwave-bench-api ] && command=("$program" "$module" "$1" "${options[@]}")
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "${command[@]}" 2>&1 | sed -n 's/.*refs: *//p' | tr -d ,
}
few=$(instructions 1000)
many=$(instructions 5000)
echo "$module $*: $(( (many - few) / 4000 )) instructions per block"
