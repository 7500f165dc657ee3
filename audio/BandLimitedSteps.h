#pragma once
#include <cstddef>
#include <cstdint>

#include "audio/FloatVector.h"
#include "audio/HiFiDesign.h"

// Two channels of a signal at twice the output rate kRate (96 kHz for 48 kHz, 88.2
// kHz for 44.1 kHz) built from steps at any fraction of a sample, each rendered
// band-limited: a step is the integral of a Kaiser-windowed sinc (cut-off at half
// the rate, 8 samples long, at -70 dB or below from 0.79 of the rate up: 76 kHz at
// 96 kHz), so a piecewise-constant signal comes out free of images below 20 kHz
// once the stream is decimated to kRate (HalfBandDecimator removes the band that
// would fold below 20 kHz). The kernel is the same in samples at both rates.
//
// Why steps rather than a resampling kernel per output sample: a voice holds each
// byte for a while, so its sample-and-hold signal is all steps, and a step costs
// the same however long it is held. Why twice the output rate: images then only
// need stopping from that rate less 20 kHz on (76 kHz at 96 kHz), which 8 samples
// of kernel do, and the long filter that separates 20 kHz from the output rate
// less 20 kHz runs once per channel in the decimator instead of once per step of
// every voice.
template <int kRate>
class BandLimitedSteps {
public:
    static constexpr int kChannels = 2;         // left, right
    static constexpr int kBlockSamples = HiFiBlock<kRate>::kStepSamples;  // 20 ms: 1920 or 1764
    // Even and odd samples Render writes: the block's, up to whole vectors of four.
    static constexpr int kVectorPairs = HiFiBlock<kRate>::kVectorFrames;
    static constexpr int kPhaseBits = 10;
    static constexpr int kPhases = 1 << kPhaseBits;  // step times resolved to 1/1024 sample
    static constexpr int kTaps = 8;             // samples of a step's transition
    // Delay of the output behind the steps, in samples at twice kRate: the transition of a
    // step at time 0 begins in sample 0.
    static constexpr int kDelay = kTaps / 2 - 1;

    BandLimitedSteps();
    BandLimitedSteps(const BandLimitedSteps&) = delete;
    BandLimitedSteps& operator=(const BandLimitedSteps&) = delete;

    // A step of `height` on `channel` at `time` into this block, in 1/kPhases of a
    // sample, 0..kBlockSamples × kPhases - 1. This runs for every step of every voice.
    void Add(int channel, uint32_t time, int32_t height) {
        Lane& lane = lanes[channel];
        const size_t sample = time >> kPhaseBits;
        const Floats4* shape = transitions[time & (kPhases - 1)];
        const float h = float(height);
        const Floats4 heights = {h, h, h, h};
        for (int k = 0; k < kTaps / kVector; ++k) {
            float* into = lane.tails + sample + k * kVector;
            StoreFloats4(into, LoadFloats4(into) + heights * shape[k]);
        }
        lane.rises[sample + kTaps] += height;
    }

    // Both channels silent, with no step in transition, as after construction.
    void Reset();

    // Writes the block of `channel`, its even samples (0, 2, ...) to `even` and its
    // odd ones to `odd`, kBlockSamples / 2 each, as the decimator takes them, then
    // up to kVectorPairs each of values of no use, which only the decimator's
    // outputs past the block read (a loop of whole vectors is much the faster, and
    // 882 at 44.1 kHz are not whole vectors). Once both channels are written, moves
    // on to the next block, carrying over the steps still in transition.
    void Render(int channel, float* __restrict even, float* __restrict odd);

private:
    static constexpr int kVector = 4;           // floats per vector
    static_assert(kTaps % kVector == 0, "a step is whole vectors");
    static constexpr int kCarry = kTaps + 1;    // samples past the block that steps reach
    static_assert(2 * kVectorPairs <= kBlockSamples + kCarry, "the samples past the block are in the lanes");

    // transitions[p][k]: the step response at sample k for a step at phase p of
    // sample 0, rising from 0 towards 1 (reached in the sample after the last).
    Floats4 transitions[kPhases][kTaps / kVector];
    // One channel. The step adds to both arrays at the same sample, so they share a base.
    struct Lane {
        float tails[kBlockSamples + kCarry];    // steps in transition
        int32_t rises[kBlockSamples + kCarry];  // heights, at the sample they complete in
        int32_t held;                           // sum of the steps completed before the block
    };
    Lane lanes[kChannels];
};
