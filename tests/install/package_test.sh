#!/usr/bin/env bash
# `cpack -G DEB` makes a Debian package of every install component, under /usr.
# Every package it makes must carry the copyright file and changelog.Debian.gz,
# pass lintian with no error and no warning, and hold only hardened programs and
# libraries; together they must hold what `cmake --install` installs, no file in
# two of them. The player's package `quadwave` has its name, version, section and
# library dependencies, and once unpacked its quadwave-shot, started in an empty
# folder, finds the bundled tunes beside it; with its file type installed, a tune
# of each layout is named audio/x-quadwave-module by xdg-mime. Last, a second
# build of the same source in another folder, as packagers build it (no tests, no
# benchmarks), must give packages of the very same bytes. That build is kept in
# BUILD_DIR-package.
#
# Skips (77) when a tool it needs is missing: scripts/install-deps --test installs
# them all.
#
# Usage: package_test.sh CMAKE CPACK BUILD_DIR SOURCE_DIR VERSION [CMAKE_ARGUMENT...]
#   the CMAKE_ARGUMENTs configure the second build as the first one is
set -uo pipefail
cmake=$1 cpack=$2 build=$3 source=$4 version=$5
shift 5
configure=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps file lintian hardening-check xdg-mime mimetype gio update-mime-database; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps --test)"; exit 77; }
done

