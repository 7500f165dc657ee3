#!/usr/bin/env bash
# x and y step the volume of what follows by 4: after x, x, y every recorded block
# is the first tune's block rendered at 48, then 52, then 56, then 52 again. The
# tune sets its voices' volumes every tick, so each step is heard from the next
# block on.
#
# Usage: volume_test.sh QUADWAVE QUADWAVE_TUNE QUADWAVE_RENDER
set -uo pipefail
player=$1 tune_tool=$2 render_tool=$3
source "$(dirname "$0")/session.sh"

start_display
mkdir -p "$work/player/modules"
tune="$work/player/modules/first.mod"
build_tune first "$tune"

record_paced "$work/capture.raw"
start_player "$work/player" --loop  # one tune for ever, as the console plays
for key in x x y; do
  sleep 0.6
  hold "$key" 0.2
done
sleep 0.6
quit_player

blocks=$(block_count "$work/capture.raw")
for volume in 48 52 56; do render "$tune" "$volume" "$blocks" "$work/at$volume.raw"; done
"$e2e_dir/check_capture.py" volumes "$work/capture.raw" \
  48:"$work/at48.raw" 52:"$work/at52.raw" 56:"$work/at56.raw" --expect 48,52,56,52
