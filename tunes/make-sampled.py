#!/usr/bin/env python3
"""Synthesises the sampled instruments (sampled-*.wav) of neon-drift, copper-skies and night-circuit.

Writes 8-bit mono WAV files beside this script. Everything is computed from sine
sums and a seeded noise generator, so running it again gives the same bytes.

Pitch rule of the player: note C-3 plays a sample at 4096 bytes a second, each
octave doubles it. The drums are made at 16384 bytes a second and are meant to be
played as C-5; the pitched samples are laid out so that C-4 sounds at 256 Hz like
a 32-byte synth waveform (the bass: C-4 = 64 Hz, a 128-byte cycle).
"""
import math
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DRUM_RATE = 16384  # bytes a second at C-5
C4_RATE = 8192     # bytes a second at C-4


def write_wav(name, values):
    """values: floats in -1..1, written as unsigned 8-bit PCM."""
    data = bytes(max(0, min(255, int(round(v * 127)) + 128)) for v in values)
    if len(data) % 2:
        data += b"\x80"
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, DRUM_RATE, DRUM_RATE, 1, 8)
    header += b"data" + struct.pack("<I", len(data))
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(header + data)


def normalise(values, peak=0.97):
    top = max(abs(v) for v in values) or 1.0
    return [v * peak / top for v in values]


def kick():
    # A sine whose pitch falls from 160 Hz to 48 Hz, with a click at the start.
    count = int(DRUM_RATE * 0.36)
    phase, out = 0.0, []
    for i in range(count):
        t = i / DRUM_RATE
        freq = 48 + 112 * math.exp(-t * 28)
        phase += 2 * math.pi * freq / DRUM_RATE
        body = math.sin(phase) * math.exp(-t * 7.5)
        click = math.exp(-t * 400) * 0.6
        out.append(math.tanh(1.6 * (body + click)))
    return normalise(out)


def noise_source(seed):
    rng = random.Random(seed)
    return lambda: rng.uniform(-1.0, 1.0)


def snare():
    # Two damped drum-head tones under a burst of brightened noise.
    count = int(DRUM_RATE * 0.24)
    noise = noise_source(7)
    last, out = 0.0, []
    for i in range(count):
        t = i / DRUM_RATE
        white = noise()
        bright = white - 0.5 * last  # tilts the noise towards the highs
        last = white
        tone = 0.5 * math.sin(2 * math.pi * 185 * t) + 0.3 * math.sin(2 * math.pi * 330 * t)
        out.append(tone * math.exp(-t * 30) + 0.8 * bright * math.exp(-t * 16))
    return normalise(out, 0.9)


def hat(length, decay, seed):
    # High-passed noise (the difference of neighbours) with a fast decay.
    count = int(DRUM_RATE * length)
    noise = noise_source(seed)
    last, out = 0.0, []
    for i in range(count):
        t = i / DRUM_RATE
        white = noise()
        out.append((white - last) * 0.5 * math.exp(-t * decay))
        last = white
    return normalise(out, 0.8)


def clap():
    # Three quick noise bursts then a short tail: hands that do not quite agree.
    count = int(DRUM_RATE * 0.2)
    noise = noise_source(11)
    last, out = 0.0, []
    for i in range(count):
        t = i / DRUM_RATE
        white = noise()
        band = white - 0.7 * last
        last = white
        burst = sum(math.exp(-(t - start) * 180) for start in (0.0, 0.011, 0.022) if t >= start)
        tail = math.exp(-(t - 0.022) * 22) if t >= 0.022 else 0.0
        out.append(band * (0.6 * burst + 0.7 * tail))
    return normalise(out, 0.85)


def harmonic_wave(cycle, count, harmonic_gain, envelope):
    """count samples of a tone with one cycle every `cycle` bytes; harmonic_gain(k, t)
    weighs harmonic k at time t (seconds at C-4) and envelope(t) shapes the level."""
    top = cycle // 2 - 1
    out = []
    for i in range(count):
        t = i / C4_RATE
        x = 2 * math.pi * i / cycle
        level = sum(harmonic_gain(k, t) * math.sin(k * x) for k in range(1, top + 1))
        out.append(level * envelope(t))
    return out


def bass():
    # Saw through a closing low-pass: bright attack, round tail. 128-byte cycle,
    # so C-4 is 64 Hz; a one-shot of 96 cycles that dies away by itself.
    cycle = 128
    values = harmonic_wave(
        cycle, cycle * 96,
        lambda k, t: (1.0 / k) * math.exp(-(k - 1) * (0.25 + 9.0 * t)),
        lambda t: min(1.0, t * 400) * math.exp(-t * 1.6))
    return normalise([math.tanh(1.3 * v) for v in normalise(values)])


def stab(third):
    # A detuned saw chord (root, third, fifth, octave) that decays: C-4 is the root
    # at 256 Hz. `third` is 3 semitones for minor, 4 for major.
    count = int(C4_RATE * 0.5)
    notes = [0, third, 7, 12]
    out = []
    for i in range(count):
        t = i / C4_RATE
        level = 0.0
        for semitones in notes:
            for detune in (-0.004, 0.004):
                freq = 256 * 2 ** (semitones / 12) * (1 + detune)
                top = int((C4_RATE / 2 - 1) // freq)
                phase = 2 * math.pi * freq * t
                cutoff = 1 + 14 * math.exp(-t * 9)
                level += sum(math.sin(k * phase) / k * math.exp(-k / cutoff)
                             for k in range(1, top + 1))
        out.append(level * min(1.0, t * 300) * math.exp(-t * 5))
    return normalise(out, 0.95)


def lead():
    # A pulse-like 32-byte cycle (C-4 = 256 Hz) that mellows over its first 64
    # cycles; the last 4 cycles loop (bytes 1920..2047).
    cycle = 32
    values = harmonic_wave(
        cycle, cycle * 64,
        lambda k, t: (1.0 / k) * (1.0 if k % 2 else 0.35) * math.exp(-(k - 1) * (0.05 + min(t, 0.25) * 1.2)),
        lambda t: 1.0)
    return normalise(values, 0.9)


def main():
    write_wav("sampled-kick.wav", kick())
    write_wav("sampled-snare.wav", snare())
    write_wav("sampled-hat.wav", hat(0.05, 90, 3))
    write_wav("sampled-open-hat.wav", hat(0.2, 18, 5))
    write_wav("sampled-clap.wav", clap())
    write_wav("sampled-bass.wav", bass())
    write_wav("sampled-stab-minor.wav", stab(3))
    write_wav("sampled-stab-major.wav", stab(4))
    write_wav("sampled-lead.wav", lead())


if __name__ == "__main__":
    main()
