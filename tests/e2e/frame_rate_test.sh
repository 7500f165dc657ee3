#!/usr/bin/env bash
# Paced frames on a desktop, counted by a preloaded SDL_Flip (flip_counter.c) over
# 10 s of play: never more than 55 frames a second, and at least 45 a second of the
# time the machine gave the player. A busy machine keeps a ready player waiting for
# a processor, and a frame held up by more than a frame's time is lost rather than
# made up, so that waiting (from /proc/PID/schedstat) of the thread that draws and
# of the X server that shows each frame is taken off the time frames were due in.
# It also says how much of a processor the player took (user and system time).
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
# Nanoseconds that the player's main thread, which draws, and the X server were
# ready to run but kept waiting (the second field of schedstat); 0 where the
# kernel keeps no such count, which leaves the wall clock alone to judge by.
held() {
  if [ -r "/proc/$player_pid/schedstat" ]; then
    awk '{ waited += $2 } END { printf "%.0f\n", waited }' "/proc/$player_pid/schedstat" "/proc/$xvfb_pid/schedstat"
  else
    echo 0
  fi
}
seconds=10
start_flips=$(flips) start_ticks=$(ticks) start_held=$(held) start=$(date +%s.%N)
sleep "$seconds"
end_flips=$(flips) end_ticks=$(ticks) end_held=$(held) end=$(date +%s.%N)
quit_player

python3 - "$start" "$end" "$start_flips" "$end_flips" "$start_held" "$end_held" \
  "$start_ticks" "$end_ticks" "$(getconf CLK_TCK)" <<'PY' || exit 1
import sys
start, end = float(sys.argv[1]), float(sys.argv[2])
flips, held, ticks = (int(sys.argv[i + 1]) - int(sys.argv[i]) for i in (3, 5, 7))
elapsed = end - start
given = max(0.0, elapsed - held / 1e9)
rate = flips / elapsed
due, least = 50 * given, 45 * given
print(f"frames: {flips} in {elapsed:.1f} s, {rate:.1f} a second; the player was kept waiting "
      f"{held / 1e9:.2f} s, so {due:.0f} frames were due and at least {least:.0f} must come; "
      f"it used {100 * ticks / int(sys.argv[9]) / elapsed:.0f}% of a processor")
if rate > 55:
    print(f"FAIL: {rate:.1f} frames a second, more than 55")
    sys.exit(1)
if flips < least:
    print(f"FAIL: {flips} frames, fewer than {least:.0f}: 45 a second of the {given:.1f} s the player was given")
    sys.exit(1)
PY
echo "ok"
