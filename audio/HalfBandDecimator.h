#pragma once

// Halves the rate of one channel, 96 kHz to 48 kHz, with a half-band filter of 63
// taps (Kaiser window): flat within 0.001 dB up to 20 kHz, and everything from
// 28 kHz up, which would fold back below 20 kHz, at -80 dB or less. Every other tap
// is zero and the rest come in equal pairs, so an output sample costs 16
// multiplications. It delays the signal by 31 samples at 96 kHz.
class HalfBandDecimator {
public:
    static constexpr int kInSamples = 1920;  // one block at 96 kHz
    static constexpr int kOutSamples = kInSamples / 2;
    static constexpr int kPairs = 16;        // pairs of equal non-zero taps

    HalfBandDecimator();

    // No history: as after construction, as if silence came before the next block.
    void Reset();

    // Where the next block goes before Decimate: its samples 0, 2, 4, ... and its
    // samples 1, 3, 5, ..., kOutSamples of each.
    float* Even() { return even + kEvenHistory; }
    float* Odd() { return odd + kOddHistory; }

    // Filters the block written to Even() and Odd() and writes kOutSamples to `out`.
    void Decimate(float* out);

private:
    static constexpr int kEvenHistory = 2 * kPairs - 1;  // even samples the filter looks back
    static constexpr int kOddHistory = kPairs;           // odd samples it looks back

    float pairs[kPairs];                     // tap j sits 2j + 1 samples either side of the centre
    float even[kEvenHistory + kOutSamples];  // even samples, the last block's newest first
    float odd[kOddHistory + kOutSamples];    // odd samples, likewise
};
