#include "audio/BandLimitedSteps.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "audio/KaiserWindow.h"

namespace {

constexpr int kTaps = BandLimitedSteps<48000>::kTaps;
static_assert(kTaps == BandLimitedSteps<44100>::kTaps, "one kernel for every rate");
constexpr int kHalfWidth = kTaps / 2;  // kernel half-width in samples
constexpr double kBeta = 7.0;  // Kaiser shape: the stop band from 0.79 of the rate at -70 dB
const double kPi = std::acos(-1.0);

// The kernel at t samples from its centre: sinc with its zeros on the sample grid
// (cut-off at half the rate), under a Kaiser window of kHalfWidth samples either side.
double Kernel(double t) {
    const double sinc = t == 0.0 ? 1.0 : std::sin(kPi * t) / (kPi * t);
    return sinc * KaiserWindow(t / kHalfWidth, kBeta);
}

}  // namespace

template <int kRate>
BandLimitedSteps<kRate>::BandLimitedSteps() {
    // The step response: the kernel integrated from its start on a grid of 1/kPhases
    // sample (Simpson's rule per cell), scaled so that a step ends at its height.
    constexpr int kCells = kTaps * kPhases;
    std::vector<double> response(kCells + 1);
    const double cell = 1.0 / kPhases;
    response[0] = 0.0;
    for (int c = 0; c < kCells; ++c) {
        const double a = -kHalfWidth + c * cell;
        response[c + 1] = response[c] + (Kernel(a) + 4.0 * Kernel(a + cell / 2) + Kernel(a + cell)) * cell / 6.0;
    }
    // Sample k of a step at phase p lies k + 1 - p / kPhases samples after the
    // kernel's start: the output runs kDelay samples behind the steps.
    for (int p = 0; p < kPhases; ++p) {
        float shape[kTaps];
        for (int k = 0; k < kTaps; ++k) shape[k] = float(response[(k + 1) * kPhases - p] / response[kCells]);
        std::memcpy(transitions[p], shape, sizeof shape);
    }
    Reset();
}

template <int kRate>
void BandLimitedSteps<kRate>::Reset() { std::memset(lanes, 0, sizeof lanes); }

template <int kRate>
void BandLimitedSteps<kRate>::Render(int channel, float* __restrict even, float* __restrict odd) {
    Lane& lane = lanes[channel];
    float* tail = lane.tails;
    int32_t* rise = lane.rises;
    // The completed steps add up to the level each sample holds; that sum cannot be
    // vectorised, so it runs on its own and the rest in a loop that can be.
    int32_t level = lane.held;
#pragma GCC unroll 8
    for (int n = 0; n < kBlockSamples; ++n) {
        level += rise[n];
        rise[n] = level;
    }
    lane.held = level;
    for (int n = 0; n < kVectorPairs; ++n) {
        even[n] = float(rise[2 * n]) + tail[2 * n];
        odd[n] = float(rise[2 * n + 1]) + tail[2 * n + 1];
    }
    std::memmove(tail, tail + kBlockSamples, kCarry * sizeof(float));
    std::memset(tail + kCarry, 0, kBlockSamples * sizeof(float));
    std::memmove(rise, rise + kBlockSamples, kCarry * sizeof(int32_t));
    std::memset(rise + kCarry, 0, kBlockSamples * sizeof(int32_t));
}

template class BandLimitedSteps<48000>;
template class BandLimitedSteps<44100>;
