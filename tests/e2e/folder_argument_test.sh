#!/usr/bin/env bash
# A folder given on the command line, from another working folder: its tunes in
# natural order (2-a before 10-b), the notes file left out, and the first sound is
# 2-a's at the start-up volume 48 from its first block. Then four presses of Y, Down
# and Return: the next tune, 10-b, plays at 32 from its first block.
#
# Usage: folder_argument_test.sh QUADWAVE QUADWAVE_TUNE QUADWAVE_RENDER
set -uo pipefail
player=$1 tune_tool=$2 render_tool=$3
source "$(dirname "$0")/session.sh"

start_display
mkdir -p "$work/mods" "$work/elsewhere"
build_tune first "$work/mods/2-a.mod"
build_tune second "$work/mods/10-b.mod"
echo "remember to tidy up" >"$work/mods/0-notes.txt"

record_paced "$work/capture.raw"
start_player "$work/elsewhere" --loop "$work/mods"  # one tune for ever, as the console plays
for _ in 1 2 3 4; do
  sleep 0.4
  hold y 0.1
done
sleep 0.4
hold Down 0.1
sleep 0.2
hold Return 0.1
sleep 1.5
quit_player

blocks=$(block_count "$work/capture.raw")
first=()
for volume in 48 44 40 36 32; do
  render "$work/mods/2-a.mod" "$volume" "$blocks" "$work/first$volume.raw"
  first+=("$volume:$work/first$volume.raw")
done
render "$work/mods/10-b.mod" 32 "$blocks" "$work/second32.raw"
"$e2e_dir/check_capture.py" switch "$work/capture.raw" "$work/second32.raw" 20 "${first[@]}" --expect 48,44,40,36,32
