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

# The small icons are the tile reduced by area, colours weighted by alpha: on a tile
# white up to column 30 and transparent from 31, the 48-pixel icon's column 23
# (tile columns 30⅔ to 32, of which 30⅔ to 31 white) is a quarter opaque but still
# white, and the 16-pixel icon's column 7 (tile columns 28 to 32) three quarters.
if ! "$python" - "$data" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
import icon
rows = [[(255, 255, 255, 255)] * 31 + [(0, 0, 0, 0)] * 33 for _ in range(icon.TILE)]
def pixels(size, columns):
    line = icon.reduced_scanlines(rows, size)[1:1 + 4 * size]
    return [tuple(line[4 * x:4 * x + 4]) for x in columns]
got = pixels(48, (22, 23, 24)) + pixels(16, (7, 8))
want = [(255, 255, 255, 255), (255, 255, 255, 64), (0, 0, 0, 0), (255, 255, 255, 191), (0, 0, 0, 0)]
sys.exit(0 if got == want else "reduced icon pixels %s, not %s" % (got, want))
EOF
then
  echo "FAIL: icon.py reduces the tile wrongly" >&2
  status=1
fi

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
