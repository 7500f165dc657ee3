#!/usr/bin/env bash
# The GStreamer plugin in Debian's GStreamer: installed with libquadwave into a
# temporary prefix and found there through GST_PLUGIN_PATH (its own registry, so
# that nothing cached counts), it must
#   - render every bundled tune with hifi=false byte for byte as quadwave-render
#     renders it at 22050 Hz, and through decodebin, by default, as its 48 kHz
#     hi-fi render;
#   - give gst-discoverer-1.0 the library's duration, to the millisecond, and the
#     title, and name the layout in the codec;
#   - play, after a seek to 10 s, the library's frames from 10 s on;
#   - be named by gst-typefind-1.0 for a tune of each layout, and not for a text
#     file or a file with a layout tag that the loader refuses.
#
# Usage: gstreamer_test.sh CMAKE BUILD_DIR SOURCE_DIR QUADWAVE_RENDER QUADWAVE_TUNE GST_SEEK
set -uo pipefail
cmake=$1 build=$2 source=$3 render=$4 tune_tool=$5 gst_seek=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in gst-launch-1.0 gst-discoverer-1.0 gst-typefind-1.0 gst-inspect-1.0; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps --test)"; exit 77; }
done

prefix=$work/prefix
for component in libquadwave1 gstreamer1.0-quadwave; do
  "$cmake" --install "$build" --prefix "$prefix" --component "$component" >>"$work/install.log" 2>&1 ||
    fail "cmake --install --component $component failed: $(tail -5 "$work/install.log")"
done
plugin=$(find "$prefix" -name libgstquadwave.so)
[ -n "$plugin" ] || fail "no libgstquadwave.so installed"
[[ $plugin == */gstreamer-1.0/libgstquadwave.so ]] || fail "the plugin is not in a gstreamer-1.0 folder: $plugin"
export GST_PLUGIN_PATH=$(dirname "$plugin") GST_REGISTRY=$work/registry.bin
export LD_LIBRARY_PATH=$(dirname "$(find "$prefix" -name libquadwave.so.1)")
# gst-launch-1.0 sometimes waits on after a pipeline's error instead of ending (the
# decoder's base class posts more than one); a refused tune is done in seconds.
launch() { timeout 60 gst-launch-1.0 -q "$@" >"$work/launch.log" 2>&1; }
refused() { timeout 10 gst-launch-1.0 -q "$@" >"$work/launch.log" 2>&1; }
gst-inspect-1.0 quadwavedec >"$work/inspect.log" 2>&1 || fail "gst-inspect-1.0 finds no quadwavedec: $(head -3 "$work/inspect.log")"
grep -q "$plugin" "$work/inspect.log" || fail "quadwavedec is not the installed plugin's"
echo "ok: gst-inspect-1.0 finds quadwavedec in ${plugin#"$prefix"/}"

