#!/usr/bin/env python3
"""Renders random tunes with quadwave-render and with the Python model and
compares sound and snapshots byte for byte.

usage: compare_render.py RENDER [--tunes N] [--blocks B] [--seed S] [--keep DIR]
                         [--max-failures F] [--tune FILE --volume V] [--emulator CMD]

Exit 0 when every tune agrees, 1 on the first difference(s), with the tune saved
in DIR and the model's state before the differing block printed.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_modules          # noqa: E402
import render_model         # noqa: E402
from qw_mixer import FRAMES  # noqa: E402

BLOCK_BYTES = 4 * FRAMES
SCOPE_BYTES = 4 * 32


def run_tool(render, path, mode, blocks, volume, out):
    result = subprocess.run(render + [mode, "--blocks", str(blocks), "--volume", str(volume),
                             "-o", out, path], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if result.returncode != 0:
        return None, result.stderr.decode(errors="replace").strip()
    with open(out, "rb") as f:
        return f.read(), None


def first_difference(a, b):
    for i in range(min(len(a), len(b))):
        if a[i] != b[i]:
            return i
    return None if len(a) == len(b) else min(len(a), len(b))


def state_before(data, volume, block):
    rendering = render_model.Rendering(data, volume)
    for _ in range(block):
        rendering.next_block()
    return rendering.describe()


def describe_sound(tool, model, at, data, volume):
    block, offset = divmod(at, BLOCK_BYTES)
    frame, byte = divmod(offset, 4)
    side = "left (voices 0, 3)" if byte < 2 else "right (voices 1, 2)"
    lines = ["sound differs at byte %d: block %d, frame %d, %s" % (at, block, frame, side)]
    base = block * BLOCK_BYTES + (byte // 2) * 2
    for f in range(max(0, frame - 3), min(FRAMES, frame + 4)):
        i = base + 4 * (f - frame)
        if i + 2 > len(tool) or i + 2 > len(model):
            break
        t = int.from_bytes(tool[i:i + 2], "little", signed=True)
        m = int.from_bytes(model[i:i + 2], "little", signed=True)
        lines.append("  frame %3d tool %6d (%4d) model %6d (%4d)%s" % (
            f, t, t // 128, m, m // 128, "  <--" if f == frame else ""))
    lines.append("model state before block %d:" % block)
    lines.append(state_before(data, volume, block))
    return "\n".join(lines)


def describe_scope(tool, model, at, data, volume):
    block, offset = divmod(at, SCOPE_BYTES)
    voice, k = divmod(offset, 32)
    row = block * SCOPE_BYTES + voice * 32
    lines = ["snapshot differs at byte %d: block %d, voice %d, byte %d" % (at, block, voice, k),
             "  tool  %s" % tool[row:row + 32].hex(), "  model %s" % model[row:row + 32].hex(),
             "model state before block %d:" % block, state_before(data, volume, block)]
    return "\n".join(lines)


def compare_tune(render, data, volume, blocks, workdir):
    """None when tool and model agree, else a report."""
    path = os.path.join(workdir, "tune.mod")
    with open(path, "wb") as f:
        f.write(data)
    raw, raw_error = run_tool(render, path, "--raw", blocks, volume, os.path.join(workdir, "out.raw"))
    scope, _ = run_tool(render, path, "--scope", blocks, volume, os.path.join(workdir, "out.scope"))
    expected = render_model.render(data, blocks, volume)
    if expected is None:
        if raw is None and scope is None:
            return None
        return "the model refuses the tune, quadwave-render plays it"
    if raw is None or scope is None:
        return "quadwave-render refuses a tune the model plays: %s" % raw_error
    at = first_difference(raw, expected[0])
    if at is not None:
        return describe_sound(raw, expected[0], at, data, volume)
    at = first_difference(scope, expected[1])
    if at is not None:
        return describe_scope(scope, expected[1], at, data, volume)
    return None


def cases(args):
    """(file bytes, volume, name) of each tune to compare."""
    if args.tune:
        with open(args.tune, "rb") as f:
            yield f.read(), args.volume, args.tune
        return
    for n in range(args.tunes):
        tune_seed = args.seed * 1000003 + n
        data, layout, fault = gen_modules.make_tune(tune_seed)
        volume = random.Random(tune_seed).randint(0, 64)
        yield data, volume, "tune seed %d (%s%s), volume %d" % (
            tune_seed, layout, ", " + fault if fault else "", volume)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("render")
    parser.add_argument("--tunes", type=int, default=40)
    parser.add_argument("--blocks", type=int, default=150)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", default=tempfile.gettempdir())
    parser.add_argument("--max-failures", type=int, default=1)
    parser.add_argument("--tune", help="compare this file instead of random tunes")
    parser.add_argument("--volume", type=int, default=50)
    parser.add_argument("--emulator", help="runs RENDER (e.g. qemu-arm for a cross build)")
    args = parser.parse_args()
    render = ([args.emulator] if args.emulator else []) + [args.render]

    compared = failures = refused = 0
    with tempfile.TemporaryDirectory() as workdir:
        for data, volume, name in cases(args):
            compared += 1
            refused += render_model.render(data, 0, volume) is None
            report = compare_tune(render, data, volume, args.blocks, workdir)
            if report is None:
                continue
            failures += 1
            kept = os.path.join(args.keep, "model-diff-%d-%d.mod" % (args.seed, compared - 1))
            with open(kept, "wb") as f:
                f.write(data)
            print("MISMATCH %s, kept as %s (--tune %s --volume %d)\n%s\n" % (
                name, kept, kept, volume, report))
            if failures >= args.max_failures:
                break
    print("%d tunes compared (%d refused), %d differ" % (compared, refused, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
