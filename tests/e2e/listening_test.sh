#!/usr/bin/env bash
# The desktop player's listening controls, heard through ALSA's default device,
# one case a row of the table at the end:
#   pause     p, 2 s, p: nothing is written while paused, and the recording is the
#             tune from its start without a block missing or added
#   seek      --loop, Right three times, then Left: every recorded block is the
#             tune's next one or one a seek away (250 blocks, 5 s) from it
#   next      a folder of three short tunes: each plays once to its loop point,
#             then the next, and after the last the first again, with no block
#             missing or added between them
#   state     volume 32 and the third tune, quit, start again: the third tune
#             plays at 32 from its first block
#   damaged   a state file of random bytes: the first tune at 48, and one message
#   mouse     a double click on the fourth entry plays it: the first tune, then
#             the second from its start
#   wheel     two notches of the wheel, then Return, play the third entry
#
# Usage: listening_test.sh QUADWAVE QUADWAVE_TUNE QUADWAVE_RENDER
set -uo pipefail
player=$1 tune_tool=$2 render_tool=$3
source "$(dirname "$0")/session.sh"

readonly seek_blocks=250  # 5 s of 20 ms blocks

# once TUNE OUT: TUNE rendered as it plays before the next one starts: to the end
# of the block in which it loops.
once() {
  "$render_tool" --raw --volume 48 -o "$2" "$1" 2>/dev/null || fail "cannot render $1 once"
}

# A third tune, the first one's notes moved elsewhere.
third_tune() {
  sed -e 's/^title .*/title "E2E third"/' \
      -e 's/^position .*/position melody 5 | melody -7 | melody 3 | melody -5/' \
      "$e2e_dir/tunes/first.tune" >"$work/third.tune"
  "$tune_tool" build "$work/third.tune" -o "$1" >/dev/null || fail "cannot build the third tune"
}

bytes_recorded() { stat -c %s "$work/capture.raw"; }

case_pause() {
  build_tune first "$work/player/modules/first.mod"
  record_paced "$work/capture.raw"
  start_player "$work/player" --loop
  sleep 1
  hold p 0.1
  sleep 0.5
  local before
  before=$(bytes_recorded)
  sleep 2
  local during=$(($(bytes_recorded) - before))
  hold p 0.1
  sleep 1
  quit_player
  # A paused player leaves at most what ALSA and the pipe held when it stopped.
  [ "$during" -le 32768 ] || fail "pause: $during bytes written while paused"
  render "$work/player/modules/first.mod" 48 "$(block_count "$work/capture.raw")" "$work/want.raw"
  "$e2e_dir/check_capture.py" sequence "$work/capture.raw" "$work/want.raw" || fail "pause"
}

case_seek() {
  build_tune second "$work/player/modules/second.mod"
  record_paced "$work/capture.raw"
  start_player "$work/player" --loop
  sleep 1
  xdotool key --window "$window" --delay 100 Right Right Right || fail "xdotool could not send Right"
  sleep 0.5
  hold Left 0.1
  sleep 0.5
  quit_player
  render "$work/player/modules/second.mod" 48 $(($(block_count "$work/capture.raw") + 4 * seek_blocks)) "$work/want.raw"
  "$e2e_dir/check_capture.py" jumps "$work/capture.raw" "$work/want.raw" \
    --expect "$seek_blocks,$seek_blocks,$seek_blocks,-$seek_blocks" || fail "seek"
}

case_next() {
  three_tunes
  local n
  for n in 1 2 3; do once "$work/player/modules/$n.mod" "$work/once$n.raw"; done
  local blocks=$(($(block_count "$work/once1.raw") + $(block_count "$work/once2.raw") + $(block_count "$work/once3.raw")))
  record_paced "$work/capture.raw"
  start_player "$work/player"
  sleep $((blocks / 50 + 2))
  quit_player
  "$e2e_dir/check_capture.py" sequence "$work/capture.raw" \
    "$work/once1.raw" "$work/once2.raw" "$work/once3.raw" "$work/once1.raw" || fail "next"
}

