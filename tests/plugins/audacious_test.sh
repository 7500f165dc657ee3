#!/usr/bin/env bash
# The Audacious input plugin in Debian's Audacious, started headless as a user
# starts it and driven with audtool over its D-Bus session. The plugin and
# libquadwave are installed into a temporary prefix; Audacious, copied into that
# prefix's bin/, finds its plugins beside it (it looks for them relative to its
# own program) and there gets ours, the file writer as its output and the CUE
# sheet reader, and no other input plugin. Its settings live in a temporary
# XDG_CONFIG_HOME. Then
#   - a bundled tune plays to a WAV equal to the library's hi-fi render at 48000
#     Hz by default, 44100 Hz when set (where the library takes that rate), and
#     the exact 22050 Hz render with hi-fi off;
#   - the playlist shows the library's length, to the millisecond, and the title;
#   - a CUE sheet's track that starts 10 s in (Audacious seeks the plugin there)
#     plays the library's frames from 10 s on;
#   - the plugin knows a tune by its tag, whatever its name, and takes no text
#     file named .mod with a layout tag at byte 26.
#
# Usage: audacious_test.sh CMAKE BUILD_DIR SOURCE_DIR QUADWAVE_RENDER
set -uo pipefail
cmake=$1 build=$2 source=$3 render=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in audacious audtool dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps --test)"; exit 77; }
done

prefix=$work/prefix
for component in libquadwave1 audacious-plugin-quadwave; do
  "$cmake" --install "$build" --prefix "$prefix" >>"$work/install.log" --component "$component" 2>&1 ||
    fail "cmake --install --component $component failed: $(tail -5 "$work/install.log")"
done
plugin=$(find "$prefix" -name quadwave.so -path "*/audacious/Input/*")
[ -n "$plugin" ] || fail "no audacious/Input/quadwave.so installed"
system=$(pkg-config --variable=plugin_dir audacious 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/audacious)
plugins=$(dirname "$(dirname "$plugin")")
mkdir -p "$prefix/bin" "$plugins/Output" "$plugins/Container" "$prefix/share"
cp "$(command -v audacious)" "$prefix/bin/audacious"
ln -s /usr/share/audacious "$prefix/share/audacious"
# The SDL output (without a sound device) only lets the first start finish and
# write Audacious's plugin registry; the file writer is then chosen in it.
for file in Output/filewriter.so Output/sdlout.so Container/cue.so; do
  ln -s "$system/$file" "$plugins/$file" || fail "Audacious has no $file"
done
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache HOME=$work
export LD_LIBRARY_PATH=$(dirname "$(find "$prefix" -name libquadwave.so.1)") SDL_AUDIODRIVER=dummy
settings=$XDG_CONFIG_HOME/audacious

# session COMMANDS: starts Audacious headless in a D-Bus session of its own, runs
# the shell COMMANDS (audtool's) once it answers, and shuts it down.
session() {
  timeout 120 dbus-run-session -- bash -c "
    '$prefix/bin/audacious' --headless >>'$work/audacious.log' 2>&1 &
    for _ in \$(seq 100); do audtool version >/dev/null 2>&1 && break; sleep 0.1; done
    $1
    audtool shutdown; wait" 2>>"$work/dbus.log"
}
session ":" || fail "Audacious does not start headless: $(tail -3 "$work/audacious.log")"
registry=$settings/plugin-registry
[ -f "$registry" ] || fail "Audacious wrote no plugin registry"
grep -qx "input $plugin" "$registry" || fail "Audacious did not register $plugin"
awk '/^[a-z]+ \// { kind = $1; file = $2 }
     /^enabled / && kind == "output" { $2 = (file ~ /\/filewriter\.so$/) ? 1 : 0 } { print }' \
  "$registry" >"$registry.new" && mv "$registry.new" "$registry"
echo "ok: Audacious registers ${plugin#"$prefix"/}; the file writer is its output"

