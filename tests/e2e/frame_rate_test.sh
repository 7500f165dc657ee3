#!/usr/bin/env bash
# Paced frames on a desktop: over 10 s of play, the player shows 45 to 55 frames a
# second, counted by a preloaded SDL_Flip (flip_counter.c), and says how much of a
# processor it took meanwhile (user and system time from /proc).
#
# Usage: frame_rate_test.sh QUADWAVE QUADWAVE_TUNE QUADWAVE_RENDER FLIP_COUNTER_LIBRARY
set -uo pipefail
player=$1 tune_tool=$2 render_tool=$3 counter=$4
source "$(dirname "$0")/session.sh"

start_display
mkdir -p "$work/player/modules"
build_tune first "$work/player/modules/first.mod"
record_paced "$work/capture.raw"
player_env+=("LD_PRELOAD=$counter" "QW_FLIP_COUNT=$work/flips")
start_player "$work/player"
sleep 1

# Frames shown and processor ticks used (user + system) so far.
flips() { head -c 20 "$work/flips" | sed 's/^0*//;s/^$/0/'; }
ticks() { awk '{ print $14 + $15 }' "/proc/$player_pid/stat"; }
seconds=10
start_flips=$(flips) start_ticks=$(ticks) start=$(date +%s.%N)
sleep "$seconds"
end_flips=$(flips) end_ticks=$(ticks) end=$(date +%s.%N)
quit_player

read -r rate cpu < <(python3 -c "
elapsed = $end - $start
print(f'{($end_flips - $start_flips) / elapsed:.1f} {100 * ($end_ticks - $start_ticks) / $(getconf CLK_TCK) / elapsed:.0f}')")
echo "frames: $rate a second over ${seconds} s; the player used $cpu% of a processor"
python3 -c "import sys; sys.exit(0 if 45 <= $rate <= 55 else 1)" || fail "$rate frames a second, not 45 to 55"
echo "ok"
