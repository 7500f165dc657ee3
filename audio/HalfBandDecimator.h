#pragma once

#include "audio/HiFiDesign.h"

// Halves the rate of one channel, to the output rate kRate, with a half-band filter
// (Kaiser window, HiFiDesign): flat within 0.001 dB up to 20 kHz, and everything
// from kRate less 20 kHz up, which would fold back below 20 kHz, at -78 dB or less
// (63 taps, 96 kHz to 48 kHz) or -86 dB or less (119 taps, 88.2 kHz to 44.1 kHz).
// Every other tap is zero and the rest come in equal pairs, so an output sample
// costs kPairs multiplications. It delays the signal by 2 kPairs - 1 input samples.
template <int kRate>
class HalfBandDecimator {
public:
    static constexpr int kOutSamples = HiFiBlock<kRate>::kFrames;     // one block at kRate
    static constexpr int kPairs = HiFiDesign<kRate>::kDecimatorPairs;  // pairs of equal non-zero taps

    HalfBandDecimator();

    // No history: as after construction, as if silence came before the next block.
    void Reset();

    // Where the next block goes before Decimate: its samples 0, 2, 4, ... and its
    // samples 1, 3, 5, ..., kOutSamples of each, with room for whole vectors of four
    // (what is written past the block only reaches the outputs past it).
    float* Even() { return even + kEvenHistory; }
    float* Odd() { return odd + kOddHistory; }

    // Filters the block written to Even() and Odd() and writes kOutSamples to `out`,
    // and up to kVectorSamples the values of no use that computing whole vectors gives.
    void Decimate(float* out);

private:
    static constexpr int kEvenHistory = 2 * kPairs - 1;  // even samples the filter looks back
    static constexpr int kOddHistory = kPairs;           // odd samples it looks back
    static constexpr int kVectorSamples = HiFiBlock<kRate>::kVectorFrames;  // outputs computed

    float pairs[kPairs];                     // tap j sits 2j + 1 samples either side of the centre
    // Even samples, the last block's newest first, then the block and (zero) the
    // few samples the vectors past its end read; odd samples, likewise.
    float even[kEvenHistory + kVectorSamples];
    float odd[kOddHistory + kVectorSamples];
};
