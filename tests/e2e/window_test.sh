#!/usr/bin/env bash
# The desktop window keeps square pixels when it is resized: after each size of
# the table, window_picture.py reads the window back from the X server and finds
# the 320x240 picture at the expected whole scale, centred, every pixel a uniform
# square, with nothing but black around it. Then the mouse in a resized window:
# a double click on the second entry's row plays it, as the window's title says.
#
# Usage: window_test.sh QUADWAVE QUADWAVE_TUNE QUADWAVE_RENDER
set -uo pipefail
player=$1 tune_tool=$2 render_tool=$3
source "$(dirname "$0")/session.sh"

# width height scale: a window's size and the scale its picture is drawn at.
readonly cases=(
  "640 480 2"    # --scale 2 as it opens
  "700 600 2"    # wider and taller than 2x, short of 3x: borders all round
  "1000 500 2"   # wide: the height decides
  "330 250 1"    # a little over 1x
  "1280 960 4"   # a whole multiple fills the window
  "1280 1000 4"  # a whole multiple in width only: borders above and below
)

start_display
mkdir -p "$work/tunes"
build_tune first "$work/tunes/first.mod"
build_tune second "$work/tunes/second.mod"
# Silent: the picture is what this test looks at.
player_env=(AUDIODEV=/nonexistent ALSA_CONFIG_PATH=/nonexistent)
start_player "$work/tunes" --scale 2 "$work/tunes"
for row in "${cases[@]}"; do
  read -r width height scale <<<"$row"
  xdotool windowsize --sync "$window" "$width" "$height" || fail "xdotool could not resize to ${width}x$height"
  # A frame drawn at the new size comes within 20 ms, or later on a busy machine.
  for _ in $(seq 15); do
    sleep 0.2
    # The server reads back only a window that lies wholly on the screen. The
    # window is moved to the corner before every look: SDL centres it once it is
    # shown, which on a busy machine can come after the test's first move.
    xdotool windowmove --sync "$window" 0 0 || fail "xdotool could not move the window"
    found=$("$e2e_dir/window_picture.py" "$window") && [ "$found" = "$scale" ] && break
  done
  [[ "$found" =~ ^[0-9]+$ ]] || fail "${width}x$height: $found; $(player_state)"
  [ "$found" = "$scale" ] || fail "${width}x$height: the picture is at scale $found, not $scale"
done

# At 1000x500 the picture is at scale 2 from (180, 10); the first entry is selected
# on the menu's row 7 (line 81 + 56), and the second's row is the next one.
xdotool windowsize --sync "$window" 1000 500 || fail "xdotool could not resize to 1000x500"
sleep 0.2
xdotool mousemove --window "$window" $((180 + 160 * 2)) $((10 + (81 + 64 + 4) * 2)) click --repeat 2 --delay 80 1 ||
  fail "xdotool could not click"
for _ in $(seq 50); do
  [ "$(xdotool getwindowname "$window")" = "E2E second - Quadwave" ] && break
  sleep 0.1
done
title=$(xdotool getwindowname "$window")
[ "$title" = "E2E second - Quadwave" ] || fail "a double click on the second entry of a resized window left the title \"$title\""
quit_player
echo "PASS"
