#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree: the player and
# the four tools in bin/ and nothing else, the bundled tunes, the desktop entry
# and its icon, a man page for every program, and the documentation.
#
# Then the installed quadwave-shot, started in an empty folder, must list the
# bundled tunes: its first frame is the picture the built quadwave-shot draws in a
# folder whose modules/ holds them. The tool plays the first tune one block per
# frame, without a sound device, so the frame (its scope too) is the same every
# time. The modules/ there is a link to the installed folder, so that both menus
# are made from the very same files.
#
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR BUILT_QUADWAVE_SHOT
set -uo pipefail
cmake=$1 build=$2 source=$3 built_shot=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$work/install.log")"

programs="quadwave quadwave-play quadwave-render quadwave-shot quadwave-tune"
[ "$(ls "$prefix/bin" | xargs)" = "$programs" ] || fail "bin/ holds $(ls "$prefix/bin" | xargs), not $programs"
for program in $programs; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
  page=$prefix/share/man/man1/$program.1.gz
  gzip -dc "$page" 2>/dev/null | cmp -s - "$source/docs/man/$program.1" || fail "no gzipped man page for $program"
  # groff's warnings point at mistakes in a page's markup.
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the man page of $program: $warnings"
  fi
done
echo "ok: the player and the four tools in bin/, each with its man page"

tunes=$prefix/share/quadwave/modules
[ "$(cd "$tunes" && ls)" = "$(cd "$source/modules" && ls -- *.mod)" ] || fail "the installed tunes are not modules/*.mod"
for tune in "$source"/modules/*.mod; do
  cmp -s "$tune" "$tunes/$(basename "$tune")" || fail "the installed $(basename "$tune") differs"
done
echo "ok: the bundled tunes in share/quadwave/modules"

desktop=$prefix/share/applications/quadwave.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=quadwave %F' "$desktop" || fail "the desktop entry does not start quadwave"
grep -qx 'Icon=quadwave' "$desktop" || fail "the desktop entry names another icon"
mime=$prefix/share/mime/packages/quadwave.xml
cmp -s "$source/data/quadwave.xml" "$mime" || fail "share/mime/packages/quadwave.xml is missing or differs"
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime")
grep -qx "MimeType=$type;" "$desktop" || fail "the desktop entry does not open the tunes' type $type"
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/quadwave.png
  [ -f "$icon" ] || fail "no $size-pixel icon"
  # The PNG header's width and height, big-endian, at bytes 16 and 20.
  [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
    fail "the $size-pixel icon is not $size×$size"
done
echo "ok: the desktop entry, its icons and the tunes' file type $type"

docs=$prefix/share/doc/quadwave
for doc in README.md docs/composing.md docs/tune-format.md docs/screenshot.png cmake/debian/copyright; do
  cmp -s "$source/$doc" "$docs/${doc#cmake/debian/}" || fail "share/doc/quadwave/${doc#cmake/debian/} is missing or differs"
done
echo "ok: the documentation in share/doc/quadwave"

shot() { # folder, quadwave-shot, picture
  (cd "$1" && "$2" -o "$3") >"$work/shot.log" 2>&1 ||
    fail "$2 in $1: $(cat "$work/shot.log")"
}
mkdir "$work/empty" "$work/reference"
ln -s "$tunes" "$work/reference/modules"
shot "$work/empty" "$prefix/bin/quadwave-shot" "$work/installed.rgb565"
shot "$work/reference" "$built_shot" "$work/reference.rgb565"
shot "$work/empty" "$built_shot" "$work/no-tunes.rgb565"
cmp -s "$work/no-tunes.rgb565" "$work/reference.rgb565" && fail "the bundled tunes make no difference to the menu"
cmp -s "$work/installed.rgb565" "$work/reference.rgb565" ||
  fail "the installed quadwave-shot in an empty folder does not list the bundled tunes as ./modules would"
echo "ok: the installed quadwave-shot, in an empty folder, lists the bundled tunes"
