#!/usr/bin/env bash
# Folders the player must live with: none called "modules", one with only files
# that are no tunes (empty, text, cut short, too big, a FIFO, a dangling link), and
# one with 10,000 tunes under long names. In each the player starts, takes a round
# of keys (moving, paging, playing, Select, volume), and ends by Escape with status
# 0. Only the 10,000 tunes make a sound.
#
# Usage: odd_folders_test.sh QUADWAVE QUADWAVE_TUNE QUADWAVE_RENDER
set -uo pipefail
player=$1 tune_tool=$2 render_tool=$3
source "$(dirname "$0")/session.sh"

# run_session NAME: the player in $work/NAME with its sound recorded into
# $work/NAME.raw, through a round of keys and Escape.
run_session() {
  record_paced "$work/$1.raw"
  start_player "$work/$1"
  for key in Down Up Page_Down Page_Up Return Tab x y Down Return; do
    hold "$key" 0.05
    sleep 0.05
  done
  sleep 0.3
  quit_player
  echo "ok: $1 ran and ended with status 0"
}

start_display
build_tune first "$work/first.mod"

mkdir -p "$work/no-modules"
run_session no-modules

broken="$work/broken/modules"
mkdir -p "$broken/sub"
: >"$broken/empty.mod"
echo "not a tune" >"$broken/text.mod"
head -c 300 "$work/first.mod" >"$broken/sub/cut-short.mod"
truncate -s 20M "$broken/too-big.mod"
mkfifo "$broken/fifo.mod"
ln -s "$broken/nowhere.mod" "$broken/dangling.mod"
run_session broken
[ "$(block_count "$work/broken.raw")" -eq 0 ] || fail "broken files made a sound"

many="$work/many/modules"
mkdir -p "$many"
python3 - "$work/first.mod" "$many" <<'PY'
import os, sys
tune, folder = sys.argv[1:]
for i in range(10000):
    os.link(tune, os.path.join(folder, f"tune {i:05d} with a name far too long for one row.mod"))
PY
run_session many
# What it played is checked by the other tests; here it only has to sound.
[ "$(block_count "$work/many.raw")" -ge 10 ] || fail "the 10,000 tunes made no sound"
