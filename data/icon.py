#!/usr/bin/env python3
"""Makes the desktop icon from the logo's pixel-art sheet: the logo's first letter,
the chrome "Q", on a black tile with rounded corners, as square PNG files.

The letter keeps its pixels: the tile is drawn at one size and enlarged by whole
numbers only, so every logo pixel stays a sharp square, as on the console's screen.
The sizes below the tile's (16, 32 and 48, which menus and panels ask for) cannot
keep every pixel, so they are the tile reduced by area: each icon pixel is the
average of the tile pixels it covers, weighted by how much of each it covers, so
that the one-pixel outline and the colour bands fade in proportion rather than
vanishing or doubling as they would with every other pixel picked.

    icon.py SHEET OUTDIR          writes OUTDIR/quadwave-SIZE.png for every size
    icon.py --check SHEET OUTDIR  fails if one of them does not hold those pixels

It exits 0 on success, 1 with a one-line message on a bad sheet or a stale icon, and
2 on a bad command line.
"""
import os
import struct
import sys
import zlib

from generated_source import SourceError
from pixelart import parse

TILE = 64             # side of the tile in sheet pixels
CORNER = 10           # radius of the tile's rounded corners, in sheet pixels
SCALES = (1, 2, 4)    # the enlarged icon sizes, as multiples of TILE: 64, 128, 256
REDUCED_SIZES = (16, 32, 48)     # the reduced icon sizes, in pixels, below TILE
TILE_RGBA = (0, 0, 0, 255)       # the screen's black, behind the logo
OUTSIDE_RGBA = (0, 0, 0, 0)      # beyond the rounded corners: transparent
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def rgba(value):
    """An RGB565 pixel as 8-bit RGBA, the low bits repeating the high ones so that
    full intensity stays 255."""
    red, green, blue = value >> 11, (value >> 5) & 0x3F, value & 0x1F
    return ((red << 3) | (red >> 2), (green << 2) | (green >> 4), (blue << 3) | (blue >> 2), 255)


def first_letter(width, height, pixels):
    """Left, top, right and bottom (inclusive) of the logo's first letter: the first
    run of columns that hold a pixel, cut to the rows that hold one."""
    def lit_column(x):
        return any(pixels[y * width + x] for y in range(height))
    columns = [x for x in range(width) if lit_column(x)]
    if not columns:
        raise SourceError("the logo has no pixels")
    left = right = columns[0]
    while right + 1 < width and lit_column(right + 1):
        right += 1
    rows = [y for y in range(height) if any(pixels[y * width + x] for x in range(left, right + 1))]
    if right - left + 1 > TILE or rows[-1] - rows[0] + 1 > TILE:
        raise SourceError("the logo's first letter is larger than the %d-pixel tile" % TILE)
    return left, rows[0], right, rows[-1]


def inside_tile(x, y):
    """Whether the pixel centre (x, y) of the tile lies within its rounded square."""
    nearest_x = min(max(x + 0.5, CORNER), TILE - CORNER)
    nearest_y = min(max(y + 0.5, CORNER), TILE - CORNER)
    return (x + 0.5 - nearest_x) ** 2 + (y + 0.5 - nearest_y) ** 2 <= CORNER ** 2


def tile(sheet_path):
    """The icon at TILE × TILE pixels, as rows of RGBA tuples."""
    _, _, width, height, pixels = parse(sheet_path)
    left, top, right, bottom = first_letter(width, height, pixels)
    offset_x = (TILE - (right - left + 1)) // 2 - left
    offset_y = (TILE - (bottom - top + 1)) // 2 - top
    rows = []
    for y in range(TILE):
        row = []
        for x in range(TILE):
            sheet_x, sheet_y = x - offset_x, y - offset_y
            value = 0
            if left <= sheet_x <= right and top <= sheet_y <= bottom:
                value = pixels[sheet_y * width + sheet_x]
            if not inside_tile(x, y):
                row.append(OUTSIDE_RGBA)
            else:
                row.append(rgba(value) if value else TILE_RGBA)
        rows.append(row)
    return rows


def scanlines(rows, scale):
    """The image enlarged `scale` times, as PNG scanlines: filter byte 0, then RGBA."""
    data = bytearray()
    for row in rows:
        line = b"\x00" + b"".join(bytes(pixel) * scale for pixel in row)
        data += line * scale
    return bytes(data)


def reduced_scanlines(rows, size):
    """The image reduced to size × size by area, as PNG scanlines. Tile pixel i covers
    [i × size, (i + 1) × size) and icon pixel x covers [x × TILE, (x + 1) × TILE) on a
    common grid, so the weights are whole numbers and the result exact. Colours are
    averaged with their alpha as weight, so that the transparent corners do not darken
    the tile's edge."""
    def spans(x):
        """(tile pixel, overlap) pairs that icon pixel x covers, along one axis."""
        start, end = x * TILE, (x + 1) * TILE
        return [(i, min(end, (i + 1) * size) - max(start, i * size))
                for i in range(start // size, (end - 1) // size + 1)]
    area = TILE * TILE
    data = bytearray()
    for y in range(size):
        data.append(0)
        for x in range(size):
            alpha_sum, colour_sums = 0, [0, 0, 0]
            for sy, wy in spans(y):
                for sx, wx in spans(x):
                    red, green, blue, alpha = rows[sy][sx]
                    weight = wx * wy * alpha
                    alpha_sum += weight
                    colour_sums[0] += weight * red
                    colour_sums[1] += weight * green
                    colour_sums[2] += weight * blue
            colour = [(c + alpha_sum // 2) // alpha_sum if alpha_sum else 0 for c in colour_sums]
            data += bytes(colour + [(alpha_sum + area // 2) // area])
    return bytes(data)


def icons(rows):
    """Every icon as (size, scanlines), smallest first."""
    return [(size, reduced_scanlines(rows, size)) for size in REDUCED_SIZES] + \
        [(TILE * scale, scanlines(rows, scale)) for scale in SCALES]


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def header(size):
    return struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA, no interlace


def png(size, data):
    return PNG_SIGNATURE + chunk(b"IHDR", header(size)) + chunk(b"IDAT", zlib.compress(data, 9)) + \
        chunk(b"IEND", b"")


def read_png(path):
    """The header and the uncompressed scanlines of a PNG file this script wrote."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(PNG_SIGNATURE):
        raise SourceError("%s: not a PNG file" % path)
    position, ihdr, idat = len(PNG_SIGNATURE), None, b""
    while position + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            ihdr = body
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    try:
        return ihdr, zlib.decompress(idat)
    except zlib.error:
        raise SourceError("%s: the pixel data is damaged" % path)


def icon_path(out_dir, size):
    return os.path.join(out_dir, "quadwave-%d.png" % size)


def main(args):
    check = args[:1] == ["--check"]
    if check:
        args = args[1:]
    if len(args) != 2:
        print("usage: icon.py [--check] SHEET OUTDIR", file=sys.stderr)
        return 2
    sheet_path, out_dir = args
    try:
        for size, data in icons(tile(sheet_path)):
            path = icon_path(out_dir, size)
            if check:
                if read_png(path) != (header(size), data):
                    print("icon.py: %s is not what %s gives" % (path, sheet_path), file=sys.stderr)
                    return 1
            else:
                with open(path, "wb") as f:
                    f.write(png(size, data))
    except (OSError, ValueError, SourceError) as error:
        print("icon.py: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
