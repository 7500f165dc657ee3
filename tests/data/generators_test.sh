#!/usr/bin/env bash
# The built-in data is compiled from committed C++ arrays that the scripts in data/
# generate from the editable sources beside them: each array must be exactly what
# its source gives, and a broken source must fail with a one-line message.
set -u
source_dir=$1
python=${2:-python3}
data=$source_dir/data
status=0

check() { # script, source, generated
  if ! "$python" "$data/$1" --check "$data/$2" "$data/$3"; then
    echo "FAIL: $3 is out of date with $2" >&2
    status=1
  fi
}
check pixelart.py Font8x8Image.txt Font8x8Image.cpp
check pixelart.py ScrollFontImage.txt ScrollFontImage.cpp
check pixelart.py LogoImage.txt LogoImage.cpp
check scrolltext.py ScrollText.txt ScrollText.cpp
check icon.py LogoImage.txt icons

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
refuse() { # what, script, source text
  printf '%s\n' "$3" >"$work/source"
  "$python" "$data/$2" "$work/source" "$work/out.cpp" 2>"$work/err"
  local code=$?
  if [ $code -eq 0 ] || [ "$(wc -l <"$work/err")" -ne 1 ]; then
    echo "FAIL: $1: status $code, message: $(cat "$work/err")" >&2
    status=1
  fi
}
refuse "colour not in the palette" pixelart.py $'image A 2 1\nheader a.h\ncellsize 2 1\ncolour . 0x0000\ncell\n.x'
refuse "cell line too short" pixelart.py $'image A 2 1\nheader a.h\ncellsize 2 1\ncolour . 0x0000\ncell\n.'
refuse "too many cells" pixelart.py $'image A 2 1\nheader a.h\ncellsize 2 1\ncolour . 0x0000\ncell\n..\ncell\n..'
refuse "no size" pixelart.py $'colour . 0x0000'
refuse "cells of no size" pixelart.py $'image A 2 1\nheader a.h\ncellsize 0 0'
refuse "bad colour value" pixelart.py $'image A 2 1\nheader a.h\ncellsize 2 1\ncolour . 0xZZ'
refuse "logo without pixels" icon.py $'image A 2 1\nheader a.h\ncellsize 2 1\ncolour . 0x0000\ncell\n..'
refuse "no leading space" scrolltext.py 'HELLO'
refuse "lower case" scrolltext.py ' hello'
refuse "character without glyph" scrolltext.py ' A/B'
refuse "empty text" scrolltext.py ''
rm -f "$work/source"
"$python" "$data/scrolltext.py" "$work/source" "$work/out.cpp" 2>/dev/null && { echo "FAIL: missing source accepted" >&2; status=1; }
exit $status
