#!/usr/bin/env python3
"""Compares a recording of the player's sound with quadwave-render's blocks.
Prints one line on failure and exits 1.

  check_capture.py volumes CAPTURE [--first N | --last N] V:RENDER ... --expect V,V,...
      every block of the recording (or of its first or last N blocks) is the same
      block of one of the renders, made at the volumes V, and the volumes follow
      each other as the expectation says
  check_capture.py switch CAPTURE SECOND MIN_BLOCKS V:FIRST ... --expect V,V,...
      the recording is the start of the first tune, at the volumes the
      expectation gives in turn (renders FIRST at each V), then the start of the
      second tune as rendered in SECOND; the switch is where the second tune's
      first sounding blocks turn up; at least MIN_BLOCKS blocks of each
  check_capture.py seek CAPTURE FIRST SECOND JUMP MIN_BLOCKS
      the recording is the start of the render FIRST, then the start of the
      render SECOND, then SECOND again from JUMP blocks further on (a seek);
      at least MIN_BLOCKS blocks of each part
  check_capture.py jumps CAPTURE RENDER --expect J,J,...
      every block of the recording is a block of the render, the next block of
      it or one that far on or back: a seek's jump of J blocks, the jumps in turn
  check_capture.py sequence CAPTURE RENDER ...
      the recording is the renders one after the other, the last of them (at
      least one block of it) cut where the recording ends

Every tune plays at the set volume from its first block on.
"""
import sys

BLOCK = 1764


def blocks(data):
    return [data[i:i + BLOCK] for i in range(0, len(data) - len(data) % BLOCK, BLOCK)]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def first_difference(got, want):
    for k, (a, b) in enumerate(zip(got, want)):
        if a != b:
            return k
    return None



def volume_sequence(got, renders):
    """The volumes the blocks of `got` were played at, in turn; None when a block
    matches no render."""
    sequence = []
    for k, block in enumerate(got):
        matches = [v for v, r in renders.items() if r[k] == block]
        if not matches:
            return None, k
        if len(matches) == 1 and (not sequence or sequence[-1] != matches[0]):
            sequence.append(matches[0])
    return sequence, None


def volumes(capture, part, count, renders, expectation):
    got = blocks(read(capture))
    first = 0
    if part is not None:
        if len(got) < count:
            fail(f"only {len(got)} blocks were recorded, {count} expected")
        first = 0 if part == "--first" else len(got) - count
        got = got[first:first + count]
    rendered = {volume: blocks(read(path))[first:] for volume, path in renders}
    if any(len(r) < len(got) for r in rendered.values()):
        fail("a render is shorter than the recording")
    sequence, bad = volume_sequence(got, rendered)
    if sequence is None:
        fail(f"block {first + bad} matches none of the renders at {sorted(rendered)}")
    if sequence != expectation:
        fail(f"the volume went {sequence}, not {expectation}")
    print(f"ok: blocks {first} to {first + len(got) - 1} at the volumes {sequence}")


def switch(capture, second, least, first_renders, expectation):
    data, second_blocks = read(capture), blocks(read(second))
    first = {volume: blocks(read(path)) for volume, path in first_renders}
    silence = bytes(BLOCK)
    sounding = next((k for k, b in enumerate(second_blocks) if b != silence), None)
    if sounding is None or sounding + 4 > len(second_blocks):
        fail("the second render never sounds")
    # Four sounding blocks in a row are far too specific to turn up by chance.
    where = data.find(b"".join(second_blocks[sounding:sounding + 4]))
    if where < 0:
        fail("the second tune's sound is nowhere in the recording")
    if where % BLOCK != 0:
        fail(f"the second tune starts {where % BLOCK} bytes into a block")
    at = where // BLOCK - sounding
    before, after = blocks(data[:at * BLOCK]), blocks(data[at * BLOCK:])
    if len(before) < least or len(after) < least:
        fail(f"{len(before)} blocks before the switch and {len(after)} after, {least} each expected")
    if any(len(r) < len(before) for r in first.values()) or len(after) > len(second_blocks):
        fail("the renders are shorter than the recording")
    sequence, bad = volume_sequence(before, first)
    if sequence is None:
        fail(f"block {bad} before the switch is not the first tune's at {sorted(first)}")
    if sequence != expectation:
        fail(f"the first tune played at the volumes {sequence}, not {expectation}")
    k = first_difference(after, second_blocks)
    if k is not None:
        fail(f"block {k} after the switch differs from the second tune's render")
    print(f"ok: {len(before)} blocks of the first tune at {sequence}, then {len(after)} of the second")


