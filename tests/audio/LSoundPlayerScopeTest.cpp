/*
 * Checks the 32-byte picture each voice publishes after a block. It tests which source the picture
 * shows (window, sample from its position, or sample from byte 0), at what volume, and where it
 * turns into the flat 128 line. Expected pictures come from ShownFrom, which scales bytes with the
 * same rule the mixer uses for sound.
 */
#include <gtest/gtest.h>

#include "tests/audio/LSoundPlayerTestRig.h"

namespace {

using Scope = std::array<uint8_t, 32>;

// Snapshot byte of file or window byte b at volume v.
uint8_t Shown(int volume, int b) { return uint8_t(((volume * (b - 128)) >> 6) + 128); }

// The 32 bytes from `source` scaled by `volume`, 128 from byte `available` on.
Scope ShownFrom(const uint8_t* source, int volume, int available = 32) {
    Scope s;
    for (int k = 0; k < 32; ++k) s[k] = Shown(volume, k < available ? source[k] : 128);
    return s;
}

// The picture of a voice that has nothing to show.
Scope Flat() {
    Scope s;
    s.fill(128);
    return s;
}

TEST(LSoundPlayerScope, IdleVoicesAndOutOfRangeVoicesShowAFlatLine) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(64)));
    EXPECT_EQ(rig.Scope(0), Flat());  // before any block
    rig.mixer.MixBlock();
    // Indices outside 0..3 read as the flat line rather than failing.
    for (int voice : {0, 3, -1, 4, 1000}) EXPECT_EQ(rig.Scope(voice), Flat()) << voice;
}

TEST(LSoundPlayerScope, ShortSampleShowsFromItsFirstByteWherever) {
    // 128 bytes or fewer: the picture starts at byte 0 and runs on into the next sample.
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(128, 2, 1), 0, 128)
                                .Sample(2, Ramp(40, 250, -3)));
    // A 128-byte sample is not longer than 128, so its picture stays at byte 0 although the
    // looping position keeps moving.
    rig.mixer.StartNote(0, 1, 10000, 48);
    for (int block = 0; block < 3; ++block) {
        rig.mixer.MixBlock();
        ASSERT_NE(rig.mixer.Voice(0)->position, 0);
        EXPECT_EQ(rig.Scope(0), ShownFrom(rig.module.instruments[0].data, 48)) << block;
    }
    rig.mixer.StartNote(1, 2, 22050, 64);
    rig.mixer.MixBlock();
    EXPECT_EQ(rig.Scope(1), ShownFrom(rig.module.instruments[1].data, 64));
}

TEST(LSoundPlayerScope, LongSampleShowsFromItsPosition) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(130, 3, 1)).Sample(2, Ramp(100, 7, 2)));
    const uint8_t* data = rig.module.instruments[0].data;
    rig.mixer.StartNote(2, 1, 2205, 64);  // 44.1 positions a block
    rig.mixer.MixBlock();
    // At 2205 Hz the divisor is 81920, a tenth of a position per frame. So 441 frames reach 44.1,
    // and the carried fraction brings two blocks to 88.2.
    ASSERT_EQ(rig.mixer.Voice(2)->position, 44);
    EXPECT_EQ(rig.Scope(2), ShownFrom(data + 44, 64));
    // The picture uses the voice's volume, which only SetVolume changes, so the second block shows
    // at 21.
    rig.mixer.SetVolume(2, 21);
    rig.mixer.MixBlock();
    ASSERT_EQ(rig.mixer.Voice(2)->position, 88);
    EXPECT_EQ(rig.Scope(2), ShownFrom(data + 88, 21));
    // Past the sample's end the picture shows the file's next bytes, and 128 past its end.
    rig.mixer.MixBlock();
    rig.mixer.MixBlock();
    // The third block would reach 132.3, but the sample stops at 130 and a stopped voice no longer
    // moves.
    ASSERT_FALSE(rig.mixer.Voice(2)->playing);
    ASSERT_EQ(rig.mixer.Voice(2)->position, 130);
    EXPECT_EQ(rig.Scope(2), ShownFrom(data + 130, 21));
    rig.mixer.StartNote(2, 2, 22050, 64);  // 100 bytes: the picture starts at byte 0
    rig.mixer.MixBlock();
    EXPECT_EQ(rig.Scope(2), ShownFrom(rig.module.instruments[1].data, 64));
}

TEST(LSoundPlayerScope, LongSampleNearTheFileEndShowsSilenceBeyondIt) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(200, 1, 1), 0, 200));
    const uint8_t* data = rig.module.instruments[0].data;
    // At 9000 Hz the divisor is 20070, and 441 × 8192 / 20070 puts the position at 180. Only 20
    // bytes remain before the end, so bytes 20..31 of the picture are 128.
    rig.mixer.StartNote(0, 1, 9000, 64);  // 180 positions a block
    rig.mixer.MixBlock();
    const int p = rig.mixer.Voice(0)->position;
    ASSERT_EQ(p, 180);
    EXPECT_EQ(rig.Scope(0), ShownFrom(data + p, 64, 200 - p));
}

