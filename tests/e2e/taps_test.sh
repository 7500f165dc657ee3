#!/usr/bin/env bash
# Ten quick taps of Down, 30 ms apart, move the menu by exactly ten, however the
# taps fall between frames; Return then plays entry 10, the only one holding the
# second tune. The recording is the first tune up to the switch, then the second
# from its start.
#
# Usage: taps_test.sh QUADWAVE QUADWAVE_TUNE QUADWAVE_RENDER
set -uo pipefail
player=$1 tune_tool=$2 render_tool=$3
source "$(dirname "$0")/session.sh"

start_display
modules="$work/player/modules"
mkdir -p "$modules"
build_tune first "$work/first.mod"
build_tune second "$work/second.mod"
for entry in $(seq 0 15); do cp "$work/first.mod" "$modules/$entry.mod"; done
cp "$work/second.mod" "$modules/10.mod"

record_paced "$work/capture.raw"
start_player "$work/player" --loop  # one tune for ever, as the console plays
sleep 1
send_keys key --delay 30 Down Down Down Down Down Down Down Down Down Down
sleep 0.3
send_keys key Return
sleep 1.5
quit_player

blocks=$(block_count "$work/capture.raw")
render "$work/first.mod" 48 "$blocks" "$work/first48.raw"
render "$work/second.mod" 48 "$blocks" "$work/second48.raw"
"$e2e_dir/check_capture.py" switch "$work/capture.raw" "$work/second48.raw" 25 48:"$work/first48.raw" --expect 48
