#!/usr/bin/env bash
# The first tune of "modules" plays from start-up, on the OSS device: the first 200
# blocks recorded through alsa-oss, and the last 200 before Escape, are
# quadwave-render's at volume 48, the start-up volume, from the very first block.
# Escape then ends the player with status 0.
#
# Without a video mode the same player ends at once with status 1. (That it starts
# no tune then is checked by DemoDeathTest, which sees the sound device itself.)
#
# Usage: startup_test.sh QUADWAVE QUADWAVE_TUNE QUADWAVE_RENDER
set -uo pipefail
player=$1 tune_tool=$2 render_tool=$3
source "$(dirname "$0")/session.sh"

start_display
mkdir -p "$work/player/modules"
build_tune first "$work/player/modules/first.mod"
(cd "$work/player" && exec env SDL_VIDEODRIVER=no-such-driver timeout 20 "$player") >"$work/no-video.log" 2>&1
status=$?
[ $status -eq 1 ] || fail "without a video mode the exit status is $status, not 1: $(cat "$work/no-video.log")"
echo "ok: without a video mode the player ended with status 1"

record_oss "$work/capture.raw"
start_player "$work/player" --loop  # one tune for ever, as the console plays
sleep 4.5  # the 200 blocks compared, at 50 a second
quit_player

tune="$work/player/modules/first.mod"
render "$tune" 48 "$(block_count "$work/capture.raw")" "$work/first48.raw"
"$e2e_dir/check_capture.py" volumes "$work/capture.raw" --first 200 48:"$work/first48.raw" --expect 48 &&
  "$e2e_dir/check_capture.py" volumes "$work/capture.raw" --last 200 48:"$work/first48.raw" --expect 48
