#!/usr/bin/env bash
# Writes the hi-fi reference table (hifi.txt beside this script): every bundled tune
# rendered hi-fi at 48000 and 44100 Hz for 3000 blocks at volume 50, the SHA-256 of
# the sound and a short digest of each 20 ms block, so that a render that differs
# says in which block it first does. Run it from anywhere after building
# quadwave-render:
#   tests/reference/make_hifi_table.sh [QUADWAVE_RENDER]   (default: build/bin/quadwave-render)
# Only regenerate when a change to hi-fi playback is meant; say why in the same commit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
render=${1:-$root/build/bin/quadwave-render}
blocks=3000

# The sound's SHA-256, then the block digests: the first 8 hex digits of the SHA-256
# of each block's bytes written as lowercase hex text, as CMake's file(READ ... HEX)
# and string(SHA256) make it (CheckHiFiRender.cmake).
digests() { # rate, tune file
  "$render" --rate "$1" --raw --volume 50 --blocks "$blocks" "$2" | python3 -c '
import hashlib, sys
sound = sys.stdin.buffer.read()
size = len(sound) // int(sys.argv[1])
blocks = (sound[k:k + size] for k in range(0, len(sound), size))
print(hashlib.sha256(sound).hexdigest(), "".join(hashlib.sha256(b.hex().encode()).hexdigest()[:8] for b in blocks))
' "$blocks"
}

table=$(mktemp)
trap 'rm -f "$table"' EXIT
cat >"$table" <<'HEADER'
# Hi-fi reference renders of the bundled tunes (modules/*.mod): what
#   quadwave-render --rate RATE --raw --volume 50 --blocks BLOCKS modules/TUNE
# writes, as the SHA-256 of the sound, then, run together, one 8-digit digest per
# 20 ms block (the first 8 hex digits of the SHA-256 of the block's bytes as
# lowercase hex text). The reference_hifi_* tests compare the SHA-256 and, where it
# differs, find the first block that does.
#
# Any later change to hi-fi playback must update this table in the same commit and
# say why. Regenerate it with tests/reference/make_hifi_table.sh.
#
# tune  rate  blocks  sha256  block-digests
HEADER
for tune in "$root"/modules/*.mod; do
  for rate in 48000 44100; do
    echo "$(basename "$tune") $rate $blocks $(digests "$rate" "$tune")" >>"$table"
  done
done
cp "$table" "$here/hifi.txt"
echo "wrote $here/hifi.txt with $render"
