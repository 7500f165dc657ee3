#!/usr/bin/env python3
"""Draws docs/hifi-tone.png: the frequency content of one held note in the exact mode
and in hi-fi, from renders of quadwave-render, as the hi-fi tests measure it.

usage: docs/hifi-tone.py [--bin DIR] [-o PNG]

DIR holds quadwave-tune and quadwave-render (build/bin by default). Needs
Debian's python3-numpy and python3-matplotlib.
"""

import argparse
import os
import subprocess
import sys
import tempfile

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "tools"))
import tone_purity  # noqa: E402

NOTE, PERIOD, WAVE_BYTES = "A-3", 508, 32
TUNE = f'''title "A-3 sine"
layout v3
table wave
  shape sine cycle {WAVE_BYTES}
synth 1 tone
  wave wave {WAVE_BYTES}
  volume 64
position melody | rest | rest | rest
position rest | rest | rest | rest
position rest | rest | rest | rest
position rest | rest | rest | rest
track 1 melody
  {NOTE} tone
track 2 rest
  ---
'''


def render(tools, module, hifi, out):
    command = [os.path.join(tools, "quadwave-render"), "--raw", "--blocks", "200", "-o", out, module]
    if hifi:
        command.insert(1, "--hifi")
    subprocess.run(command, check=True)
    return tone_purity.load_mono(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    parser.add_argument("-o", dest="out", default=os.path.join(ROOT, "docs", "hifi-tone.png"))
    args = parser.parse_args()
    f0 = tone_purity.voice_rate(PERIOD) / WAVE_BYTES
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "tone.tune")
        module = os.path.join(folder, "tone.mod")
        with open(source, "w") as f:
            f.write(TUNE)
        subprocess.run([os.path.join(args.bin, "quadwave-tune"), "build", source, "-o", module], check=True)
        modes = [("exact, 22050 Hz", render(args.bin, module, False, os.path.join(folder, "e.raw")), 22050),
                 ("hi-fi, 48000 Hz", render(args.bin, module, True, os.path.join(folder, "h.raw")), 48000)]

    figure, axes = plt.subplots(2, 1, figsize=(9, 6), sharex=True, sharey=True)
    for axis, (name, signal, rate) in zip(axes, modes):
        freqs, power = tone_purity.power_by_frequency(signal, rate)
        level = 10 * np.log10(np.maximum(power / power.max(), 1e-16))
        off = tone_purity.off_harmonic_db(signal, rate, f0)
        axis.plot(freqs / 1000, level, linewidth=0.6)
        for k in range(1, int(20000 / f0) + 1):
            axis.axvline(k * f0 / 1000, color="0.85", linewidth=0.4, zorder=0)
        axis.set_title(f"{name}: energy away from the harmonics {off:.1f} dB", fontsize=10)
        axis.set_ylabel("dB")
        axis.set_ylim(-140, 5)
        axis.grid(axis="y", linewidth=0.3)
    axes[1].set_xlabel("kHz (grey lines: harmonics of the note)")
    axes[1].set_xlim(0, 24)
    figure.suptitle(f"One voice holding {NOTE} on a {WAVE_BYTES}-byte sine "
                    f"({f0:.1f} Hz), 1 s from 2 s after the attack, Hann window", fontsize=11)
    figure.tight_layout()
    figure.savefig(args.out, dpi=80)
    return 0


if __name__ == "__main__":
    sys.exit(main())
