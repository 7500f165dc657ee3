#include "audio/LSoundPlayer.h"

#include <algorithm>
#include <cstring>

#include "module/Module.h"

namespace {

constexpr uint32_t kPhasePerFrame = 8192;         // fraction added per output frame
constexpr uint32_t kPhasePerSecond = 180633600;   // 22050 frames × 8192
constexpr int kFullVolume = 64;                   // volumes above count as this
constexpr uint8_t kSilence = 128;                 // zero line of sample bytes
constexpr uint16_t kLongSample = 128;             // longer samples show from the position
constexpr uint16_t kNoLoopLength = 2;             // loop lengths up to this do not loop
constexpr uint32_t kPositions = 65536;            // positions wrap here
constexpr uint32_t kDirectPositions = 256;        // reachable positions looked up per block

// Snapshot sources, the kind field of ScopeSlot::look.
constexpr uint32_t kFlat = 0;    // no data: 32 bytes of 128
constexpr uint32_t kWindow = 1;  // the window copy
constexpr uint32_t kFile = 2;    // the module's bytes from fileOffset
constexpr int kKindShift = 14;
constexpr uint32_t kVolumeMask = (1u << kKindShift) - 1;

// (volume × (b − 128)) >> 6, modulo 256. Only bits 6..13 of the product reach the
// result, so wrapping unsigned arithmetic gives the byte that an arithmetic shift of
// the exact product gives, for any volume, negative and oversized ones included;
// for the same reason the volume may be kept modulo 16384.
uint8_t Scaled(uint32_t volume, uint8_t b) {
    return static_cast<uint8_t>((volume * static_cast<uint32_t>(int32_t(b) - kSilence)) >> 6);
}

// The signed value of a scaled byte, -128..127: what the voice adds to its channel.
int32_t Signed(uint8_t scaled) { return static_cast<int8_t>(scaled); }

// (masterVolume × min(volume, 64)) >> 6. Computed wide so that a master volume out
// of its range wraps the voice's bytes instead of overflowing.
int32_t EffectiveVolume(int master, int volume) {
    const int64_t capped = volume < kFullVolume ? volume : kFullVolume;
    return static_cast<int32_t>((int64_t(master) * capped) >> 6);
}

uint32_t DivisorFor(int hz) {
    if (hz <= 0) return kPhasePerSecond;
    const uint32_t divisor = kPhasePerSecond / uint32_t(hz);
    return divisor == 0 ? 1 : divisor;
}

bool WindowCovers(const SoundVoice& v) {
    return v.windowLength != 0 && v.window != nullptr && v.position >= v.windowStart &&
           uint32_t(v.position) < uint32_t(v.windowStart) + v.windowLength;
}

// The block from its channel sums: each frame left then right, each sum × 128 kept
// to its low 16 bits, signed little-endian. (The pointers never overlap; saying so
// lets the compiler keep the sums in registers across the byte stores.)
void WriteBlock(const int32_t* __restrict left, const int32_t* __restrict right,
                uint8_t* __restrict out) {
    for (int f = 0; f < LSoundPlayer::kBlockFrames; ++f) {
        const uint32_t frame = (uint32_t(left[f]) << 7 & 0xFFFF) | uint32_t(right[f]) << 23;
        out[4 * f] = static_cast<uint8_t>(frame);
        out[4 * f + 1] = static_cast<uint8_t>(frame >> 8);
        out[4 * f + 2] = static_cast<uint8_t>(frame >> 16);
        out[4 * f + 3] = static_cast<uint8_t>(frame >> 24);
    }
}

// WriteBlock with the channels cross-mixed: each takes `own` per cent (0..99) of its
// own sum and the rest of the other's, rounded towards zero. A weighted mean of two
// in-range sums stays in range.
void WriteSeparatedBlock(const int32_t* left, const int32_t* right, int32_t own, uint8_t* out) {
    constexpr int32_t kPercent = 100;
    for (int f = 0; f < LSoundPlayer::kBlockFrames; ++f) {
        const int32_t l = (own * left[f] + (kPercent - own) * right[f]) * 128 / kPercent;
        const int32_t r = (own * right[f] + (kPercent - own) * left[f]) * 128 / kPercent;
        out[4 * f] = static_cast<uint8_t>(l);
        out[4 * f + 1] = static_cast<uint8_t>(l >> 8);
        out[4 * f + 2] = static_cast<uint8_t>(r);
        out[4 * f + 3] = static_cast<uint8_t>(r >> 8);
    }
}

// How a voice moves through the frames of a block.
struct Stride {
    uint32_t divisor = 1;  // phase per position, 1..180633600
    uint32_t whole = 0;    // positions every frame moves on, 0..8192
    uint32_t rest = 0;     // phase every frame adds beyond them, 0..divisor-1
    uint32_t end = 0;      // first position past the loop, or the length, 0..65536
    uint32_t span = 0;     // loop length, 3..65536; 0 without a loop
};

// Frames 1..440: adds each frame's level to `into` and moves on, from a phase below
// the divisor. Returns false when a voice without a loop ran out (and stops there).
template <bool kLoops, class LevelAt>
bool Walk(const Stride& s, uint32_t& fraction, uint32_t& position, int32_t* into, const LevelAt& levelAt) {
    int32_t level = levelAt(position);
    for (int f = 1; f < LSoundPlayer::kBlockFrames; ++f) {
        into[f] += level;
        fraction += s.rest;
        uint32_t steps = s.whole;
        if (fraction >= s.divisor) {
            fraction -= s.divisor;
            ++steps;
        }
        if (steps == 0) continue;
        position += steps;
        if (position >= s.end) {
            if (!kLoops) {
                position &= kPositions - 1;
                return false;
            }
            do position -= s.span;
            while (position >= s.end);
        }
        level = levelAt(position);
    }
    return true;
}

}  // namespace

