#!/usr/bin/env python3
"""Checks of quadwave-render --hifi against the exact renders.

usage: hifi_test.py tones|loudness|timing --render PATH [--tune-tool PATH]
                    [--modules DIR] [--emulator CMD]

tones     a table of held tones (note x waveform length x synth waveform, looped
          sample or long unlooped sample): at each hi-fi rate, the render's energy
          away from the harmonics is at most that rate's limit relative to the
          fundamental (tone_purity.py); the exact render's figure is printed beside
loudness  every module in DIR, for each pair of renders in LOUDNESS: RMS within the
          pair's limit (hi-fi against exact, 44.1 kHz against 48 kHz), and the
          loudness per 20 ms block correlated by at least 0.98
timing    a note that starts on a row sounds in the same block in every mode

The tunes are written as text here and built with quadwave-tune. Exit 0 when all
pass, 1 otherwise, with one line per failure.
"""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tone_purity  # noqa: E402

EXACT_RATE = 22050
BLOCK_FRAMES = {EXACT_RATE: 441, 48000: 960, 44100: 882}  # frames of 20 ms at each rate
HIFI_CLEAN_DB = {48000: -70.0, 44100: -80.0}  # most energy away from the harmonics
LOUDNESS = (  # rate, compared with, largest RMS difference in dB
    (48000, EXACT_RATE, 0.5),
    (44100, EXACT_RATE, 0.5),
    (44100, 48000, 0.2),
)
LOUDNESS_CORRELATION = 0.98
TONE_BLOCKS = 200                      # 4 s: the attack, 2 s, and the 1 s analysed
NOTES = {"A-3": 508, "E-4": 340, "C-5": 214}  # note: period
WAVE_LENGTHS = (16, 32, 64)
LONG_SAMPLE = 60000                    # bytes: over 3.6 s even at C-5
AUDIBLE = 64                           # a sample above this sounds (-54 dBFS)


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise RuntimeError(" ".join(command) + ": " + result.stderr.decode(errors="replace").strip())
    return result.stdout


class Tools:
    def __init__(self, args, folder):
        self.render = shlex.split(args.emulator or "") + [args.render]
        self.tune = shlex.split(args.emulator or "") + [args.tune_tool] if args.tune_tool else None
        self.folder = folder

    def build(self, name, text):
        source = os.path.join(self.folder, name + ".tune")
        module = os.path.join(self.folder, name + ".mod")
        with open(source, "w") as f:
            f.write(text)
        run(self.tune + ["build", source, "-o", module])
        return module

    def raw(self, module, rate, blocks=None):
        """Both channels of a --raw render at `rate` as an (n, 2) array of floats."""
        out = os.path.join(self.folder, "render.raw")
        command = self.render + ["--raw", "-o", out, module]
        if rate != EXACT_RATE:
            command[-1:-1] = ["--rate", str(rate)]
        if blocks is not None:
            command[-1:-1] = ["--blocks", str(blocks)]
        run(command)
        return tone_purity.load_frames(out)


def tone_tune(note, length, kind):
    """One voice holding `note` on a sine of `length` bytes for 4 positions."""
    if kind == "synth":
        instrument = (f"table wave\n  shape sine cycle {length}\n"
                      f"synth 1 tone\n  wave wave {length}\n  volume 64\n")
    else:
        size = length if kind == "looped" else LONG_SAMPLE
        loop = "loop all" if kind == "looped" else "loop off"
        instrument = f"sample 1 tone\n  shape sine cycle {length} length {size}\n  {loop}\n  volume 64\n"
    return (f'title "tone"\nlayout v3\n{instrument}'
            "position melody | rest | rest | rest\n" + "position rest | rest | rest | rest\n" * 3 +
            f"track 1 melody\n  {note} tone\ntrack 2 rest\n  ---\n")


def tones(tools):
    failures = 0
    rates = list(HIFI_CLEAN_DB) + [EXACT_RATE]
    print(f"{'note':5} {'bytes':>5} {'kind':7} " + " ".join(f"{rate:>8}" for rate in rates))
    for note, period in NOTES.items():
        for length in WAVE_LENGTHS:
            for kind in ("synth", "looped", "long"):
                module = tools.build(f"tone-{note}-{length}-{kind}", tone_tune(note, length, kind))
                f0 = tone_purity.voice_rate(period) / length
                figures = {}
                for rate in rates:
                    mono = tools.raw(module, rate, TONE_BLOCKS).sum(axis=1)
                    figures[rate] = tone_purity.off_harmonic_db(mono, rate, f0)
                print(f"{note:5} {length:5} {kind:7} " + " ".join(f"{figures[r]:6.1f}dB" for r in rates))
                for rate, limit in HIFI_CLEAN_DB.items():
                    if figures[rate] > limit:
                        print(f"FAIL {note} {length} {kind}: hi-fi at {rate} Hz {figures[rate]:.1f} dB above {limit} dB")
                        failures += 1
    return failures


