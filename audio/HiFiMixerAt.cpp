#include "audio/HiFiMixerAt.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "audio/LSoundPlayer.h"

namespace {

constexpr int32_t kSilence = 128;                 // zero line of sample bytes
constexpr uint16_t kNoLoopLength = 2;             // loop lengths up to this do not loop
constexpr uint32_t kPositions = 65536;            // positions wrap here
constexpr uint32_t kShortLoop = 256;              // loops ending up to here walk through tables
static_assert(kShortLoop <= 256, "positions of a short loop fit a byte");
// Each position's successor where the loop does not end: every short loop's table
// of successors starts from this.
constexpr std::array<uint8_t, kShortLoop> kFollowing = [] {
    std::array<uint8_t, kShortLoop> following{};
    for (uint32_t p = 0; p < kShortLoop; ++p) following[p] = uint8_t(p + 1);
    return following;
}();
// A voice's phase runs at 8192 per 22050 Hz frame: 3612672 in a block.
constexpr int32_t kBlockPhase = 441 * 8192;
// A phase unit is kNumerator / kDenominator of a 1/kPhases sample at the steps'
// rate (80 / 147 at 96 kHz, exactly 1 / 2 at 88.2 kHz), a fraction kept in
// 32 bits.
constexpr int kTimeFractionBits = 32;
template <int kRate>
struct StepTime {
    static constexpr int64_t kBlockSubsamples =
        int64_t(BandLimitedSteps<kRate>::kBlockSamples) * BandLimitedSteps<kRate>::kPhases;
    static constexpr int64_t kCommon = std::gcd(kBlockSubsamples, int64_t(kBlockPhase));
    static constexpr uint64_t kNumerator = uint64_t(kBlockSubsamples / kCommon);
    static constexpr uint64_t kDenominator = uint64_t(kBlockPhase / kCommon);
    static constexpr uint64_t kPerPhase = (kNumerator << kTimeFractionBits) / kDenominator;
    // Step times: samples of the steps' rate in the top bits, 1/kPhases of a sample
    // below them and kTimeFractionBits more of fraction, so that adding a voice's
    // divisor in this unit adds up exactly as its phase does.
    static constexpr uint64_t kBlock = uint64_t(kBlockPhase) * kPerPhase;
};
static_assert(StepTime<48000>::kNumerator == 80 && StepTime<48000>::kDenominator == 147, "96 kHz steps");
static_assert(StepTime<44100>::kNumerator == 1 && StepTime<44100>::kDenominator == 2, "88.2 kHz steps");
constexpr float kOutputScale = 2.0f;              // level × 2: the exact mixer's (level >> 6) × 128
constexpr int kPercent = 100;
constexpr int kFramesPerVector = 4;
constexpr int kBytesPerFrame = 4;

bool Sounding(const SoundVoice& v) { return v.playing && v.sample != nullptr; }

// The byte a voice sounds at a position it reaches within a block: the window's
// where it covers the position, else the sample's up to `audible` (the readable
// file bytes, and for a voice without a loop its length), else silence. The same
// rules as the exact mixer's.
class VoiceBytes {
public:
    VoiceBytes(const SoundVoice& v, uint32_t audible)
        : sample(v.sample), window(v.window), windowStart(v.windowStart),
          covered(v.window != nullptr ? v.windowLength : 0), audible(audible) {}

    // The bytes of positions 0..count-1 to `into`, count at most 65536.
    void Read(uint8_t* into, uint32_t count) const {
        const uint32_t fromSample = std::min(count, audible);
        std::memcpy(into, sample, fromSample);
        std::memset(into + fromSample, kSilence, count - fromSample);
        if (covered != 0 && windowStart < count) {
            std::memcpy(into + windowStart, window, std::min(covered, count - windowStart));
        }
    }

