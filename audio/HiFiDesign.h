#pragma once

// The hi-fi mixer's filters for each output rate it renders. Steps are built at
// twice the output rate and halved by a half-band decimator that keeps 0..20 kHz
// and removes everything from the output rate less 20 kHz up, which would fold
// back below 20 kHz. That band narrows with the rate (20..28 kHz at 48 kHz, only
// 20..24.1 kHz at 44.1 kHz), so the lower rate needs the longer filter.
template <int kRate>
struct HiFiDesign;

template <>
struct HiFiDesign<48000> {
    static constexpr int kDecimatorPairs = 16;      // 63 taps
    static constexpr double kDecimatorBeta = 8.0;   // Kaiser shape: -78 dB from 28 kHz
};

template <>
struct HiFiDesign<44100> {
    static constexpr int kDecimatorPairs = 30;      // 119 taps
    static constexpr double kDecimatorBeta = 8.5;   // Kaiser shape: -86 dB from 24.1 kHz
};

// What follows from a rate: the sizes of a 20 ms block at both of its rates.
template <int kRate>
struct HiFiBlock {
    static constexpr int kFrames = kRate / 50;          // output frames of 20 ms
    static constexpr int kStepSamples = 2 * kFrames;    // samples of the steps' rate
    // Frames computed four at a time: the block rounded up to whole vectors, the
    // frames past its end computed and never output.
    static constexpr int kVectorFrames = (kFrames + 3) / 4 * 4;
    static_assert(kFrames * 50 == kRate, "a 20 ms block is whole frames");
};
