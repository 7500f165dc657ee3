#!/usr/bin/env python3
"""quadwave-shot writes one frame in its three formats, and they agree: the PNG
(read with zlib and unfiltered here, every chunk's CRC checked) holds the RGB565
pixels widened by repeating their top bits, and the BMP as SDL saves it holds them
to the precision of RGB565.

Usage: shot_formats_test.py QUADWAVE_SHOT"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

WIDTH, HEIGHT = 320, 240


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def rgb565(path):
    data = open(path, "rb").read()
    if len(data) != WIDTH * HEIGHT * 2:
        fail(f"the .rgb565 file has {len(data)} bytes")
    return list(struct.unpack(f"<{WIDTH * HEIGHT}H", data))


def png_pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("no PNG signature")
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            fail(f"the CRC of the {kind.decode()} chunk is wrong")
        chunks.setdefault(kind, b"")
        chunks[kind] += body
        pos += 12 + length
    # Ancillary chunks (a lower-case first letter, such as sRGB) may come and go.
    critical = [kind for kind in chunks if kind[:1].isupper()]
    if critical != [b"IHDR", b"IDAT", b"IEND"]:
        fail(f"chunks {list(chunks)}")
    if chunks[b"IHDR"] != struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0):
        fail("IHDR is not 320x240 8-bit RGB")
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = WIDTH * 3 + 1
    if len(raw) != stride * HEIGHT:
        fail("the image data is not 240 rows")
    rows = unfiltered(raw, WIDTH * 3, 3)
    return [tuple(rows[y][3 * x:3 * x + 3]) for y in range(HEIGHT) for x in range(WIDTH)]


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def unfiltered(raw, row_bytes, pixel_bytes):
    """The rows of the image data with PNG's five row filters undone."""
    rows, previous = [], bytearray(row_bytes)
    for start in range(0, len(raw), row_bytes + 1):
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + row_bytes])
        if kind > 4:
            fail(f"row filter {kind}")
        for i in range(row_bytes):
            a = row[i - pixel_bytes] if i >= pixel_bytes else 0
            b = previous[i]
            c = previous[i - pixel_bytes] if i >= pixel_bytes else 0
            row[i] = (row[i] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 0xFF
        rows.append(row)
        previous = row
    return rows


def bmp_pixels(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        fail("no BMP signature")
    offset, = struct.unpack("<I", data[10:14])
    width, height, _, bits, compression = struct.unpack("<iiHHI", data[18:34])
    if width != WIDTH or abs(height) != HEIGHT or bits not in (24, 32) or compression not in (0, 3):
        fail(f"an unexpected BMP: {width}x{height}, {bits} bits, compression {compression}")
    step = bits // 8
    stride = (WIDTH * step + 3) & ~3
    pixels = []
    for y in range(HEIGHT):
        row = offset + (HEIGHT - 1 - y if height > 0 else y) * stride
        for x in range(WIDTH):
            b, g, r = data[row + step * x:row + step * x + 3]
            pixels.append((r, g, b))
    return pixels


def widened(pixel):
    r, g, b = pixel >> 11, (pixel >> 5) & 63, pixel & 31
    return (r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2)


def narrowed(rgb):
    r, g, b = rgb
    return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3


def main():
    shot = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        for ext in ("rgb565", "png", "bmp"):
            result = subprocess.run([shot, "--seed", "3", "--frames", "40", "-o", f"frame.{ext}"], cwd=folder,
                                    capture_output=True, text=True)
            if result.returncode != 0:
                fail(f"quadwave-shot -o frame.{ext}: status {result.returncode}: {result.stderr.strip()}")
        screen = rgb565(os.path.join(folder, "frame.rgb565"))
        if len(set(screen)) < 10:
            fail("the frame has hardly any colours")
        if png_pixels(os.path.join(folder, "frame.png")) != [widened(p) for p in screen]:
            fail("the PNG differs from the RGB565 pixels")
        if [narrowed(p) for p in bmp_pixels(os.path.join(folder, "frame.bmp"))] != screen:
            fail("the BMP differs from the RGB565 pixels")
    print("ok: the BMP, PNG and RGB565 files show the same frame")


if __name__ == "__main__":
    main()
