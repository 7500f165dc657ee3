#!/usr/bin/env bash
# The player's command line before any window opens: --help and --version on
# stdout with status 0, a bad option with the usage on stderr and status 2, a
# missing folder or file in one line with status 1.
#
# Usage: command_line_test.sh QUADWAVE
set -uo pipefail
player=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# check NAME STATUS STDOUT_LINES STDERR_LINES ARGUMENT...: -1 lines means "some".
check() {
  local name=$1 status=$2 out_lines=$3 err_lines=$4
  shift 4
  SDL_VIDEODRIVER=dummy timeout 10 "$player" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ $got -eq "$status" ] || fail "$name: status $got, not $status: $(cat "$work/err")"
  local out err
  out=$(wc -l <"$work/out") err=$(wc -l <"$work/err")
  if [ "$out_lines" -lt 0 ]; then [ "$out" -gt 0 ] || fail "$name: nothing on stdout"; else
    [ "$out" -eq "$out_lines" ] || fail "$name: $out lines on stdout"; fi
  if [ "$err_lines" -lt 0 ]; then [ "$err" -gt 0 ] || fail "$name: nothing on stderr"; else
    [ "$err" -eq "$err_lines" ] || fail "$name: $err lines on stderr: $(cat "$work/err")"; fi
  echo "ok: $name"
}

check "--help" 0 -1 0 --help
grep -q '^usage: quadwave \[OPTIONS\] \[FOLDER | FILE...\]' "$work/out" || fail "--help shows no usage line"
check "--version" 0 1 0 --version
grep -q '^quadwave [0-9]' "$work/out" || fail "--version: $(cat "$work/out")"
check "a bad option" 2 0 1 --loudness
grep -q 'usage: quadwave' "$work/err" || fail "a bad option shows no usage"
check "a bad scale" 2 0 1 --scale 11
check "a missing folder" 1 0 1 "$work/no-such-folder"
check "a missing file among files" 1 0 1 /dev/null "$work/no-such.mod"
