/*
 * The main thread mixes 200 blocks while changing a window and a volume between them. Meanwhile a
 * reader thread calls ReadScope for all four voices until told to stop. After the join, one more
 * block checks that the picture still follows the plain rule.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/audio/LSoundPlayerTestRig.h"

namespace {

// The scope reads on another thread while the mixer keeps mixing; run under the
// thread sanitizer this shows that the sharing is free of data races.
TEST(LSoundPlayerScopeThread, ReadingWhileMixingIsRaceFree) {
    std::array<uint8_t, 64> table;
    for (int i = 0; i < 64; ++i) table[i] = uint8_t(i * 4);
    LSoundPlayerTestRig rig(TuneBuilder().Table(0, table).Synth(1, SynthInstrument(0, 64))
                                .Sample(2, Ramp(250, 1, 1), 0, 250));
    uint8_t window[32] = {};
    rig.mixer.StartNote(0, 1, 30000, 64);
    rig.mixer.StartNote(1, 2, 7000, 64);
    std::atomic<bool> done{false};
    std::thread reader([&] {
        uint8_t out[32];
        while (!done.load()) {
            for (int v = 0; v < 4; ++v) rig.mixer.ReadScope(v, out);
        }
    });
    for (int block = 0; block < 200; ++block) {
        rig.mixer.MixBlock();
        window[block % 32] = uint8_t(block);
        rig.mixer.SetWindow(0, window, 0, 32);
        rig.mixer.SetVolume(1, block % 65);
    }
    // done is atomic, so the reader sees it without a race. The join comes before the final check,
    // so no read overlaps it.
    done = true;
    reader.join();
    rig.mixer.MixBlock();
    const int position = rig.mixer.Voice(1)->position;
    std::array<uint8_t, 32> expected;
    for (int k = 0; k < 32; ++k) {
        const int b = position + k < 250 ? rig.module.instruments[1].data[position + k] : 128;
        // The last volume set was 199 % 65 = 4. The 250-byte sample is longer than 128, so the
        // picture starts at the position and shows 128 past byte 250.
        expected[k] = uint8_t((((199 % 65) * (b - 128)) >> 6) + 128);
    }
    EXPECT_EQ(rig.Scope(1), expected);
}

}  // namespace
