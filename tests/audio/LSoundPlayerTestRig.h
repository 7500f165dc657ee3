#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "audio/LSoundPlayer.h"
#include "module/Module.h"
#include "tests/support/TuneBuilder.h"

// A parsed test tune and a four-voice mixer over it, at full master volume so that a
// voice at volume 64 adds exactly (byte - 128) to its channel.
struct LSoundPlayerTestRig {
    explicit LSoundPlayerTestRig(const TuneBuilder& tune, bool stereo = true)
        : bytes(tune.Build()), module(bytes.data(), uint32_t(bytes.size())), mixer(&module) {
        EXPECT_EQ(module.Parse(), 0) << module.RefusalReason();
        EXPECT_TRUE(mixer.Init(4, stereo));
        mixer.masterVolume = 64;
    }

    // Signed 16-bit sample of `frame` (0..440) of the last block; channel 0 left, 1 right.
    int Sample(int frame, int channel) const {
        const uint8_t* at = mixer.Output() + 4 * frame + 2 * channel;
        return int16_t(uint16_t(at[0] | at[1] << 8));
    }

    // The sample byte a single full-volume voice sounded on the left in `frame`.
    int LeftByte(int frame) const { return Sample(frame, 0) / 128 + 128; }

    std::array<uint8_t, 32> Scope(int voice) const {
        std::array<uint8_t, 32> out{};
        mixer.ReadScope(voice, out.data());
        return out;
    }

    std::vector<uint8_t> bytes;  // the tune file, parsed in place
    Module module;
    LSoundPlayer mixer;
};

// Sample bytes first, first + step, ... (modulo 256), `count` of them.
inline std::vector<uint8_t> Ramp(int count, int first = 1, int step = 1) {
    std::vector<uint8_t> bytes(count);
    for (int i = 0; i < count; ++i) bytes[i] = uint8_t(first + step * i);
    return bytes;
}
