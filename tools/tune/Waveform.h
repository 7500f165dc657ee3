#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Generated signed 8-bit waveforms for synth tables and samples. Periodic shapes
// repeat every `cycle` bytes (fractional cycles keep a sample in tune over its
// length); the ramps span the whole length, as envelopes want.
class Waveform {
public:
    enum class Shape : uint8_t { Sine, Square, Saw, Triangle, Noise, RampUp, RampDown, Flat };

    // False for a name that is no shape.
    static bool ParseShape(const std::string& name, Shape& shape);
    static bool IsPeriodic(Shape shape);

    // `count` bytes. `amplitude` 0..128 scales the shape's -1..1 to bytes (clipped to
    // -128..127); for Flat it is the signed level itself. `seed` starts Noise.
    static std::vector<int8_t> Generate(Shape shape, uint32_t count, double cycle, int amplitude,
                                        uint32_t seed);
};