# three_tunes: 1.mod, 2.mod and 3.mod in the player's "modules".
three_tunes() {
  build_tune first "$work/player/modules/1.mod"
  build_tune second "$work/player/modules/2.mod"
  third_tune "$work/player/modules/3.mod"
}

case_state() {
  three_tunes
  start_player "$work/player" --loop
  local key
  for key in y y y y Down Down Return; do
    sleep 0.2
    hold "$key" 0.1
  done
  sleep 0.3
  quit_player
  record_paced "$work/capture.raw"
  start_player "$work/player" --loop
  sleep 1
  quit_player
  render "$work/player/modules/3.mod" 32 "$(block_count "$work/capture.raw")" "$work/want.raw"
  "$e2e_dir/check_capture.py" volumes "$work/capture.raw" 32:"$work/want.raw" --expect 32 || fail "state"
}

case_damaged() {
  three_tunes
  mkdir -p "$XDG_STATE_HOME/quadwave"
  head -c 300 /dev/urandom >"$XDG_STATE_HOME/quadwave/state"
  record_paced "$work/capture.raw"
  start_player "$work/player" --loop
  sleep 1
  quit_player
  render "$work/player/modules/1.mod" 48 "$(block_count "$work/capture.raw")" "$work/want.raw"
  "$e2e_dir/check_capture.py" volumes "$work/capture.raw" 48:"$work/want.raw" --expect 48 || fail "damaged"
  local said
  said=$(grep -c . "$work/player.log")
  [ "$said" -eq 1 ] && grep -q "quadwave/state: .*ignored" "$work/player.log" ||
    fail "damaged: not one message of the state file: $(cat "$work/player.log")"
}

# click_window X Y [REPEAT]: left clicks at the screen's pixel (X, Y), in a window
# three times the screen's size.
click_window() {
  xdotool mousemove --window "$window" $(($1 * 3 + 1)) $(($2 * 3 + 1)) click --repeat "${3:-1}" --delay 80 1 ||
    fail "xdotool could not click"
}

# The switch from the first tune to the second, as the controls `$@` make it.
switch_by() {
  record_paced "$work/capture.raw"
  start_player "$work/player" --loop
  sleep 1
  "$@"
  sleep 1.5
  quit_player
  local blocks
  blocks=$(block_count "$work/capture.raw")
  render "$work/player/modules/1.mod" 48 "$blocks" "$work/first.raw"
  render "$work/second.mod" 48 "$blocks" "$work/second.raw"
  "$e2e_dir/check_capture.py" switch "$work/capture.raw" "$work/second.raw" 25 48:"$work/first.raw" --expect 48
}

case_mouse() {
  local n
  for n in 1 2 3; do build_tune first "$work/player/modules/$n.mod"; done
  build_tune second "$work/second.mod"
  cp "$work/second.mod" "$work/player/modules/4.mod"
  # The menu's rows start on line 81, 8 lines each, the first entry on row 7.
  switch_by click_window 160 $((81 + 8 * 10 + 4)) 2 || fail "mouse"
}

wheel_down_twice() {
  xdotool mousemove --window "$window" 480 480 click --repeat 2 --delay 80 5 || fail "xdotool could not turn the wheel"
  sleep 0.2
  hold Return 0.1
}

case_wheel() {
  build_tune first "$work/player/modules/1.mod"
  build_tune first "$work/player/modules/2.mod"
  build_tune second "$work/second.mod"
  cp "$work/second.mod" "$work/player/modules/3.mod"
  switch_by wheel_down_twice || fail "wheel"
}

start_display
for case in pause seek next state damaged mouse wheel; do
  rm -rf "$work/player" "$XDG_STATE_HOME"
  player_env=()
  mkdir -p "$work/player/modules"
  echo "case $case"
  "case_$case"
done
