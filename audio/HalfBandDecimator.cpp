#include "audio/HalfBandDecimator.h"

#include <cmath>
#include <cstring>

#include "audio/FloatVector.h"
#include "audio/KaiserWindow.h"

namespace {

constexpr float kCentre = 0.5f;
constexpr int kVector = 4;     // floats per vector
const double kPi = std::acos(-1.0);

}  // namespace

template <int kRate>
HalfBandDecimator<kRate>::HalfBandDecimator() {
    static_assert(kVectorSamples % kVector == 0, "outputs come in whole vectors");
    // A windowed sinc cut at a quarter of the input rate: every tap an even distance
    // from the centre is zero. The pairs are scaled to add up to 1/2 so that, with
    // the centre's 1/2, a constant passes unchanged.
    constexpr int kTaps = 4 * kPairs - 1;
    constexpr double kHalfSpan = (kTaps - 1) / 2.0;
    double sum = 0.0;
    double raw[kPairs];
    for (int j = 0; j < kPairs; ++j) {
        const double d = 2 * j + 1;
        raw[j] = std::sin(kPi * d / 2) / (kPi * d) * KaiserWindow(d / kHalfSpan, HiFiDesign<kRate>::kDecimatorBeta);
        sum += 2 * raw[j];
    }
    for (int j = 0; j < kPairs; ++j) pairs[j] = float(raw[j] * 0.5 / sum);
    Reset();
}

template <int kRate>
void HalfBandDecimator<kRate>::Reset() {
    std::memset(even, 0, sizeof even);
    std::memset(odd, 0, sizeof odd);
}

template <int kRate>
void HalfBandDecimator<kRate>::Decimate(float* out) {
    // Output n is centred on input 2n - (2 kPairs - 1), odd sample n - kPairs; pair
    // j takes the even samples 2j + 1 either side of it. Four outputs at a time, all
    // taps in turn, so that the sums stay in registers.
    Floats4 taps[kPairs];
    for (int j = 0; j < kPairs; ++j) taps[j] = Floats4{} + pairs[j];
    for (int n = 0; n < kVectorSamples; n += kVector) {
        Floats4 sum = kCentre * LoadFloats4(odd + n);
#pragma GCC unroll 32
        for (int j = 0; j < kPairs; ++j) {
            sum += taps[j] * (LoadFloats4(even + kPairs - 1 - j + n) + LoadFloats4(even + kPairs + j + n));
        }
        StoreFloats4(out + n, sum);
    }
    std::memmove(even, even + kOutSamples, kEvenHistory * sizeof(float));
    std::memmove(odd, odd + kOutSamples, kOddHistory * sizeof(float));
}

template class HalfBandDecimator<48000>;
template class HalfBandDecimator<44100>;
