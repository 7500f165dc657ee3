#!/usr/bin/env python3
"""Checks that a window shows the 320x240 picture at a whole scale, centred, with
black borders: window_picture.py WINDOW_ID. It reads the window's pixels from the
X server through libX11 (no screenshot tool needed), and prints the scale it found
or one line saying what is wrong (status 1)."""

import ctypes
import ctypes.util
import sys

PICTURE_WIDTH, PICTURE_HEIGHT = 320, 240
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to the ones read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class WindowAttributes(ctypes.Structure):
    # Xlib's XWindowAttributes.
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class ErrorEvent(ctypes.Structure):
    # The leading fields of Xlib's XErrorEvent, up to the error code.
    _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p), ("resourceid", ctypes.c_ulong),
                ("serial", ctypes.c_ulong), ("error_code", ctypes.c_uint8)]


class Unreadable(Exception):
    """The server would not give the window's pixels; says why."""


MAP_STATES = {0: "unmapped", 1: "unviewable", 2: "viewable"}
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(ErrorEvent))


def grab(window_id):
    """The window's pixels as rows of 0xRRGGBB values."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
    x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
    x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]
    # An X error ends an Xlib program by default; here it becomes the line that
    # says what the window was like when the server refused to read it.
    errors = []

    def note_error(_display, event):
        errors.append(event.contents.error_code)
        return 0

    handler = ERROR_HANDLER(note_error)
    x11.XSetErrorHandler(handler)
    display = x11.XOpenDisplay(None)
    if not display:
        raise Unreadable("cannot open the display")
    attributes = WindowAttributes()
    if not x11.XGetWindowAttributes(display, window_id, ctypes.byref(attributes)):
        raise Unreadable(f"no such window (X error {errors})")
    image = x11.XGetImage(display, window_id, 0, 0, attributes.width, attributes.height, ALL_PLANES, Z_PIXMAP)
    if not image or image.contents.bits_per_pixel != 32:
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        x11.XTranslateCoordinates(display, window_id, attributes.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                  ctypes.byref(child))
        raise Unreadable(f"cannot read the window as 32-bit pixels (X error {errors}): it was "
                 f"{MAP_STATES.get(attributes.map_state, attributes.map_state)}, "
                 f"{attributes.width}x{attributes.height} at ({x.value},{y.value})")
    ximage = image.contents
    raw = ctypes.string_at(ximage.data, ximage.bytes_per_line * ximage.height)
    rows = []
    for y in range(ximage.height):
        line = raw[y * ximage.bytes_per_line:y * ximage.bytes_per_line + 4 * ximage.width]
        rows.append([int.from_bytes(line[4 * x:4 * x + 3], "little") for x in range(ximage.width)])
    return rows


def check(rows):
    height, width = len(rows), len(rows[0])
    scale = min(width // PICTURE_WIDTH, height // PICTURE_HEIGHT)
    if scale < 1:
        return None, f"a {width}x{height} window is smaller than the picture"
    left, top = (width - PICTURE_WIDTH * scale) // 2, (height - PICTURE_HEIGHT * scale) // 2
    right, bottom = left + PICTURE_WIDTH * scale, top + PICTURE_HEIGHT * scale
    for y, row in enumerate(rows):
        for x, pixel in enumerate(row):
            inside = left <= x < right and top <= y < bottom
            if not inside and pixel != 0:
                return scale, f"border pixel ({x},{y}) is {pixel:06x}, not black, at scale {scale}"
            if inside and pixel != rows[top + (y - top) // scale * scale][left + (x - left) // scale * scale]:
                return scale, f"pixel ({x},{y}) differs from its {scale}x{scale} block's first"
    picture = {pixel for row in rows[top:bottom] for pixel in row[left:right]}
    if len(picture) < 2:
        return scale, "the picture is one colour"
    return scale, ""


def main():
    try:
        rows = grab(int(sys.argv[1], 0))
    except Unreadable as why:
        print(why)
        return 1
    scale, problem = check(rows)
    if problem:
        print(problem)
        return 1
    print(scale)
    return 0


if __name__ == "__main__":
    sys.exit(main())