LSoundPlayer::LSoundPlayer(const Module* module) : module(module) {
    for (ScopeSlot& slot : scopes) {
        for (auto& b : slot.window) b.store(kSilence, std::memory_order_relaxed);
    }
}

bool LSoundPlayer::Init(uint16_t count, bool stereoWanted) {
    if (module == nullptr) return false;
    for (SoundVoice& v : voices) v = SoundVoice();
    std::fill(output, output + kBlockBytes, 0);
    voiceCount = count < kMaxVoices ? int16_t(count) : kMaxVoices;
    stereo = stereoWanted ? 1 : 0;
    for (ScopeSlot& slot : scopes) {
        slot.look.store(kFlat, std::memory_order_relaxed);
        slot.fileOffset.store(0, std::memory_order_relaxed);
        slot.windowCopyLength = 0;
    }
    return true;
}

bool LSoundPlayer::StopVoice(int16_t voice) {
    if (!InRange(voice)) return false;
    voices[voice].playing = false;
    return true;
}

bool LSoundPlayer::SetFrequency(int16_t voice, int hz) {
    if (!InRange(voice)) return false;
    voices[voice].divisor = DivisorFor(hz);
    return true;
}

bool LSoundPlayer::SetVolume(int16_t voice, int volume) {
    if (!InRange(voice)) return false;
    voices[voice].volume = EffectiveVolume(masterVolume.load(std::memory_order_relaxed), volume);
    return true;
}

bool LSoundPlayer::SetWindow(int16_t voice, const uint8_t* data, uint16_t start, uint16_t length) {
    if (!InRange(voice)) return false;
    SoundVoice& v = voices[voice];
    v.window = data;
    v.windowStart = start;
    v.windowLength = length;
    return true;
}

bool LSoundPlayer::SetSide(int16_t voice, int pan) {
    if (!InRange(voice)) return false;
    voices[voice].side = (pan < 0 || stereo == 0) ? 1 : 0;
    return true;
}

bool LSoundPlayer::StartNote(int16_t voice, uint8_t instrument, int hz, int volume) {
    if (!InRange(voice) || instrument < 1 || instrument > 15) return false;
    const uint8_t* data = nullptr;
    uint16_t length = 0;
    uint16_t loopStart = 0;
    uint16_t loopLength = 0;
    // A synth voice loops its whole waveform; every instrument is one kind or the other.
    if (module->GetSynthWave(instrument, length, data)) {
        loopLength = length;
    } else {
        uint16_t recordVolume = 0;
        module->GetSample(instrument, length, loopStart, loopLength, recordVolume, data);
    }
    SoundVoice& v = voices[voice];
    v.sample = data;
    v.readable = module->BytesFrom(data);
    v.length = length;
    v.loopStart = loopStart;
    v.loopLength = loopLength;
    v.position = 0;
    v.fraction = 0;
    v.window = nullptr;
    v.windowStart = 0;
    v.windowLength = 0;
    v.volume = EffectiveVolume(masterVolume.load(std::memory_order_relaxed), volume);
    v.divisor = DivisorFor(hz);
    v.playing = true;
    return true;
}