pack() { # build folder, output folder
  (cd "$work" && "$cpack" -G DEB --config "$1/CPackConfig.cmake" -B "$2") >"$work/cpack.log" 2>&1 ||
    fail "cpack in $1 failed: $(tail -5 "$work/cpack.log")"
}
pack "$build" "$work/first"
packages=("$work"/first/*.deb)
[ -f "${packages[0]}" ] || fail "cpack made no package"
names=$(for deb in "${packages[@]}"; do dpkg-deb -f "$deb" Package; done | xargs)
[[ " $names " == *" quadwave "* ]] || fail "no package is named quadwave: $names"
echo "ok: cpack made ${#packages[@]} package(s): $names"

# What each package must have, whatever it holds.
for deb in "${packages[@]}"; do
  name=$(dpkg-deb -f "$deb" Package)
  [[ $(dpkg-deb -f "$deb" Version) =~ ^$version-[0-9]+$ ]] || fail "$name: version $(dpkg-deb -f "$deb" Version)"
  for field in Maintainer Section Description; do
    [ -n "$(dpkg-deb -f "$deb" $field)" ] || fail "$name: no $field"
  done
  files=$work/files/$name
  mkdir -p "$files"
  dpkg-deb -x "$deb" "$files" || fail "dpkg-deb cannot unpack $name"
  cmp -s "$source/cmake/debian/copyright" "$files/usr/share/doc/$name/copyright" ||
    fail "$name: usr/share/doc/$name/copyright is missing or differs from cmake/debian/copyright"
  changelog=$files/usr/share/doc/$name/changelog.Debian.gz
  gzip -dc "$changelog" 2>/dev/null | cmp -s - "$source/cmake/debian/changelog" ||
    fail "$name: usr/share/doc/$name/changelog.Debian.gz is missing or is not cmake/debian/changelog"

  LC_ALL=C.UTF-8 lintian -EvIL +pedantic --show-overrides "$deb" >"$work/lintian.log" 2>&1
  [ $? -le 1 ] || fail "$name: lintian could not check it: $(tail -3 "$work/lintian.log" | xargs)"
  grep -E '^[EW]: ' "$work/lintian.log" && fail "$name: lintian reports the errors and warnings above"
  grep -E '^[IPXO]: ' "$work/lintian.log" | sed "s/^/  lintian: /"

  while IFS= read -r elf; do
    hardening-check --nocfprotection --quiet "$elf" >"$work/hardening.log" 2>&1 ||
      fail "$name: ${elf#"$files"} is not hardened: $(xargs <"$work/hardening.log")"
  done < <(find "$files" -type f -exec sh -c 'head -c4 "$1" | grep -q "ELF"' sh {} \; -print)
  echo "ok: $name: copyright, changelog.Debian.gz, lintian clean, its programs and libraries hardened"
done

# The player's package, and the tree they all make together.
package=("$work"/first/quadwave_"$version"-*.deb)
field() { dpkg-deb -f "${package[0]}" "$1"; }
[ "$(field Section)" = sound ] || fail "quadwave's section is $(field Section)"
depends=$(field Depends)
for library in libc6 libstdc++6 libasound2 libsdl1.2; do
  [[ $depends == *"$library"* ]] || fail "quadwave's Depends lacks $library: $depends"
done
echo "ok: quadwave $(field Version), Depends: $depends"

# The library's packages: libquadwave1 the shared library alone, libquadwave-dev
# the rest of it, needing that very libquadwave1.
deb() { echo "$work"/first/"$1"_*.deb; }
contents() { dpkg-deb -c $(deb "$1") | awk '{print $6}' | grep -v '/$' | grep -v '^\./usr/share/\(doc\|lintian\)/' |
             xargs -n1 basename | sort | xargs; }
[ "$(contents libquadwave1)" = "libquadwave.so.1 libquadwave.so.1.0" ] ||
  fail "libquadwave1 holds $(contents libquadwave1)"
[ "$(contents libquadwave-dev)" = "libquadwave.a libquadwave.so quadwave.h quadwave.pc" ] ||
  fail "libquadwave-dev holds $(contents libquadwave-dev)"
[[ $(dpkg-deb -f $(deb libquadwave-dev) Depends) == *"libquadwave1 (= $version-"* ]] ||
  fail "libquadwave-dev depends on: $(dpkg-deb -f $(deb libquadwave-dev) Depends)"
for library in libc6 libstdc++6; do
  [[ $(dpkg-deb -f $(deb libquadwave1) Depends) == *"$library"* ]] || fail "libquadwave1's Depends lacks $library"
done
echo "ok: libquadwave1 holds the shared library, libquadwave-dev the rest and needs it"

"$cmake" --install "$build" --prefix "$work/installed/usr" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$work/install.log")"
unpacked=$work/unpacked
for deb in "${packages[@]}"; do dpkg-deb -x "$deb" "$unpacked"; done
(cd "$work/installed" && find . | sort) >"$work/installed.list"
(cd "$unpacked" && find . | sort) >"$work/unpacked.list"
diff "$work/installed.list" "$work/unpacked.list" >"$work/diff" ||
  fail "the packages do not hold what cmake --install installs: $(head -5 "$work/diff" | xargs)"
echo "ok: the packages hold the $(wc -l <"$work/unpacked.list") files and folders cmake --install makes"
# Side by side: no file is in two packages, so that dpkg installs them all together
# (the plugins' packages beside the player's and the library's).
shared=$(for deb in "${packages[@]}"; do dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }'; done | sort | uniq -d | xargs)
[ -z "$shared" ] || fail "files in more than one package: $shared"
echo "ok: no file is in two packages: they install side by side"

# The file type: xdg-mime asks shared-mime-info through the `mimetype` tool, or
# through GIO as GNOME does; both must name a tune of each layout, made by the
# packaged quadwave-tune, by the tag, whatever the file is called. The database
# beside it is built from Debian's freedesktop.org.xml alone, so that nothing the
# machine has installed counts, and there a ProTracker module stays audio/x-mod.
base=$work/base/mime
mkdir -p "$base/packages" "$work/home" "$work/tunes"
cp /usr/share/mime/packages/freedesktop.org.xml "$base/packages/"
update-mime-database "$base" && update-mime-database "$unpacked/usr/share/mime" ||
  fail "update-mime-database failed"
for layout in kvxa v2 v3; do
  "$unpacked/usr/bin/quadwave-tune" build "$source/tests/tools/tunes/$layout.tune" -o "$work/tunes/$layout.mod" \
    2>/dev/null || fail "the packaged quadwave-tune cannot build $layout.tune"
done
cp "$work/tunes/v2.mod" "$work/tunes/v2-without-extension"
python3 -c 'import sys; d = bytearray(2048); d[1080:1084] = b"M.K."; open(sys.argv[1], "wb").write(d)' \
  "$work/tunes/protracker.mod"
filetype() { # data folders, desktop, file
  XDG_DATA_DIRS=$1 XDG_CURRENT_DESKTOP=$2 XDG_DATA_HOME=$work/home xdg-mime query filetype "$3" 2>&1
}
while read -r tune without with; do
  for desktop in "" GNOME; do
    [ "$(filetype "$work/base" "$desktop" "$work/tunes/$tune")" = "$without" ] ||
      fail "${desktop:-generic}: $tune is $(filetype "$work/base" "$desktop" "$work/tunes/$tune") without the package, not $without"
    type=$(filetype "$unpacked/usr/share:$work/base" "$desktop" "$work/tunes/$tune")
    [ "$type" = "$with" ] || fail "${desktop:-generic}: $tune is $type with the package, not $with"
  done
  echo "ok: xdg-mime query filetype $tune: $with"
done <<'EOF'
kvxa.mod              audio/x-mod                audio/x-quadwave-module
v2.mod                audio/x-mod                audio/x-quadwave-module
v3.mod                audio/x-mod                audio/x-quadwave-module
v2-without-extension  application/octet-stream   audio/x-quadwave-module
protracker.mod        audio/x-mod                audio/x-mod
EOF
grep -qx "MimeType=audio/x-quadwave-module;" "$unpacked/usr/share/applications/quadwave.desktop" ||
  fail "the desktop entry does not open audio/x-quadwave-module"

# The unpacked quadwave-shot in an empty folder must draw the menu it draws with
# the bundled tunes as ./modules (a link to the very same files), and not the
# empty menu it draws once they are gone. It plays the first tune one block per
# frame, without a sound device, so its frame is the same every time.
shot() { # folder, picture
  (cd "$1" && "$unpacked/usr/bin/quadwave-shot" -o "$2") \
    >"$work/shot.log" 2>&1 || fail "quadwave-shot in $1: $(cat "$work/shot.log")"
}
mkdir "$work/empty" "$work/reference"
ln -s "$unpacked/usr/share/quadwave/modules" "$work/reference/modules"
shot "$work/empty" "$work/bundled.rgb565"
shot "$work/reference" "$work/reference.rgb565"
rm -rf "$unpacked/usr/share/quadwave"
shot "$work/empty" "$work/no-tunes.rgb565"
cmp -s "$work/bundled.rgb565" "$work/reference.rgb565" || fail "the unpacked quadwave-shot does not list the bundled tunes"
cmp -s "$work/bundled.rgb565" "$work/no-tunes.rgb565" && fail "the unpacked quadwave-shot lists the same without tunes"
echo "ok: the unpacked quadwave-shot, in an empty folder, lists the bundled tunes"

# The second build, in a folder of another name beside the build folder (as
# scripts/test keeps build-asan beside build), kept between runs so that the next
# run only builds what changed. Beside, not inside: ccache (with base_dir) hands the
# compiler source paths relative to the build folder, so only a folder as deep as
# the first one sees the same paths, as a build without ccache always does. ccache
# compiles anew all the same (CCACHE_RECACHE), so that the objects are made twice.
again=${build%/}-package
"$cmake" -S "$source" -B "$again" "${configure[@]}" -DQW_TESTS=OFF -DQW_BENCH=OFF >"$work/again.log" 2>&1 &&
  CCACHE_RECACHE=1 "$cmake" --build "$again" -j2 >>"$work/again.log" 2>&1 ||
  fail "the packagers' build failed: $(tail -5 "$work/again.log")"
pack "$again" "$work/second"
for deb in "${packages[@]}"; do
  second=$work/second/$(basename "$deb")
  [ -f "$second" ] || fail "the second build made no $(basename "$deb")"
  first_sum=$(sha256sum <"$deb" | cut -d' ' -f1) second_sum=$(sha256sum <"$second" | cut -d' ' -f1)
  if [ "$first_sum" != "$second_sum" ]; then
    # The listing shows time stamps, owners and order; md5sums, which files differ.
    contents() { dpkg-deb -c "$1"; dpkg-deb -I "$1" md5sums; }
    fail "$(basename "$deb") differs between the builds: $(diff <(contents "$deb") <(contents "$second") | head -6 | xargs)"
  fi
  echo "ok: $(basename "$deb") is the same from both builds: SHA-256 $first_sum"
done
[ "$(ls "$work/second")" = "$(ls "$work/first")" ] || fail "the two builds made different packages"
