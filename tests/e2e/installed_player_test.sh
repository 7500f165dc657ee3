#!/usr/bin/env bash
# The installed player, started in an empty folder, plays a bundled tune: the build
# is installed into a temporary prefix, and the sound recorded through alsa-oss
# from start-up to Escape is quadwave-render's blocks of one of the installed tunes
# at volume 48, the start-up volume.
#
# Usage: installed_player_test.sh CMAKE BUILD_DIR QUADWAVE_RENDER
set -uo pipefail
cmake=$1 build=$2 render_tool=$3
source "$(dirname "$0")/session.sh"

start_display
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$work/install.log")"
player=$prefix/bin/quadwave
mkdir "$work/empty"

record_oss "$work/capture.raw"
start_player "$work/empty"
sleep 3  # some 150 blocks, at 50 a second
quit_player

blocks=$(block_count "$work/capture.raw")
[ "$blocks" -ge 100 ] || fail "only $blocks blocks were recorded"
for tune in "$prefix"/share/quadwave/modules/*.mod; do
  render "$tune" 48 "$blocks" "$work/tune48.raw"
  if "$e2e_dir/check_capture.py" volumes "$work/capture.raw" 48:"$work/tune48.raw" --expect 48 >/dev/null; then
    echo "ok: the installed player in an empty folder played $(basename "$tune"), $blocks blocks at volume 48"
    exit 0
  fi
done
fail "the $blocks recorded blocks are none of the bundled tunes at volume 48"
