#!/usr/bin/env bash
# A playlist given on the command line, from another working folder: of its four
# entries, relative to its own folder, one is missing and one is a text file. The
# menu holds the other two in the playlist's order, the first plays at once at
# the start-up volume 48 from its first block; Down and Return play the second
# from its first block. Exactly two lines on stderr, one for each entry left out.
#
# Usage: playlist_argument_test.sh QUADWAVE QUADWAVE_TUNE QUADWAVE_RENDER
set -uo pipefail
player=$1 tune_tool=$2 render_tool=$3
source "$(dirname "$0")/session.sh"

start_display
mkdir -p "$work/mods/lists" "$work/elsewhere"
build_tune second "$work/mods/1-b.mod"
build_tune first "$work/mods/2-a.mod"
echo "remember to tidy up" >"$work/mods/notes.txt"
printf '#EXTM3U\r\n../2-a.mod\r\n../gone.mod\r\n../notes.txt\r\n#EXTINF:2,b\r\n../1-b.mod\r\n' >"$work/mods/lists/two.m3u"

record_paced "$work/capture.raw"
start_player "$work/elsewhere" "$work/mods/lists/two.m3u"
sleep 1
hold Down 0.1
sleep 0.2
hold Return 0.1
sleep 1.5
quit_player

messages=$(grep -c . "$work/player.log")
[ "$messages" -eq 2 ] || fail "$messages lines on stderr, not 2: $(cat "$work/player.log")"
grep -q 'gone.mod: No such file or directory' "$work/player.log" || fail "no line for the missing entry: $(cat "$work/player.log")"
grep -q 'notes.txt: not a tune' "$work/player.log" || fail "no line for the text file: $(cat "$work/player.log")"
echo "ok: two lines, for the missing entry and the text file"

blocks=$(block_count "$work/capture.raw")
render "$work/mods/2-a.mod" 48 "$blocks" "$work/first48.raw"
render "$work/mods/1-b.mod" 48 "$blocks" "$work/second48.raw"
"$e2e_dir/check_capture.py" switch "$work/capture.raw" "$work/second48.raw" 20 "48:$work/first48.raw" --expect 48