TEST(LSoundPlayerScope, WindowShowsWhileItCoversThePosition) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(200, 1, 1), 0, 200));
    const uint8_t* data = rig.module.instruments[0].data;
    uint8_t window[32];
    for (int i = 0; i < 32; ++i) window[i] = uint8_t(255 - 5 * i);
    rig.mixer.StartNote(0, 1, 2205, 40);
    rig.mixer.SetWindow(0, window, 30, 32);  // covers positions 30..61
    rig.mixer.MixBlock();                    // ends at 44
    // The window shows from its own first byte, not from position minus windowStart.
    EXPECT_EQ(rig.Scope(0), ShownFrom(window, 40));
    rig.mixer.MixBlock();  // ends at 88: the sample shows again
    EXPECT_EQ(rig.Scope(0), ShownFrom(data + 88, 40));
}

TEST(LSoundPlayerScope, WindowShorterThan32ShowsSilenceAfterIt) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(64), 0, 64));
    uint8_t window[32];
    for (int i = 0; i < 32; ++i) window[i] = uint8_t(i * 7);
    // At 100 Hz a block moves only two positions, so the position stays inside the 10-byte window.
    rig.mixer.StartNote(0, 1, 100, 64);
    rig.mixer.SetWindow(0, window, 0, 10);
    rig.mixer.MixBlock();
    EXPECT_EQ(rig.Scope(0), ShownFrom(window, 64, 10));
}

TEST(LSoundPlayerScope, WindowChangesShowFromTheNextBlock) {
    // The replay routine reshapes its working copy in place between blocks.
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(32), 0, 32));
    uint8_t window[32];
    for (int i = 0; i < 32; ++i) window[i] = uint8_t(i);
    // At 4096 Hz a block covers about 82 positions, but the 32-byte loop keeps the position in
    // 0..31, inside the window.
    rig.mixer.StartNote(0, 1, 4096, 64);
    rig.mixer.SetWindow(0, window, 0, 32);
    rig.mixer.MixBlock();
    // The picture is copied through the window pointer at the end of MixBlock, so the edits below
    // show only once the next block has run.
    EXPECT_EQ(rig.Scope(0), ShownFrom(window, 64));
    window[31] = 250;
    window[0] = 3;
    rig.mixer.MixBlock();
    EXPECT_EQ(rig.Scope(0), ShownFrom(window, 64));
    uint8_t other[32] = {};
    rig.mixer.SetWindow(0, other, 0, 32);
    rig.mixer.MixBlock();
    EXPECT_EQ(rig.Scope(0), ShownFrom(other, 64));
}

TEST(LSoundPlayerScope, IdleVoiceWithAWindowShowsTheWindow) {
    // The picture does not look at `playing` nor at the sample pointer.
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(32)));
    uint8_t window[32];
    for (int i = 0; i < 32; ++i) window[i] = uint8_t(100 + i);
    rig.mixer.masterVolume = 32;
    // Voice 1 was never started, but its volume (64 at master 32 gives 32) and a window covering
    // position 0 still make a picture.
    rig.mixer.SetVolume(1, 64);
    rig.mixer.SetWindow(1, window, 0, 32);
    rig.mixer.MixBlock();
    EXPECT_EQ(rig.Scope(1), ShownFrom(window, 32));
}

TEST(LSoundPlayerScope, StoppedVoiceKeepsShowingItsWaveform) {
    std::array<uint8_t, 64> table;
    for (int i = 0; i < 64; ++i) table[i] = uint8_t(4 * i);
    LSoundPlayerTestRig rig(TuneBuilder().Table(0, table).Synth(1, SynthInstrument(0, 64)));
    rig.mixer.StartNote(3, 1, 8000, 50);
    rig.mixer.MixBlock();
    const Scope playing = rig.Scope(3);
    EXPECT_EQ(playing, ShownFrom(rig.module.synthTables, 50));
    // Stopping keeps the position, sample and volume, so the next block repeats the same picture.
    rig.mixer.StopVoice(3);
    rig.mixer.MixBlock();
    EXPECT_EQ(rig.Scope(3), playing);
}

TEST(LSoundPlayerScope, ShortSampleAtTheFileEndShowsSilenceBeyondIt) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(10, 60, 5)));
    // The 10-byte sample ends within the block; its picture is those 10 bytes, then 128.
    rig.mixer.StartNote(0, 1, 22050, 64);
    rig.mixer.MixBlock();
    ASSERT_FALSE(rig.mixer.Voice(0)->playing);
    EXPECT_EQ(rig.Scope(0), ShownFrom(rig.module.instruments[0].data, 64, 10));
}

}  // namespace
