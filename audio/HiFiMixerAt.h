#pragma once
#include <cstdint>

#include "audio/BandLimitedSteps.h"
#include "audio/HalfBandDecimator.h"
#include "audio/HiFiDesign.h"
#include "audio/HiFiMixer.h"

struct SoundVoice;

// The hi-fi mixer at kRate, 48000 or 44100 frames a second: renders the voices of
// an LSoundPlayer as a hardware DAC would play them, each byte held for exactly
// its time at the voice's own rate, band-limited to 20 kHz so that only the voice's
// own harmonics reach the output, in blocks of 20 ms of stereo frames of signed
// 16-bit samples (960 frames at 48 kHz, 882 at 44.1 kHz). The steps are built at
// twice kRate and decimated, with the filters HiFiDesign gives for the rate.
//
// It owns no voices: it reads the exact mixer's voice state as it stands at the
// start of a block, so it is called just before that mixer's MixBlock, and follows
// each voice's phase (position + fraction / divisor), loop, end and window exactly
// as that MixBlock will. Notes therefore start and stop in the same block in both
// mixers, and the scope, which shows the exact mixer, shows what is heard. Panning,
// master volume (applied in the voices' volumes), loudness and channel separation
// are the exact mixer's: a voice adds volume × (byte - 128) × 2 to its side.
template <int kRateHz>
class HiFiMixerAt final : public HiFiMixer {
public:
    static constexpr int kRate = kRateHz;      // frames per second
    static constexpr int kBlockFrames = HiFiBlock<kRate>::kFrames;  // 20 ms
    static constexpr int kBlockBytes = kBlockFrames * 4;
    static constexpr int kVoices = 4;          // the replay's voices; more are not heard

    HiFiMixerAt() = default;

    void Reset() override;
    void MixBlock(const LSoundPlayer& voices) override;
    const uint8_t* Output() const override { return output; }
    int BlockFrames() const override { return kBlockFrames; }

private:
    // What the output last heard of a voice.
    struct Heard {
        int32_t level = 0;   // volume × (byte - 128), -8192..8128 for volumes 0..64
        int channel = 0;     // 0 left, 1 right
    };

    // Adds the voice's steps over the block, from the level it ended the last one on.
    void RenderVoice(const SoundVoice& v, Heard& heard);
    // Adds the steps of a playing voice from its first move on; `levelAt` gives the
    // level at a position. Returns the level the block ends on.
    template <bool kLoops, class LevelAt>
    int32_t Walk(const SoundVoice& v, int channel, int32_t level, const LevelAt& levelAt);
    // Walk for a voice whose loop ends within the first 256 positions and that is
    // inside it, through tables of its steps; `bytes` holds its first 256 positions.
    int32_t WalkShortLoop(const SoundVoice& v, int channel, const uint8_t* bytes);
    // Cross-mixes the channels (0..100 per cent of their own side) and writes `output`.
    void WriteOutput(int separation);

    static constexpr int kChannels = BandLimitedSteps<kRate>::kChannels;
    static constexpr int kVectorFrames = HiFiBlock<kRate>::kVectorFrames;

    BandLimitedSteps<kRate> steps;            // both channels at twice kRate
    HalfBandDecimator<kRate> decimators[kChannels];
    Heard heard[kVoices];
    float frames[kChannels][kVectorFrames];   // the block at kRate, in whole vectors
    uint8_t output[kVectorFrames * 4] = {};   // the block, then the frames past it of no use
};

using HiFiMixer48 = HiFiMixerAt<48000>;
using HiFiMixer44 = HiFiMixerAt<44100>;
