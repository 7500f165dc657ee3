#!/usr/bin/env python3
"""Synthesises the sampled instruments of first-light.tune (the drums are shared by
chrome-horizon.tune and tidal-engine.tune) as 8-bit mono WAV files beside this script.

Pitched sounds are built from 32-byte cycles: played as C-3 a sample runs at 4096
bytes a second, so a 32-byte cycle sounds at 128 Hz, the same tuning as a 32-byte
synth waveform. Drums are made for their playing note: kick and snare at 8192 bytes a
second (C-4), hats at 16384 (C-5).

Run it again to remake the files; the noise is seeded, so the bytes come out the same.
"""
import math
import os
import random
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
CYCLE = 32  # bytes per cycle of every pitched sound


def write(name, values, rate):
    """values in -1..1 become unsigned 8-bit samples, clipped."""
    data = bytes(max(0, min(255, int(round(v * 127)) + 128)) for v in values)
    with wave.open(os.path.join(HERE, "first-light-" + name + ".wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(rate)
        out.writeframes(data)


def harmonics(weights, phase):
    """One point of a sum of sine harmonics, phase in cycles."""
    return sum(w * math.sin(2 * math.pi * (h + 1) * phase) for h, w in enumerate(weights))


def normalised(values, peak=1.0):
    top = max(abs(v) for v in values) or 1.0
    return [v * peak / top for v in values]


def kick():
    rate, out, phase = 8192, [], 0.0
    for i in range(int(rate * 0.32)):
        t = i / rate
        phase += (42 + 120 * math.exp(-t / 0.035)) / rate
        body = math.sin(2 * math.pi * phase) * math.exp(-t / 0.11)
        click = math.exp(-t / 0.004) * 0.5
        out.append(body + click)
    return normalised(out)


def snare(rng):
    rate, out, last = 8192, [], 0.0
    for i in range(int(rate * 0.22)):
        t = i / rate
        noise = rng.uniform(-1, 1)
        bright, last = noise - 0.5 * last, noise  # tilt the noise towards the top
        tone = math.sin(2 * math.pi * 185 * t) * math.exp(-t / 0.035)
        out.append(0.8 * bright * math.exp(-t / 0.055) + 0.7 * tone)
    return normalised(out)


def hat(rng, seconds, decay):
    rate, out, last = 16384, [], 0.0
    for i in range(int(rate * seconds)):
        noise = rng.uniform(-1, 1)
        out.append((noise - last) * math.exp(-i / rate / decay))  # high-pass: a difference
        last = noise
    return normalised(out)


def decaying(cycles, weights_at, level_at):
    """Whole cycles whose harmonic weights and level change from cycle to cycle."""
    out = []
    for c in range(cycles):
        weights, level = weights_at(c), level_at(c)
        out += [level * harmonics(weights, k / CYCLE) for k in range(CYCLE)]
    return out


def bass():
    # A plucked saw whose top closes while it decays; the last cycle loops at 35 %.
    cycles = 64
    return normalised(decaying(
        cycles,
        lambda c: [1 / h * math.exp(-(h - 1) * (0.25 + c / 40)) for h in range(1, 9)],
        lambda c: 0.35 + 0.65 * math.exp(-c / 10)))


def pluck():
    # The chord sound: bright attack, dies away in about a second at C-4; no loop.
    cycles = 200
    return normalised(decaying(
        cycles,
        lambda c: [(1 / h) * math.exp(-(h - 1) * c / 60) * (1 if h % 2 else 0.6) for h in range(1, 9)],
        lambda c: math.exp(-c / 45)))


def organ():
    # One looped cycle: a drawbar-like mix of the first harmonics.
    return normalised(decaying(1, lambda c: [1, 0.5, 0.35, 0.25, 0, 0.15], lambda c: 1))


def lead():
    # A brassy attack of 12 cycles that settles into a soft pulse wave; the last cycle loops.
    cycles = 13
    pulse = [1 / h * math.sin(math.pi * h * 0.3) for h in range(1, 11)]
    saw = [1 / h for h in range(1, 11)]
    def weights(c):
        mix = min(1.0, c / 12)
        return [(1 - mix) * s + mix * p for s, p in zip(saw, pulse)]
    return normalised(decaying(cycles, weights, lambda c: 1.0 - 0.25 * min(1.0, c / 12)))


def bell():
    # Glockenspiel-like partials (1, 2.76, 5.4 times the fundamental), fading over 3 s at C-3.
    rate, out = 4096, []
    base = 4096 / CYCLE
    for i in range(int(rate * 3)):
        t = i / rate
        v = (math.sin(2 * math.pi * base * t) * math.exp(-t / 0.9)
             + 0.45 * math.sin(2 * math.pi * base * 2.76 * t) * math.exp(-t / 0.35)
             + 0.25 * math.sin(2 * math.pi * base * 5.4 * t) * math.exp(-t / 0.15))
        out.append(v)
    return normalised(out)


def main():
    rng = random.Random(1984)
    write("kick", kick(), 8192)
    write("snare", snare(rng), 8192)
    write("hat", hat(rng, 0.06, 0.014), 16384)
    write("open-hat", hat(rng, 0.35, 0.11), 16384)
    write("bass", bass(), 4096)
    write("pluck", pluck(), 4096)
    write("organ", organ(), 4096)
    write("lead", lead(), 4096)
    write("bell", bell(), 4096)


if __name__ == "__main__":
    main()
