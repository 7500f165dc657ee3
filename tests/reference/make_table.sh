#!/usr/bin/env bash
# Writes the reference render table (renders.txt beside this script): every bundled
# tune rendered for 3000 blocks at volume 50, the SHA-256 of its sound (--raw) and of
# its scope pictures (--scope). Run it from anywhere after building quadwave-render:
#   tests/reference/make_table.sh [QUADWAVE_RENDER]   (default: build/bin/quadwave-render)
# Only regenerate when a change to playback is meant; say why in the same commit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
render=${1:-$root/build/bin/quadwave-render}
blocks=3000

digest() { # stream option, tune file
  "$render" "$1" --volume 50 --blocks "$blocks" "$2" | sha256sum | cut -d' ' -f1
}

table=$(mktemp)
trap 'rm -f "$table"' EXIT
cat >"$table" <<'HEADER'
# Reference renders of the bundled tunes (modules/*.mod): what
#   quadwave-render --raw|--scope --volume 50 --blocks BLOCKS modules/TUNE
# writes, as SHA-256 of the sound (raw) and of the scope pictures (scope). The
# reference_* tests render every tune with the freshly built tool and compare; they
# catch any change to what the player plays, even one made alike in the C++ and in
# the Python model.
#
# Any later change to playback must update this table in the same commit and say
# why in the commit message. Regenerate it with tests/reference/make_table.sh.
#
# tune  blocks  raw-sha256  scope-sha256
HEADER
for tune in "$root"/modules/*.mod; do
  raw=$(digest --raw "$tune")
  scope=$(digest --scope "$tune")
  echo "$(basename "$tune") $blocks $raw $scope" >>"$table"
done
cp "$table" "$here/renders.txt"
echo "wrote $here/renders.txt with $render"
