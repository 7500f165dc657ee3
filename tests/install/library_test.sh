#!/usr/bin/env bash
# Installs libquadwave (the libquadwave1 and libquadwave-dev components) into a
# temporary prefix and builds a C program against it as a user would, with
# `pkg-config --cflags --libs quadwave`. The program renders every bundled tune in
# slices of random sizes: at 22050 Hz the SHA-256 of 3000 blocks at volume 50 must
# be the reference table's, at 48000 Hz that of quadwave-render --hifi, and at 44100
# Hz the hi-fi reference table's. The same program linked with the static library
# renders one tune the same.
#
# Usage: library_test.sh CMAKE BUILD_DIR SOURCE_DIR C_COMPILER QUADWAVE_RENDER
set -uo pipefail
cmake=$1 build=$2 source=$3 cc=$4 render=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v pkg-config >/dev/null || { echo "SKIP: pkg-config is not installed"; exit 77; }

prefix=$work/prefix
for component in libquadwave1 libquadwave-dev; do
  "$cmake" --install "$build" --prefix "$prefix" --component "$component" >>"$work/install.log" 2>&1 ||
    fail "cmake --install --component $component failed: $(tail -5 "$work/install.log")"
done
pc=$(find "$prefix" -name quadwave.pc)
[ -n "$pc" ] || fail "no quadwave.pc installed"
export PKG_CONFIG_PATH=$(dirname "$pc")
libdir=$(pkg-config --variable=libdir quadwave)
for file in "$libdir/libquadwave.so.1" "$libdir/libquadwave.so" "$libdir/libquadwave.a" \
            "$(pkg-config --variable=includedir quadwave)/quadwave/quadwave.h"; do
  [ -e "$file" ] || fail "${file#$prefix/} is not installed"
done
[ "$(readlink "$libdir/libquadwave.so")" = libquadwave.so.1 ] || fail "libquadwave.so does not link to libquadwave.so.1"
echo "ok: the library, its header and quadwave.pc under $(ls "$prefix" | xargs)"

# shellcheck disable=SC2046  # pkg-config's words are separate arguments
"$cc" -std=c99 -Wall -Wextra -pedantic -Werror "$source/tests/install/render_slices.c" \
  $(pkg-config --cflags --libs quadwave) -o "$work/shared" 2>"$work/cc.log" || fail "cc failed: $(cat "$work/cc.log")"
objdump -p "$work/shared" | grep -q 'NEEDED *libquadwave.so.1' || fail "the program does not run with libquadwave.so.1"
export LD_LIBRARY_PATH=$libdir

digest() { "$@" | sha256sum | cut -d' ' -f1; }
seed=1
while read -r name blocks raw _; do
  case $name in '#'*|'') continue ;; esac
  tune=$source/modules/$name
  seed=$((seed + 1))
  [ "$(digest "$work/shared" "$tune" 22050 50 "$blocks" "$seed")" = "$raw" ] ||
    fail "$name at 22050 Hz differs from the reference table"
  hifi=$(digest "$render" --hifi --raw --volume 50 --blocks "$blocks" "$tune")
  [ "$(digest "$work/shared" "$tune" 48000 50 "$blocks" "$seed")" = "$hifi" ] ||
    fail "$name at 48000 Hz differs from quadwave-render --hifi"
  echo "ok: $name, $blocks blocks in random slices, at 22050 Hz and 48000 Hz"
done <"$source/tests/reference/renders.txt"
while read -r name rate blocks sound _; do
  case $name in '#'*|'') continue ;; esac
  [ "$rate" = 44100 ] || continue
  seed=$((seed + 1))
  [ "$(digest "$work/shared" "$source/modules/$name" 44100 50 "$blocks" "$seed")" = "$sound" ] ||
    fail "$name at 44100 Hz differs from the hi-fi reference table"
  echo "ok: $name, $blocks blocks in random slices, at 44100 Hz"
done <"$source/tests/reference/hifi.txt"

"$cc" -std=c99 "$source/tests/install/render_slices.c" $(pkg-config --cflags quadwave) -L"$libdir" \
  -Wl,-Bstatic -lquadwave -Wl,-Bdynamic $(pkg-config --static --libs-only-l quadwave |
  sed 's/-lquadwave\b//') -o "$work/static" 2>"$work/cc.log" || fail "cc with libquadwave.a failed: $(cat "$work/cc.log")"
objdump -p "$work/static" | grep -q libquadwave && fail "the static program still needs libquadwave.so"
[ "$(digest "$work/static" "$source/modules/tidal-engine.mod" 48000 50 500 7)" = \
  "$(digest "$work/shared" "$source/modules/tidal-engine.mod" 48000 50 500 7)" ] ||
  fail "the program linked with libquadwave.a renders differently"
echo "ok: the same program linked with libquadwave.a renders the same"