const SoundVoice* LSoundPlayer::Voice(int16_t voice) const {
    return InRange(voice) ? &voices[voice] : nullptr;
}

uint8_t LSoundPlayer::HeldByte(const SoundVoice& v) {
    // The window is the Player's own buffer and always readable over its length, even
    // where a sample without a loop has run out underneath it.
    if (WindowCovers(v)) return v.window[v.position - v.windowStart];
    if (v.loopLength <= kNoLoopLength && v.position >= v.length) return kSilence;
    if (v.position >= v.readable) return kSilence;
    return v.sample[v.position];
}

void LSoundPlayer::Advance(SoundVoice& v) {
    do {
        v.fraction -= v.divisor;
        ++v.position;
        if (v.loopLength > kNoLoopLength) {
            if (v.position >= uint32_t(v.loopStart) + v.loopLength) v.position = v.loopStart;
        } else if (v.position >= v.length) {
            v.playing = false;
        }
    } while (v.fraction >= v.divisor);
}

void LSoundPlayer::Publish(int16_t voice) {
    const SoundVoice& v = voices[voice];
    uint32_t kind = kFlat;
    uint32_t offset = 0;
    if (WindowCovers(v)) {
        kind = kWindow;
    } else {
        const uint32_t from = v.length > kLongSample ? v.position : 0;
        if (from < v.readable) {
            kind = kFile;
            offset = module->byteCount - v.readable + from;
        }
    }
    ScopeSlot& slot = scopes[voice];
    slot.fileOffset.store(offset, std::memory_order_relaxed);
    slot.look.store(kind << kKindShift | (uint32_t(v.volume) & kVolumeMask),
                    std::memory_order_relaxed);
}

void LSoundPlayer::PublishWindow(int16_t voice) {
    const SoundVoice& v = voices[voice];
    if (v.window == nullptr || v.windowLength == 0) return;  // never shown
    ScopeSlot& slot = scopes[voice];
    const uint16_t used = v.windowLength < kScopeBytes ? v.windowLength : kScopeBytes;
    if (used == slot.windowCopyLength && std::memcmp(v.window, slot.windowCopy, used) == 0) return;
    for (int k = 0; k < kScopeBytes; ++k) {
        const uint8_t b = k < used ? v.window[k] : kSilence;
        slot.windowCopy[k] = b;
        slot.window[k].store(b, std::memory_order_relaxed);
    }
    slot.windowCopyLength = used;
}

void LSoundPlayer::RenderVoice(SoundVoice& v, int32_t* into) const {
    // Frame 0 takes the plain step: a divisor lowered since the last block may leave
    // the phase at or above it, so that this one frame moves on several positions.
    into[0] += Signed(Scaled(uint32_t(v.volume), HeldByte(v)));
    v.fraction += kPhasePerFrame;
    if (v.fraction >= v.divisor) Advance(v);
    if (!v.playing) return;
    if (v.loopLength > kNoLoopLength) {
        RenderFrom<true>(v, into);
    } else {
        RenderFrom<false>(v, into);
    }
}