def seek(capture, first_path, second_path, jump, least):
    got, first, second = blocks(read(capture)), blocks(read(first_path)), blocks(read(second_path))
    switch_at = first_difference(got, first)
    if switch_at is None:
        fail("the recording never leaves the first tune")
    after = got[switch_at:]
    seek_at = first_difference(after, second)
    if seek_at is None:
        fail("the second tune never jumps")
    sought = after[seek_at:]
    if seek_at + jump + len(sought) > len(second):
        fail("the second render is shorter than the recording")
    k = first_difference(sought, second[seek_at + jump:])
    if k is not None:
        fail(f"block {switch_at + seek_at + k}: not the second tune {jump} blocks on from where it jumped "
             f"(the first tune played {switch_at} blocks, the second {seek_at} before the jump)")
    parts = (switch_at, seek_at, len(sought))
    if min(parts) < least:
        fail(f"{parts[0]}, {parts[1]} and {parts[2]} blocks in the three parts, {least} each expected")
    print(f"ok: {parts[0]} blocks of the first tune, {parts[1]} of the second, then {parts[2]} from {jump} on")


def jumps(capture, render, expectation):
    got, want = blocks(read(capture)), blocks(read(render))
    at, seen = 0, []  # the render's block the recording is at; the jumps so far
    for k, block in enumerate(got):
        if at < len(want) and want[at] == block:
            at += 1
            continue
        jump = next((j for j in expectation if 0 <= at + j < len(want) and want[at + j] == block), None)
        if jump is None:
            fail(f"block {k} is neither block {at} of the render nor one a seek away from it")
        seen.append(jump)
        at += jump + 1
    if seen != expectation:
        fail(f"the seeks jumped {seen} blocks, not {expectation}")
    print(f"ok: {len(got)} blocks with the jumps {seen}")


def sequence(capture, renders):
    got = read(capture)
    parts = [read(path) for path in renders]
    whole = b"".join(parts[:-1])
    if len(got) <= len(whole):
        fail(f"{len(got) // BLOCK} blocks recorded, fewer than the {len(whole) // BLOCK} before the last tune")
    want = whole + parts[-1]
    k = first_difference(blocks(got), blocks(want))
    if k is not None:
        fail(f"block {k} differs from the renders one after the other")
    if len(got) > len(want):
        fail("the recording is longer than the renders")
    print(f"ok: {len(got) // BLOCK} blocks, the {len(renders)} renders in turn")


def main():
    args = sys.argv[1:]
    if len(args) == 5 and args[0] == "jumps" and args[3] == "--expect":
        jumps(args[1], args[2], [int(j) for j in args[4].split(",")])
    elif len(args) >= 3 and args[0] == "sequence":
        sequence(args[1], args[2:])
    elif len(args) >= 7 and args[0] == "switch" and args[-2] == "--expect":
        renders = [(int(v), path) for v, path in (a.split(":", 1) for a in args[4:-2])]
        switch(args[1], args[2], int(args[3]), renders, [int(v) for v in args[-1].split(",")])
    elif len(args) >= 5 and args[0] == "volumes" and args[-2] == "--expect":
        capture, rest = args[1], args[2:-2]
        part, count = None, None
        if rest[0] in ("--first", "--last"):
            part, count, rest = rest[0], int(rest[1]), rest[2:]
        renders = [(int(v), path) for v, path in (a.split(":", 1) for a in rest)]
        if not renders:
            sys.exit(__doc__)
        volumes(capture, part, count, renders, [int(v) for v in args[-1].split(",")])
    elif len(args) == 6 and args[0] == "seek":
        seek(args[1], args[2], args[3], int(args[4]), int(args[5]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