# configure HIFI RATE: the plugin's settings, and WAV files of 16-bit frames
# written to $work/out under the played file's name, which play empties first.
configure() {
  printf '[audacious]\noutput_bit_depth=16\n\n[filewriter]\nfile_path=file://%s\nfileext=0\nfilenamefromtags=FALSE\nsave_original=FALSE\nuse_suffix=FALSE\nprependnumber=FALSE\n\n[quadwave]\nhifi=%s\nrate=%s\n' \
    "$work/out" "$1" "$2" >"$settings/config"
}
# play FILE: plays FILE from an emptied playlist to its end, then writes what the
# playlist shows of it (title, then length in milliseconds) to $work/playlist.
play() {
  rm -rf "$work/out" && mkdir "$work/out"
  session "audtool playlist-clear
    audtool playlist-addurl 'file://$1'
    for _ in \$(seq 100); do [ \"\$(audtool playlist-length)\" = 1 ] && break; sleep 0.1; done
    audtool playback-play
    for _ in \$(seq 600); do [ \"\$(audtool playback-status)\" = playing ] || break; sleep 0.1; done
    { audtool playlist-song 1; audtool playlist-song-length-frames 1; } >'$work/playlist'" ||
    fail "Audacious did not play $(basename "$1"): $(tail -3 "$work/audacious.log")"
}
same_as() { # WAV, the raw frames it must hold
  [ -f "$1" ] || fail "Audacious wrote no WAV file: $(ls "$work/out" | xargs) $(tail -3 "$work/audacious.log")"
  tail -c +45 "$1" | cmp -s - "$2"
}

tune=$work/tidal-engine.mod
cp "$source/modules/tidal-engine.mod" "$tune"
"$render" --hifi --raw -o "$work/hifi.raw" "$tune" 2>"$work/render.log" || fail "quadwave-render --hifi failed"
blocks=$(sed -n 's/.*(\([0-9]*\) blocks).*/\1/p' "$work/render.log")
configure TRUE 48000
play "$tune"
same_as "$work/out/tidal-engine.wav" "$work/hifi.raw" || fail "the WAV is not the library's 48 kHz hi-fi render"
[ "$(sed -n 1p "$work/playlist")" = "Tidal Engine" ] || fail "the playlist's title is '$(sed -n 1p "$work/playlist")'"
[ "$(sed -n 2p "$work/playlist")" = $((blocks * 20)) ] ||
  fail "the playlist's length is $(sed -n 2p "$work/playlist") ms, not the library's $((blocks * 20))"
echo "ok: tidal-engine.mod plays as the library's 48 kHz hi-fi render; the playlist shows 'Tidal Engine', $((blocks * 20)) ms"

if "$render" --rate 44100 --raw -o "$work/44100.raw" "$tune" 2>/dev/null; then
  configure TRUE 44100
  play "$tune"
  same_as "$work/out/tidal-engine.wav" "$work/44100.raw" || fail "rate 44100: the WAV is not the library's 44.1 kHz render"
  echo "ok: with the rate 44100 it plays the library's 44.1 kHz render"
else
  echo "ok: (the library does not take 44100 Hz yet: not tried)"
fi
"$render" --raw -o "$work/exact.raw" "$tune" 2>/dev/null || fail "quadwave-render failed"
configure FALSE 48000
play "$tune"
same_as "$work/out/tidal-engine.wav" "$work/exact.raw" || fail "hi-fi off: the WAV is not the library's exact render"
echo "ok: with hi-fi off it plays the library's exact 22050 Hz render"

configure TRUE 48000
printf 'FILE "tidal-engine.mod" WAVE\n  TRACK 01 AUDIO\n    TITLE "From ten seconds"\n    INDEX 01 00:10:00\n' \
  >"$work/from-ten.cue"
play "$work/from-ten.cue"
tail -c +$((10 * 48000 * 4 + 1)) "$work/hifi.raw" >"$work/from-ten.raw"
same_as "$work/out/tidal-engine.wav" "$work/from-ten.raw" || fail "a track from 10 s is not the library's frames from 10 s"
echo "ok: a CUE track from 10 s plays the library's frames from 10 s on"

cp "$tune" "$work/no-extension"
play "$work/no-extension"
same_as "$work/out/no-extension.wav" "$work/hifi.raw" || fail "a tune without an extension does not play"
python3 -c 'import sys; line = "Notes for the demo party: KVXA and more text follows on this line.\n"
assert line[26:30] == "KVXA"; open(sys.argv[1], "w").write(line * 20)' "$work/notes.mod"
play "$work/notes.mod"
[ -z "$(ls "$work/out")" ] || fail "a text file with a layout tag at byte 26 played: $(ls "$work/out" | xargs)"
echo "ok: a tune plays by its tag whatever its name; a text file named .mod with a tag at byte 26 does not"
