/*
 * Builds signed 8-bit sample tables from a named shape: ParseShape maps tune-text names to Shape
 * values, and Generate fills `count` bytes, taking periodic shapes from Periodic by phase within a
 * cycle, noise from a xorshift state, ramps from position over the whole length, and Flat as a
 * constant level. Every value except Flat's passes through Scale.
 */
#include "tools/tune/Waveform.h"

#include <algorithm>
#include <cmath>

namespace {

struct ShapeName {
    const char* name;        // as written in the tune text
    Waveform::Shape shape;
};

const ShapeName kShapeNames[] = {
    {"sine", Waveform::Shape::Sine},         {"square", Waveform::Shape::Square},
    {"saw", Waveform::Shape::Saw},           {"triangle", Waveform::Shape::Triangle},
    {"noise", Waveform::Shape::Noise},       {"ramp-up", Waveform::Shape::RampUp},
    {"ramp-down", Waveform::Shape::RampDown}, {"flat", Waveform::Shape::Flat},
};

const double kPi = 3.14159265358979323846;

// Rounds to nearest and clips: unit 1 at amplitude 128 gives 128, stored as 127, while unit -1
// gives -128.
int8_t Scale(double unit, int amplitude) {
    long value = std::lround(unit * amplitude);
    return int8_t(std::clamp(value, -128L, 127L));
}

// Shape value -1..1 at `phase` 0..1 of one cycle.
double Periodic(Waveform::Shape shape, double phase) {
    switch (shape) {
        case Waveform::Shape::Sine: return std::sin(2 * kPi * phase);
        case Waveform::Shape::Square: return phase < 0.5 ? 1.0 : -1.0;
        case Waveform::Shape::Saw: return 2 * phase - 1;
        // Triangle rises from -1 to 1 over the first half and falls back: phase 0.25 gives 0, and
        // 0.5 gives 1.
        default: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;  // triangle
    }
}

}  // namespace

bool Waveform::ParseShape(const std::string& name, Shape& shape) {
    for (const ShapeName& entry : kShapeNames) {
        // Matching is exact and case-sensitive; `shape` is left unchanged when no name matches.
        if (name != entry.name) continue;
        shape = entry.shape;
        return true;
    }
    return false;
}

bool Waveform::IsPeriodic(Shape shape) {
    return shape == Shape::Sine || shape == Shape::Square || shape == Shape::Saw || shape == Shape::Triangle;
}

std::vector<int8_t> Waveform::Generate(Shape shape, uint32_t count, double cycle, int amplitude,
                                       uint32_t seed) {
    std::vector<int8_t> bytes(count);
    uint32_t state = seed == 0 ? 1 : seed;  // xorshift never leaves 0
    for (uint32_t i = 0; i < count; ++i) {
        double unit = 0;
        if (IsPeriodic(shape)) {
            // Fractional cycles carry over: with cycle 32.5, i 40 gives phase 40/32.5 - 1, about
            // 0.23.
            double phase = std::fmod(i / cycle, 1.0);
            unit = Periodic(shape, phase);
        } else if (shape == Shape::Noise) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // Reading the top byte as signed gives -128..127, so unit spans -1 to 127/128.
            unit = int8_t(uint8_t(state >> 24)) / 128.0;
        } else if (shape == Shape::Flat) {
            bytes[i] = int8_t(std::clamp(amplitude, -128, 127));
            continue;
        } else {
            // Runs from 0 at the first byte to 1 at the last; a single byte takes the end value.
            double rise = count > 1 ? double(i) / (count - 1) : 1.0;
            unit = shape == Shape::RampUp ? 2 * rise - 1 : 1 - 2 * rise;
        }
        bytes[i] = Scale(unit, amplitude);
    }
    return bytes;
}
