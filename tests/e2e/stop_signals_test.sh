#!/usr/bin/env bash
# SIGTERM and SIGINT end the player in order at any time: during the start-up scan
# of a folder holding a link to "/", and while a tune plays. Each time it ends
# within 2 s, killed by the signal it was sent (after stopping the tune and closing
# the window), never hanging and never by a crash.
#
# Usage: stop_signals_test.sh QUADWAVE QUADWAVE_TUNE QUADWAVE_RENDER
set -uo pipefail
player=$1 tune_tool=$2 render_tool=$3
source "$(dirname "$0")/session.sh"

# stop_with SIGNAL WHAT: sends SIGNAL to the player and checks how it ended.
stop_with() {
  local signal=$1 what=$2
  kill -s "$signal" "$player_pid" || fail "$what: the player was gone before $signal"
  local waited=0
  while kill -0 "$player_pid" 2>/dev/null && [ $waited -lt 20 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -0 "$player_pid" 2>/dev/null && fail "$what: still running 2 s after $signal"
  wait "$player_pid"
  local status=$? expected=$((128 + $(kill -l "$signal")))
  player_pid=
  [ $status -eq $expected ] || fail "$what: status $status after $signal, not $expected; $(cat "$work/player.log")"
  echo "ok: $what: ended by $signal"
}

start_display
mkdir -p "$work/rooted/modules" "$work/player/modules"
build_tune first "$work/player/modules/first.mod"
cp "$work/player/modules/first.mod" "$work/rooted/modules/"
ln -s / "$work/rooted/modules/root"

(cd "$work/rooted" && exec "$player") >"$work/player.log" 2>&1 &
player_pid=$!
sleep 0.3
stop_with TERM "during the scan of a link to /"

record_paced "$work/capture.raw"
start_player "$work/player"
sleep 0.5
stop_with INT "while a tune plays"
touch "$work/sound.stop"
wait "$pacer_pid" || fail "the recording failed"
pacer_pid=