// Frames 1..440 of a voice whose phase lies below its divisor. Each frame then moves
// it on by `whole` positions and one more whenever the leftover phase adds up to a
// divisor: the same positions, frame by frame, as stepping one position at a time.
template <bool kLoops>
void LSoundPlayer::RenderFrom(SoundVoice& v, int32_t* into) const {
    Stride stride;
    stride.divisor = v.divisor;
    stride.whole = kPhasePerFrame / v.divisor;
    stride.rest = kPhasePerFrame % v.divisor;
    // A looping voice runs up to its loop end and on from its loop start. A loop end
    // beyond 65535 is never reached: the position wraps at 65536 instead, as if the
    // loop were 0..65535. A voice without a loop stops at its length.
    stride.end = v.length;
    if (kLoops) {
        stride.end = uint32_t(v.loopStart) + v.loopLength;
        stride.span = v.loopLength;
        if (stride.end >= kPositions) stride.end = stride.span = kPositions;
    }
    const uint8_t* window = v.window;
    const uint32_t windowStart = v.windowStart;
    const uint32_t covered = window != nullptr ? v.windowLength : 0;
    const uint8_t* sample = v.sample;
    const uint32_t volume = uint32_t(v.volume);
    // Beyond this the sample reads silence: the file's end, and for a voice without a
    // loop its length (a sample of length 0 plays on silently until its first step).
    const uint32_t audible = kLoops ? v.readable : std::min<uint32_t>(v.readable, v.length);
    uint32_t fraction = v.fraction;
    uint32_t position = v.position;
    bool playing = true;
    if (stride.end <= kDirectPositions && position < stride.end) {
        // Short waveforms and samples: what every position the voice can reach adds,
        // worked out once for the block. (A sample of length 0 still plays at
        // position 0 until its first step, outside them.)
        uint8_t bytes[kDirectPositions];
        const uint32_t fromSample = std::min(stride.end, audible);
        std::memcpy(bytes, sample, fromSample);
        std::memset(bytes + fromSample, kSilence, stride.end - fromSample);
        if (covered != 0 && windowStart < stride.end) {
            std::memcpy(bytes + windowStart, window, std::min(covered, stride.end - windowStart));
        }
        int8_t direct[kDirectPositions];
        for (uint32_t p = 0; p < stride.end; ++p) direct[p] = int8_t(Signed(Scaled(volume, bytes[p])));
        playing = Walk<kLoops>(stride, fraction, position, into, [&](uint32_t p) -> int32_t { return direct[p]; });
    } else {
        int8_t levels[256];
        for (int b = 0; b < 256; ++b) levels[b] = int8_t(Signed(Scaled(volume, uint8_t(b))));
        if (covered == 0 && stride.end <= audible && position < stride.end) {
            // The usual long sample: no window, all of it inside the file.
            playing = Walk<kLoops>(stride, fraction, position, into,
                                   [&](uint32_t p) -> int32_t { return levels[sample[p]]; });
        } else {
            playing = Walk<kLoops>(stride, fraction, position, into, [&](uint32_t p) -> int32_t {
                const uint32_t inWindow = p - windowStart;
                return levels[inWindow < covered ? window[inWindow] : (p < audible ? sample[p] : kSilence)];
            });
        }
    }
    v.position = uint16_t(position);
    v.fraction = fraction;
    v.playing = playing;
}

bool LSoundPlayer::MixBlock() {
    for (auto& channel : sums) std::fill(channel, channel + kBlockFrames, 0);
    for (int16_t voice = 0; voice < voiceCount; ++voice) {
        SoundVoice& v = voices[voice];
        if (v.playing && v.sample != nullptr) RenderVoice(v, sums[v.side == 1 ? 0 : 1]);
    }
    const int own = separation.load(std::memory_order_relaxed);
    if (own >= 100) {
        WriteBlock(sums[0], sums[1], output);
    } else {
        WriteSeparatedBlock(sums[0], sums[1], own < 0 ? 0 : own, output);
    }
    // The voices are rendered one after the other, so the block's frames are all
    // complete only now: the pictures show the state after its last frame.
    const int16_t shown = voiceCount < kScopeVoices ? voiceCount : int16_t(kScopeVoices);
    for (int16_t voice = 0; voice < shown; ++voice) {
        PublishWindow(voice);
        Publish(voice);
    }
    return true;
}

void LSoundPlayer::ReadScope(int voice, uint8_t out[kScopeBytes]) const {
    uint32_t look = kFlat;
    uint32_t offset = 0;
    if (voice >= 0 && voice < kScopeVoices) {
        look = scopes[voice].look.load(std::memory_order_relaxed);
        offset = scopes[voice].fileOffset.load(std::memory_order_relaxed);
    }
    const uint32_t kind = look >> kKindShift;
    const uint32_t volume = look & kVolumeMask;
    if (kind == kWindow) {
        for (int k = 0; k < kScopeBytes; ++k) {
            out[k] = uint8_t(Scaled(volume, scopes[voice].window[k].load(std::memory_order_relaxed)) + kSilence);
        }
        return;
    }
    // The offset and the kind may come from two refreshes; bounding by the file
    // keeps even such a mix inside it.
    const uint32_t available =
        (kind == kFile && offset < module->byteCount) ? module->byteCount - offset : 0;
    for (int k = 0; k < kScopeBytes; ++k) {
        const uint8_t b = uint32_t(k) < available ? module->buffer[offset + k] : kSilence;
        out[k] = uint8_t(Scaled(volume, b) + kSilence);
    }
}