def block_rms(frames, block_frames):
    count = len(frames) // block_frames
    blocks = frames[:count * block_frames].reshape(count, block_frames * 2)
    return np.sqrt((blocks ** 2).mean(axis=1))


def loudness(tools, modules_dir):
    failures = 0
    modules = sorted(os.path.join(root, name) for root, _, names in os.walk(modules_dir)
                     for name in names)
    if not modules:
        print(f"FAIL no modules in {modules_dir}")
        return 1
    for module in modules:
        renders = {rate: tools.raw(module, rate) for rate in BLOCK_FRAMES}
        name = os.path.relpath(module, modules_dir)
        for rate, against, limit in LOUDNESS:
            render, other = renders[rate], renders[against]
            db = 20 * np.log10(np.sqrt((render ** 2).mean()) / np.sqrt((other ** 2).mean()))
            blocks = block_rms(render, BLOCK_FRAMES[rate])
            other_blocks = block_rms(other, BLOCK_FRAMES[against])
            correlation = np.corrcoef(blocks, other_blocks)[0, 1] if len(blocks) == len(other_blocks) else 0.0
            print(f"{name}, {rate} Hz against {against} Hz: {len(blocks)} blocks, RMS {db:+.3f} dB, "
                  f"block loudness correlation {correlation:.4f}")
            if len(blocks) != len(other_blocks) or abs(db) > limit or correlation < LOUDNESS_CORRELATION:
                print(f"FAIL {name}, {rate} Hz against {against} Hz (RMS within {limit} dB)")
                failures += 1
    return failures


def timing_tune(row, speed):
    """Silence, then on row `row` a note on voice 0, at `speed` ticks per row."""
    rows = "\n".join(["  --- . speed %02x" % speed] + ["  ---"] * (row - 1) + ["  C-3 tone"]) if row else \
        "  C-3 tone speed %02x" % speed
    return ('title "timing"\nlayout v3\n'
            "sample 1 tone\n  shape square hz 440 length 4096\n  loop all\n  volume 64\n"
            "position melody | rest | rest | rest\n"
            f"track 1 melody\n{rows}\ntrack 2 rest\n  ---\n")


def first_sounding_block(frames, block_frames):
    loud = np.nonzero(np.abs(frames).max(axis=1) > AUDIBLE)[0]
    return int(loud[0]) // block_frames if len(loud) else None


def timing(tools):
    failures = 0
    for row, speed in ((0, 6), (1, 6), (3, 6), (5, 1), (2, 3), (15, 2)):
        module = tools.build(f"timing-{row}-{speed}", timing_tune(row, speed))
        first = {rate: first_sounding_block(tools.raw(module, rate, 150), frames)
                 for rate, frames in BLOCK_FRAMES.items()}
        print(f"row {row:2}, speed {speed}: first sounding block " +
              ", ".join(f"{rate} Hz {block}" for rate, block in first.items()))
        if first[EXACT_RATE] is None or len(set(first.values())) != 1:
            print(f"FAIL row {row} speed {speed}")
            failures += 1
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("check", choices=("tones", "loudness", "timing"))
    parser.add_argument("--render", required=True)
    parser.add_argument("--tune-tool")
    parser.add_argument("--modules")
    parser.add_argument("--emulator")
    args = parser.parse_args()
    if args.check != "loudness" and not args.tune_tool:
        parser.error("--tune-tool is needed to build the test tunes")
    if args.check == "loudness" and not args.modules:
        parser.error("--modules is needed")
    with tempfile.TemporaryDirectory() as folder:
        tools = Tools(args, folder)
        checks = {"tones": lambda: tones(tools), "loudness": lambda: loudness(tools, args.modules),
                  "timing": lambda: timing(tools)}
        failures = checks[args.check]()
    print(f"{args.check}: {'all passed' if failures == 0 else f'{failures} failed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
