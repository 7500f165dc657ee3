#!/usr/bin/env bash
# The real player in a real X window (Xvfb): it opens a 3× scaled window (or the
# scaling the user chose), and Escape or the window's close button ends it after
# the orderly teardown with exit status 0. Skips (77) without Xvfb, xdotool or
# python3.
#
# Usage: window_quit_test.sh QUADWAVE CLOSE_WINDOW_PY
set -uo pipefail
player=$(realpath "$1")
close_window=$(realpath "$2")

# The end-to-end tests' session helpers: a private Xvfb display, clean-up, FAIL/SKIP.
source "$(dirname "$0")/../e2e/session.sh"
start_display

# run_player NAME EXPECTED_SIZE ACTION [VAR=VALUE...]: starts the player from an
# empty folder, checks its window's size, ends it with ACTION and checks that it
# exits by itself with status 0.
run_player() {
  local name=$1 size=$2 action=$3
  shift 3
  mkdir -p "$work/$name"
  (cd "$work/$name" && exec env "$@" "$player") >"$work/$name.log" 2>&1 &
  player_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$player_pid" | head -1)
  [ -n "$window" ] || fail "$name: no window appeared; output: $(cat "$work/$name.log")"
  local geometry
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
  [ "$geometry" = "$size" ] || fail "$name: window is $geometry, expected $size"

  case $action in
    escape) xdotool key --window "$window" Escape ;;
    close) "$close_window" "$window" || fail "$name: could not ask the window to close" ;;
  esac

  await_exit "$name: $action" "$work/$name.log"
  echo "ok: $name ($geometry) ended by $action with status 0"
}

run_player escape 960x720 escape
run_player close-button 640x480 close SDL12COMPAT_WINDOW_SCALING=2
