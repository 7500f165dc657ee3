#!/usr/bin/env bash
# `cpack -G DEB` makes a Debian package of what `cmake --install` installs, under
# /usr: the same files, a Depends line from the shared-library scan, the project's
# version and section sound. Unpacked anywhere, its quadwave-shot, started in an
# empty folder, finds the bundled tunes beside it. Skips (77) without dpkg-dev or
# file, which cpack's library scan runs.
#
# Usage: package_test.sh CMAKE CPACK BUILD_DIR VERSION
set -uo pipefail
cmake=$1 cpack=$2 build=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (dpkg-dev, file)"; exit 77; }
done

(cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -5 "$work/cpack.log")"
packages=("$work"/out/*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made ${#packages[@]} packages"
package=${packages[0]}

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = quadwave ] || fail "the package is named $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "version $(field Version), not $version-1"
[ "$(field Section)" = sound ] || fail "section $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
depends=$(field Depends)
for library in libc6 libstdc++6 libasound2 libsdl1.2; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
echo "ok: $(basename "$package"), $(stat -c %s "$package") bytes, Depends: $depends"

"$cmake" --install "$build" --prefix "$work/installed/usr" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$work/install.log")"
dpkg-deb -x "$package" "$work/unpacked" || fail "dpkg-deb cannot unpack the package"
(cd "$work/installed" && find . | sort) >"$work/installed.list"
(cd "$work/unpacked" && find . | sort) >"$work/unpacked.list"
diff "$work/installed.list" "$work/unpacked.list" >"$work/diff" ||
  fail "the package does not hold what cmake --install installs: $(head -5 "$work/diff" | xargs)"
echo "ok: the package holds the $(wc -l <"$work/unpacked.list") files and folders cmake --install makes"

# The unpacked quadwave-shot in an empty folder must draw the menu it draws with
# the bundled tunes as ./modules (a link to the very same files), and not the
# empty menu it draws once they are gone. It plays the first tune one block per
# frame, without a sound device, so its frame is the same every time.
shot() { # folder, picture
  (cd "$1" && "$work/unpacked/usr/bin/quadwave-shot" -o "$2") \
    >"$work/shot.log" 2>&1 || fail "quadwave-shot in $1: $(cat "$work/shot.log")"
}
mkdir "$work/empty" "$work/reference"
ln -s "$work/unpacked/usr/share/quadwave/modules" "$work/reference/modules"
shot "$work/empty" "$work/bundled.rgb565"
shot "$work/reference" "$work/reference.rgb565"
rm -rf "$work/unpacked/usr/share/quadwave"
shot "$work/empty" "$work/no-tunes.rgb565"
cmp -s "$work/bundled.rgb565" "$work/reference.rgb565" || fail "the unpacked quadwave-shot does not list the bundled tunes"
cmp -s "$work/bundled.rgb565" "$work/no-tunes.rgb565" && fail "the unpacked quadwave-shot lists the same without tunes"
echo "ok: the unpacked quadwave-shot, in an empty folder, lists the bundled tunes"