    int32_t At(uint32_t position) const {
        const uint32_t inWindow = position - windowStart;
        if (inWindow < covered) return window[inWindow];
        return position < audible ? sample[position] : kSilence;
    }

private:
    const uint8_t* sample;   // the voice's data
    const uint8_t* window;   // data laid over part of it, or null
    uint32_t windowStart;    // first position the window covers, 0..65535
    uint32_t covered;        // positions it covers, 0..65535; 0 without a window
    uint32_t audible;        // positions below this read the sample, 0..65536
};

// Four frames of both channels as 16-bit samples, left then right, little-endian:
// rounded to the nearest values (truncation rounds down above 0, so the samples are
// shifted up by 32768 first) and clipped, since the ringing of a full-scale step may
// overshoot the range. This runs for every output frame.
inline void StoreFrames(uint8_t* to, Floats4 left, Floats4 right) {
    const Floats4 shift = Floats4{} + 32768.5f;
#if defined(__SSE2__)
    // x86 packs 32-bit values into 16 bits with saturation, which is the clipping,
    // and interleaves the channels by unpacking: less than half the general code's work.
    const __m128i offset = _mm_set1_epi32(32768);
    const __m128i l = _mm_sub_epi32(_mm_cvttps_epi32(left + shift), offset);
    const __m128i r = _mm_sub_epi32(_mm_cvttps_epi32(right + shift), offset);
    const __m128i packed = _mm_packs_epi32(l, r);  // 4 left samples, then 4 right
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi16(packed, _mm_unpackhi_epi64(packed, packed)));
#else
    const Floats4 lowest = Floats4{} - 32768.0f;
    const Floats4 highest = Floats4{} + 32767.0f;
    left = left < lowest ? lowest : left > highest ? highest : left;
    right = right < lowest ? lowest : right > highest ? highest : right;
    const Ints4 l = __builtin_convertvector(left + shift, Ints4) - 32768;
    const Ints4 r = __builtin_convertvector(right + shift, Ints4) - 32768;
    for (int k = 0; k < kFramesPerVector; ++k) {
        to[kBytesPerFrame * k] = uint8_t(l[k]);
        to[kBytesPerFrame * k + 1] = uint8_t(l[k] >> 8);
        to[kBytesPerFrame * k + 2] = uint8_t(r[k]);
        to[kBytesPerFrame * k + 3] = uint8_t(r[k] >> 8);
    }
#endif
}

// A step of `height` at `time` into the block, 0..StepTime::kBlock - 1.
template <int kRate>
inline void AddStep(BandLimitedSteps<kRate>& steps, int channel, uint64_t time, int32_t height) {
    steps.Add(channel, uint32_t(time >> kTimeFractionBits), height);
}

}  // namespace

template <int kRateHz>
void HiFiMixerAt<kRateHz>::RenderVoice(const SoundVoice& v, Heard& was) {
    const int channel = v.side == 1 ? 0 : 1;
    // A voice moved to the other side leaves its old one first.
    if (channel != was.channel) {
        if (was.level != 0) AddStep(steps, was.channel, 0, -was.level);
        was = Heard{0, channel};
    }
    // What changed between blocks (a new note, volume or waveform) steps at time 0.
    const bool sounding = Sounding(v);
    const int32_t start = sounding ? v.volume * (LSoundPlayer::HeldByte(v) - kSilence) : 0;
    if (start != was.level) AddStep(steps, channel, 0, start - was.level);
    was.level = start;
    if (!sounding) return;

    const int32_t volume = v.volume;
    if (v.loopLength <= kNoLoopLength) {
        const VoiceBytes bytes(v, std::min<uint32_t>(v.readable, v.length));
        was.level = Walk<false>(v, channel, start, [&](size_t p) { return volume * (bytes.At(p) - kSilence); });
        return;
    }
    const VoiceBytes bytes(v, v.readable);
    const uint32_t loopEnd = uint32_t(v.loopStart) + v.loopLength;
    if (loopEnd <= kShortLoop && v.position < loopEnd) {
        uint8_t loopBytes[kShortLoop];
        bytes.Read(loopBytes, kShortLoop);
        was.level = WalkShortLoop(v, channel, loopBytes);
        return;
    }
    was.level = Walk<true>(v, channel, start, [&](size_t p) { return volume * (bytes.At(p) - kSilence); });
}

// Synth waveforms and short looped samples, the voices that step most often (a
// waveform of 16 bytes at a high note moves on up to 60,000 times a second): the
// step on leaving each position and the position after it are worked out once per
// block, so that a move costs two table reads and, if the level changes, the step.
// The voice starts the block at the level of its position (RenderVoice's `start`,
// from the same bytes), and stays inside the loop.
template <int kRateHz>
int32_t HiFiMixerAt<kRateHz>::WalkShortLoop(const SoundVoice& v, int channel, const uint8_t* bytes) {
    const uint32_t loopStart = v.loopStart;
    const uint32_t end = loopStart + v.loopLength;
    // Every table is built whole, whatever the loop's length: loops of a fixed count
    // the compiler vectorises, and the tables cost less than their steps.
    int32_t levels[kShortLoop + 1];  // at each position, and one more to keep the counts whole
    int32_t leaving[kShortLoop];     // step on leaving each position
    uint8_t next[kShortLoop];        // position after each
    for (uint32_t p = 0; p < kShortLoop; ++p) levels[p] = v.volume * (bytes[p] - kSilence);
    levels[kShortLoop] = 0;
    for (uint32_t p = 0; p < kShortLoop; ++p) leaving[p] = levels[p + 1] - levels[p];
    std::memcpy(next, kFollowing.data(), kShortLoop);
    next[end - 1] = uint8_t(loopStart);
    leaving[end - 1] = levels[loopStart] - levels[end - 1];

    const int64_t divisor = v.divisor;
    int64_t at = divisor - int64_t(v.fraction);  // phase units to the next move
    size_t position = v.position;
    // Where a lowered divisor left the phase at or above it, the moves due at once
    // all come at time 0: one step, to where they end.
    if (at <= 0) {
        const size_t from = position;
        for (; at <= 0; at += divisor) position = next[position];
        if (levels[position] != levels[from]) AddStep(steps, channel, 0, levels[position] - levels[from]);
    }
    using Time = StepTime<kRate>;
    const uint64_t stride = uint64_t(divisor) * Time::kPerPhase;
    for (uint64_t time = uint64_t(at) * Time::kPerPhase; time < Time::kBlock; time += stride) {
        const int32_t height = leaving[position];
        position = next[position];
        if (height != 0) AddStep(steps, channel, time, height);
    }
    return levels[position];
}

