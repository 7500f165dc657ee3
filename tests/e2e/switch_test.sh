#!/usr/bin/env bash
# Down then Return plays the next entry: the recording is the first tune at volume
# 48 up to the switch, then the second tune from its start, at the same set volume.
#
# The folder holds nine entries, the first in the menu's order (a.mod) with the
# first tune and the other eight with the second. Down is held for 0.1 s,
# long enough to span frames however slowly they come, and Down lands on the second
# tune unless the frames come so fast that it repeats seven times or more (more
# than 129 frames in 0.1 s).
#
# Usage: switch_test.sh QUADWAVE QUADWAVE_TUNE QUADWAVE_RENDER
set -uo pipefail
player=$1 tune_tool=$2 render_tool=$3
source "$(dirname "$0")/session.sh"

start_display
modules="$work/player/modules"
mkdir -p "$modules"
build_tune first "$work/first.mod"
build_tune second "$work/second.mod"
cp "$work/first.mod" "$modules/a.mod"
for name in b c d e f g h i; do cp "$work/second.mod" "$modules/$name.mod"; done

record_paced "$work/capture.raw"
start_player "$work/player" --loop  # one tune for ever, as the console plays
sleep 1
hold Down 0.1
sleep 0.3
hold Return 0.2
sleep 1.5
quit_player

blocks=$(block_count "$work/capture.raw")
render "$work/first.mod" 48 "$blocks" "$work/first48.raw"
render "$work/second.mod" 48 "$blocks" "$work/second48.raw"
"$e2e_dir/check_capture.py" switch "$work/capture.raw" "$work/second48.raw" 25 48:"$work/first48.raw" --expect 48