exact=audio/x-raw,format=S16LE,rate=22050,channels=2
hifi=audio/x-raw,format=S16LE,rate=48000,channels=2
for tune in "$source"/modules/*.mod; do
  name=$(basename "$tune")
  "$render" --raw -o "$work/exact.raw" "$tune" 2>"$work/render.log" || fail "quadwave-render $name failed"
  blocks=$(sed -n 's/.*(\([0-9]*\) blocks).*/\1/p' "$work/render.log")
  launch filesrc location="$tune" ! quadwavedec hifi=false ! audioconvert ! "$exact" ! filesink location="$work/out.raw" ||
    fail "$name, hifi=false: $(head -3 "$work/launch.log")"
  cmp -s "$work/out.raw" "$work/exact.raw" || fail "$name, hifi=false: not the library's 22050 Hz render"
  "$render" --hifi --raw -o "$work/hifi.raw" "$tune" 2>/dev/null || fail "quadwave-render --hifi $name failed"
  launch filesrc location="$tune" ! decodebin ! audioconvert ! "$hifi" ! filesink location="$work/out.raw" ||
    fail "$name through decodebin: $(head -3 "$work/launch.log")"
  cmp -s "$work/out.raw" "$work/hifi.raw" || fail "$name through decodebin: not the library's 48 kHz hi-fi render"

  timeout 60 gst-discoverer-1.0 -v "$tune" >"$work/discover.log" 2>&1 || fail "gst-discoverer-1.0 $name failed"
  duration=$(sed -n 's/^ *Duration: \([0-9]*\):\([0-9]*\):\([0-9]*\)\.\([0-9]\{3\}\).*/\1 \2 \3 \4/p' "$work/discover.log")
  read -r h m s ms <<<"$duration"
  [ -n "$ms" ] && [ $(((10#$h * 3600 + 10#$m * 60 + 10#$s) * 1000 + 10#$ms)) -eq $((blocks * 20)) ] ||
    fail "$name: gst-discoverer-1.0's duration '$duration' is not the library's $((blocks * 20)) ms"
  title=$(head -c 26 "$tune" | tr -d '\000' | sed 's/ *$//')
  grep -qx " *title: $title" "$work/discover.log" || fail "$name: gst-discoverer-1.0 shows no title '$title'"
  grep -Eq "audio codec: Quadwave module \((KVXA|V\.2|V\.3) layout\)" "$work/discover.log" || fail "$name: no codec naming its layout"
  echo "ok: $name: exact and hi-fi renders, duration $((blocks * 20)) ms and title '$title'"
done

# A seek to 10 s: the frames from 480000 on of the whole 48 kHz render.
tune=$source/modules/tidal-engine.mod
"$render" --hifi --raw -o "$work/hifi.raw" "$tune" 2>/dev/null || fail "quadwave-render --hifi failed"
timeout 60 "$gst_seek" 10 filesrc location="$tune" ! decodebin ! audioconvert ! "$hifi" ! \
  filesink location="$work/sought.raw" >"$work/seek.log" 2>&1 || fail "the seek to 10 s: $(head -3 "$work/seek.log")"
tail -c +$((10 * 48000 * 4 + 1)) "$work/hifi.raw" | cmp -s - "$work/sought.raw" ||
  fail "after a seek to 10 s the pipeline does not give the library's frames from 10 s"
echo "ok: a seek to 10 s gives the library's frames from 10 s on"

# The rates: 44100 where the library takes it, else the library's reason; any
# other rate refused with the library's reason; a separation and a volume given.
if "$render" --rate 44100 --raw -o "$work/44100.raw" "$tune" 2>/dev/null; then
  launch filesrc location="$tune" ! quadwavedec rate=44100 ! filesink location="$work/out.raw" ||
    fail "rate=44100: $(head -3 "$work/launch.log")"
  cmp -s "$work/out.raw" "$work/44100.raw" || fail "rate=44100 is not the library's 44.1 kHz render"
  echo "ok: rate=44100 gives the library's 44.1 kHz render"
else
  refused filesrc location="$tune" ! quadwavedec rate=44100 ! fakesink && fail "rate=44100 played where the library refuses it"
  grep -q "rate 44100 Hz not supported" "$work/launch.log" || fail "rate=44100: not the library's reason: $(head -2 "$work/launch.log")"
  echo "ok: rate=44100 is refused with the library's reason, as the library refuses it"
fi
refused filesrc location="$tune" ! quadwavedec rate=30000 ! fakesink && fail "rate=30000 played"
grep -q "rate 30000 Hz not supported" "$work/launch.log" || fail "rate=30000: not the library's reason"
"$render" --raw --separation 70 --volume 20 -o "$work/exact.raw" "$tune" 2>/dev/null || fail "quadwave-render failed"
launch filesrc location="$tune" ! quadwavedec hifi=false separation=70 volume=20 ! filesink location="$work/out.raw" ||
  fail "separation=70 volume=20: $(head -3 "$work/launch.log")"
cmp -s "$work/out.raw" "$work/exact.raw" || fail "separation=70 volume=20 is not the library's render with them"
"$render" --raw --repeats 1 -o "$work/exact.raw" "$tune" 2>/dev/null || fail "quadwave-render --repeats 1 failed"
launch filesrc location="$tune" ! quadwavedec hifi=false repeats=1 ! filesink location="$work/out.raw" ||
  fail "repeats=1: $(head -3 "$work/launch.log")"
cmp -s "$work/out.raw" "$work/exact.raw" || fail "repeats=1 is not the library's render played twice"
echo "ok: rate=30000 refused; separation, volume and repeats as the library renders them"

# Typefinding: a tune of each layout, by its tag whatever its name; no Quadwave
# type for a text file, even with a layout tag at byte 26, nor for a tune cut short.
for layout in kvxa:KVXA v2:V.2 v3:V.3; do
  "$tune_tool" build "$source/tests/tools/tunes/${layout%%:*}.tune" -o "$work/${layout%%:*}.tune-file" 2>/dev/null ||
    fail "quadwave-tune cannot build ${layout%%:*}.tune"
  [ "$(timeout 60 gst-typefind-1.0 "$work/${layout%%:*}.tune-file" 2>&1)" = \
    "$work/${layout%%:*}.tune-file - audio/x-quadwave-module" ] || fail "gst-typefind-1.0 does not name the ${layout#*:} tune"
  timeout 60 gst-discoverer-1.0 -v "$work/${layout%%:*}.tune-file" >"$work/discover.log" 2>&1
  grep -qF "audio codec: Quadwave module (${layout#*:} layout)" "$work/discover.log" || fail "the ${layout#*:} tune's codec does not name its layout"
done
echo "ok: gst-typefind-1.0 names a tune of each layout; the codec names the layout"
python3 -c 'import sys; line = "Notes for the demo party: KVXA and more text follows on this line.\n"
assert line[26:30] == "KVXA"; open(sys.argv[1], "w").write(line * 20)' "$work/tagged.txt"
head -c 300 "$work/v2.tune-file" >"$work/cut.mod"
for file in tagged.txt cut.mod; do
  timeout 60 gst-typefind-1.0 "$work/$file" >"$work/typefind.log" 2>&1
  grep -q quadwave "$work/typefind.log" && fail "gst-typefind-1.0 calls $file a Quadwave tune: $(cat "$work/typefind.log")"
done
echo "ok: gst-typefind-1.0 names no Quadwave type for a text file with a tag at byte 26 nor a tune cut short"
