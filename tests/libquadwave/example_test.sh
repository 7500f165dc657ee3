#!/usr/bin/env bash
# The example program's WAV file of a tune is the one quadwave-render writes with
# its defaults (volume 48, once through), byte for byte; and it refuses what it
# cannot render with one line and a status.
# Usage: example_test.sh RENDER_WAV QUADWAVE_RENDER TUNE [EMULATOR]
set -uo pipefail
example=$1 render=$2 tune=$3 emulator=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { $emulator "$@"; }  # a cross build's programs run under their emulator

run "$example" "$tune" "$work/example.wav" || fail "render_wav failed"
run "$render" -o "$work/render.wav" "$tune" 2>/dev/null || fail "quadwave-render failed"
cmp "$work/example.wav" "$work/render.wav" || fail "render_wav's WAV differs from quadwave-render's"
echo "ok: render_wav writes $(stat -c %s "$work/example.wav") bytes, as quadwave-render does"

run "$example" 2>/dev/null; [ $? -eq 2 ] || fail "render_wav without arguments does not give status 2"
run "$example" "$work/missing.mod" "$work/x.wav" 2>/dev/null; [ $? -eq 1 ] || fail "a missing tune gives no status 1"
printf 'no tune at all' >"$work/text.mod"
why=$(run "$example" "$work/text.mod" "$work/x.wav" 2>&1); [ $? -eq 1 ] || fail "a refused tune gives no status 1"
[ "$why" = "$work/text.mod: not a playable module: shorter than the 512 bytes of header and instrument records" ] ||
  fail "a refused tune says: $why"
echo "ok: render_wav refuses what it cannot render"