// The positions the exact mixer walks through, each stepped to at the moment the
// phase reaches it: move k of the block comes k × divisor - fraction phase units
// after the block's start, with the exact mixer's loop and end rules. This runs for
// every move of every voice, so it keeps to the few operations each one needs.
template <int kRateHz>
template <bool kLoops, class LevelAt>
int32_t HiFiMixerAt<kRateHz>::Walk(const SoundVoice& v, int channel, int32_t level, const LevelAt& levelAt) {
    // (Positions in the machine's word: they index the bytes directly.)
    size_t end = v.length;
    size_t span = 0;
    if (kLoops) {
        // A loop end beyond 65535 is never reached: the position wraps at 65536.
        end = size_t(v.loopStart) + v.loopLength;
        span = v.loopLength;
        if (end >= kPositions) end = span = kPositions;
    }
    size_t position = v.position;
    // Moves to the next position; false once a voice without a loop has run out.
    const auto moveOn = [&]() {
        if (++position < end) return true;
        if (!kLoops) return false;
        do position -= span;
        while (position >= end);
        return true;
    };
    const int64_t divisor = v.divisor;
    int64_t at = divisor - int64_t(v.fraction);  // phase units to the next move
    // Where a lowered divisor left the phase at or above it, the moves due at once
    // all come at time 0: one step, to where they end.
    if (at <= 0) {
        for (; at <= 0; at += divisor) {
            if (!moveOn()) {
                if (level != 0) AddStep(steps, channel, 0, -level);
                return 0;
            }
        }
        const int32_t now = levelAt(position);
        if (now != level) AddStep(steps, channel, 0, now - level);
        level = now;
    }
    using Time = StepTime<kRate>;
    const uint64_t stride = uint64_t(divisor) * Time::kPerPhase;
    for (uint64_t time = uint64_t(at) * Time::kPerPhase; time < Time::kBlock; time += stride) {
        if (!moveOn()) {  // ran out: silent from here on
            if (level != 0) AddStep(steps, channel, time, -level);
            return 0;
        }
        const int32_t now = levelAt(position);
        if (now == level) continue;
        AddStep(steps, channel, time, now - level);
        level = now;
    }
    return level;
}

template <int kRateHz>
void HiFiMixerAt<kRateHz>::Reset() {
    steps.Reset();
    for (HalfBandDecimator<kRate>& d : decimators) d.Reset();
    for (Heard& h : heard) h = Heard{};
    std::memset(frames, 0, sizeof frames);
    std::memset(output, 0, sizeof output);
}

template <int kRateHz>
void HiFiMixerAt<kRateHz>::MixBlock(const LSoundPlayer& voices) {
    for (int16_t i = 0; i < kVoices; ++i) {
        const SoundVoice* v = voices.Voice(i);
        if (v != nullptr) RenderVoice(*v, heard[i]);
    }
    for (int c = 0; c < kChannels; ++c) {
        steps.Render(c, decimators[c].Even(), decimators[c].Odd());
        decimators[c].Decimate(frames[c]);
    }
    WriteOutput(voices.separation.load(std::memory_order_relaxed));
}

template <int kRateHz>
void HiFiMixerAt<kRateHz>::WriteOutput(int separation) {
    const float own = float(std::clamp(separation, 0, kPercent)) / kPercent * kOutputScale;
    const float other = kOutputScale - own;
    for (int f = 0; f < kVectorFrames; f += kFramesPerVector) {
        const Floats4 l = LoadFloats4(frames[0] + f);
        const Floats4 r = LoadFloats4(frames[1] + f);
        StoreFrames(output + kBytesPerFrame * f, own * l + other * r, own * r + other * l);
    }
}

template class HiFiMixerAt<48000>;
template class HiFiMixerAt<44100>;
