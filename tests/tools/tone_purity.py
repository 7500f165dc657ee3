#!/usr/bin/env python3
"""How clean a held tone is: the energy of a render away from the harmonics of its
fundamental, relative to the fundamental, as the hi-fi tests and the docs figure
measure it.

usage: tone_purity.py RAW --rate R --f0 HZ   (prints the figure in dB)

RAW holds signed 16-bit little-endian stereo frames (quadwave-render --raw). The
analysis takes the sum of both channels over LENGTH seconds from START seconds
after the attack (the first sample above 1% of the peak), under a Hann window,
and adds up the power between 20 Hz and 20 kHz (or half the rate, if lower) that
lies farther than GUARD Hz from every harmonic k * f0. Hann leakage falls below
-90 dB within 25 bins, so a 25 Hz guard at 1 Hz bins keeps the tone's own energy
out of the sum.
"""

import argparse
import sys

import numpy as np

START_SECONDS = 2.0
LENGTH_SECONDS = 1.0
GUARD_HZ = 25.0
LOW_HZ = 20.0
HIGH_HZ = 20000.0
ATTACK_SHARE = 0.01


def load_frames(path):
    """The frames of a raw render as an (n, 2) array of floats, left and right."""
    return np.fromfile(path, dtype="<i2").astype(np.float64).reshape(-1, 2)


def load_mono(path):
    """The sum of both channels of a raw render, as floats."""
    frames = load_frames(path)
    return frames[:, 0] + frames[:, 1]


def attack(signal):
    """Index of the first sample above ATTACK_SHARE of the peak."""
    peak = np.abs(signal).max()
    if peak == 0:
        raise ValueError("the render is silent")
    return int(np.argmax(np.abs(signal) > ATTACK_SHARE * peak))


def power_by_frequency(signal, rate, start=START_SECONDS, length=LENGTH_SECONDS):
    """Frequencies and Hann-windowed power of LENGTH seconds from START after the attack."""
    first = attack(signal) + int(round(start * rate))
    count = int(round(length * rate))
    segment = signal[first:first + count]
    if len(segment) < count:
        raise ValueError("the render ends before the analysed stretch")
    power = np.abs(np.fft.rfft(segment * np.hanning(count))) ** 2
    return np.arange(len(power)) * rate / count, power


def off_harmonic_db(signal, rate, f0, start=START_SECONDS, length=LENGTH_SECONDS):
    """Energy between 20 Hz and 20 kHz away from the harmonics of f0, in dB
    relative to the energy at f0."""
    freqs, power = power_by_frequency(signal, rate, start, length)
    band = (freqs >= LOW_HZ) & (freqs <= min(HIGH_HZ, rate / 2))
    harmonic = np.round(freqs / f0)
    near = (harmonic >= 1) & (np.abs(freqs - harmonic * f0) <= GUARD_HZ)
    fundamental = power[np.abs(freqs - f0) <= GUARD_HZ].sum()
    return 10 * np.log10(power[band & ~near].sum() / fundamental)


def voice_rate(period):
    """Bytes per second of a voice at a note period, as the mixer steps it: the
    replay's 3506176 / period Hz, kept to a whole phase divisor."""
    hz = 3506176 // period
    return 180633600 / (180633600 // hz)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("raw")
    parser.add_argument("--rate", type=int, required=True)
    parser.add_argument("--f0", type=float, required=True)
    parser.add_argument("--start", type=float, default=START_SECONDS)
    parser.add_argument("--length", type=float, default=LENGTH_SECONDS)
    args = parser.parse_args()
    try:
        figure = off_harmonic_db(load_mono(args.raw), args.rate, args.f0, args.start, args.length)
    except (OSError, ValueError) as error:
        print(f"tone_purity.py: {args.raw}: {error}", file=sys.stderr)
        return 1
    print(f"{figure:.1f} dB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
