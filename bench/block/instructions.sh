#!/usr/bin/env bash
# Instructions per 20 ms block of quadwave-render: callgrind counts of a render of
# 5000 blocks less one of 1000, over the 4000 blocks between, so that start-up and
# the first second of the tune cancel out. Extra options go to quadwave-render
# (--hifi for the hi-fi mixer's cost, --separation P).
#
# Usage: bench/block/instructions.sh build/bin/quadwave-render MODULE [OPTION...]
#   the worst case: build/bin/quadwave-bench-block --save-worst-case worst.mod
set -euo pipefail
[ $# -ge 2 ] || { sed -n '7,8p' "$0" >&2; exit 2; }
render=$1 module=$2
shift 2
options=("$@")
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
instructions() { # blocks
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$render" "${options[@]}" --raw --blocks "$1" \
    -o /dev/null "$module" 2>&1 | sed -n 's/.*refs: *//p' | tr -d ,
}
few=$(instructions 1000)
many=$(instructions 5000)
echo "$module $*: $(( (many - few) / 4000 )) instructions per block"
