/*
 * Tests the mixer's construction without a module and its index checks. They cover how frequency,
 * volume, pan and instrument choice set voice fields, and how each output frame is formed from the
 * byte a voice plays. Loops, windows, stops, bytes past the file end and position wrap are
 * included. Most tests start one voice, mix one block, and compare frames with values worked out
 * from divisor = 180633600 / hz and master × min(volume, 64) >> 6. At 22050 Hz a voice plays one
 * byte per frame.
 */
#include "audio/LSoundPlayer.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/audio/LSoundPlayerTestRig.h"

namespace {

constexpr int kFrames = LSoundPlayer::kBlockFrames;

// A 64-byte ramp 1..64 as instrument 1 (no byte is the zero line, so silence shows).
TuneBuilder RampTune() { return TuneBuilder().Sample(1, Ramp(64)); }

// With no module, Init fails and StartNote refuses, yet MixBlock still reports success with an
// all-zero block. Master volume starts at 50.
TEST(LSoundPlayerConstruction, StartsSilentAndInitRefusesWithoutModule) {
    LSoundPlayer orphan(nullptr);
    EXPECT_EQ(orphan.masterVolume.load(), 50);
    EXPECT_FALSE(orphan.Init(4, true));
    EXPECT_TRUE(orphan.MixBlock());
    for (int i = 0; i < LSoundPlayer::kBlockBytes; ++i) ASSERT_EQ(orphan.Output()[i], 0);
    EXPECT_FALSE(orphan.StartNote(0, 1, 22050, 64));
}

TEST(LSoundPlayerConstruction, InitGivesSilentBlockAndFreshVoices) {
    LSoundPlayerTestRig rig(RampTune());
    for (int i = 0; i < LSoundPlayer::kBlockBytes; ++i) ASSERT_EQ(rig.mixer.Output()[i], 0);
    const SoundVoice* v = rig.mixer.Voice(3);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->side, 1);
    EXPECT_FALSE(v->playing);
    EXPECT_EQ(v->sample, nullptr);
    EXPECT_EQ(rig.mixer.Voice(4), nullptr);
    EXPECT_EQ(rig.mixer.Voice(-1), nullptr);
}

TEST(LSoundPlayerVoiceOps, IndexOutOfRangeChangesNothing) {
    LSoundPlayerTestRig rig(RampTune());
    uint8_t window[32] = {};
    // Negative indices, indices just past the end and the int16 extremes all return false.
    for (int16_t voice : {int16_t(-1), int16_t(4), int16_t(INT16_MIN), int16_t(INT16_MAX)}) {
        EXPECT_FALSE(rig.mixer.StopVoice(voice));
        EXPECT_FALSE(rig.mixer.SetFrequency(voice, 22050));
        EXPECT_FALSE(rig.mixer.SetVolume(voice, 64));
        EXPECT_FALSE(rig.mixer.SetWindow(voice, window, 0, 32));
        EXPECT_FALSE(rig.mixer.SetSide(voice, 1));
        EXPECT_FALSE(rig.mixer.StartNote(voice, 1, 22050, 64));
    }
}

TEST(LSoundPlayerVoiceOps, FrequencyGivesDivisor) {
    struct Case {
        int hz;
        uint32_t divisor;
    };
    // Each divisor is the floor of 180633600 / hz: 65535 Hz gives 2756.3, so 2756, and 3 Hz gives
    // 60211200. Zero and negative rates take the 1 Hz divisor, and rates at or above 180633600
    // clamp to 1.
    const Case cases[] = {
        {22050, 8192},    {44100, 4096},         {4096, 44100},    {3, 60211200},
        {0, 180633600},   {-7, 180633600},       {1, 180633600},   {180633600, 1},
        {180633601, 1},   {INT_MAX, 1},          {65535, 2756},
    };
    LSoundPlayerTestRig rig(RampTune());
    for (const Case& c : cases) {
        rig.mixer.SetFrequency(2, c.hz);
        EXPECT_EQ(rig.mixer.Voice(2)->divisor, c.divisor) << c.hz << " Hz";
    }
}

TEST(LSoundPlayerVoiceOps, SidesFollowPanAndStereo) {
    LSoundPlayerTestRig stereo(RampTune(), true);
    LSoundPlayerTestRig mono(RampTune(), false);
    // In stereo, negative pans go to side 1 and zero or positive pans to side 0; mono keeps side 1
    // for every pan.
    for (int pan : {-5, -1, 0, 1, 7}) {
        stereo.mixer.SetSide(1, pan);
        mono.mixer.SetSide(1, pan);
        EXPECT_EQ(stereo.mixer.Voice(1)->side, pan < 0 ? 1 : 0) << pan;
        EXPECT_EQ(mono.mixer.Voice(1)->side, 1) << pan;
    }
}

TEST(LSoundPlayerVoiceOps, StartNoteResetsTheVoiceButKeepsItsSide) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(8)).Sample(2, Ramp(40), 6, 20));
    uint8_t window[32] = {};
    rig.mixer.SetSide(0, 1);
    rig.mixer.StartNote(0, 1, 22050, 64);
    rig.mixer.SetWindow(0, window, 0, 32);
    rig.mixer.MixBlock();
    // Restarting after a block and a window resets the position, fraction and window, and takes
    // the loop from instrument 2, while the side set earlier stays. 11025 Hz gives divisor 16384.
    ASSERT_TRUE(rig.mixer.StartNote(0, 2, 11025, 40));
    const SoundVoice& v = *rig.mixer.Voice(0);
    EXPECT_EQ(v.sample, rig.module.instruments[1].data);
    EXPECT_EQ(v.length, 40);
    EXPECT_EQ(v.loopStart, 6);
    EXPECT_EQ(v.loopLength, 20);
    EXPECT_EQ(v.position, 0);
    EXPECT_EQ(v.fraction, 0u);
    EXPECT_EQ(v.window, nullptr);
    EXPECT_EQ(v.windowStart, 0);
    EXPECT_EQ(v.windowLength, 0);
    EXPECT_EQ(v.volume, 40);
    EXPECT_EQ(v.divisor, 16384u);
    EXPECT_EQ(v.side, 0);
    EXPECT_TRUE(v.playing);
}

TEST(LSoundPlayerVoiceOps, SynthNoteLoopsItsWholeWaveform) {
    std::array<uint8_t, 64> table{};
    LSoundPlayerTestRig rig(TuneBuilder().Table(0, table).Table(1, table).Synth(3, SynthInstrument(1, 48)));
    ASSERT_TRUE(rig.mixer.StartNote(1, 3, 4096, 64));
    const SoundVoice& v = *rig.mixer.Voice(1);
    // Table 1 starts 64 bytes into synthTables, and the 48-byte waveform loops over all of itself
    // from 0.
    EXPECT_EQ(v.sample, rig.module.synthTables + 64);
    EXPECT_EQ(v.length, 48);
    EXPECT_EQ(v.loopStart, 0);
    EXPECT_EQ(v.loopLength, 48);
}

TEST(LSoundPlayerVoiceOps, StartNoteRefusesInstrumentsOutsideOneToFifteen) {
    LSoundPlayerTestRig rig(RampTune());
    rig.mixer.StartNote(0, 1, 22050, 64);
    rig.mixer.MixBlock();
    const SoundVoice before = *rig.mixer.Voice(0);
    // Instruments 0, 16 and 255 return false and leave every checked field as it was after the
    // first block.
    for (uint8_t instrument : {0, 16, 255}) {
        EXPECT_FALSE(rig.mixer.StartNote(0, instrument, 11025, 10)) << int(instrument);
        const SoundVoice& v = *rig.mixer.Voice(0);
        EXPECT_EQ(v.sample, before.sample);
        EXPECT_EQ(v.position, before.position);
        EXPECT_EQ(v.fraction, before.fraction);
        EXPECT_EQ(v.volume, before.volume);
        EXPECT_EQ(v.divisor, before.divisor);
        EXPECT_EQ(v.playing, before.playing);
    }
}

TEST(LSoundPlayerVoiceOps, VolumeAppliesMasterAndCapsAt64) {
    struct Case {
        int master;
        int volume;
        int32_t effective;
    };
    // For example, master 48 with volume 40 gives 48 × 40 >> 6 = 30, and master 50 with 100 is
    // capped to 50 × 64 >> 6 = 50. There is no lower cap, so -10 stays -10. StartNote applies the
    // same rule.
    const Case cases[] = {
        {50, 64, 50}, {64, 64, 64}, {64, 100, 64}, {50, 100, 50},
        {64, 32, 32}, {48, 40, 30}, {0, 64, 0},    {64, -10, -10},
    };
    LSoundPlayerTestRig rig(RampTune());
    for (const Case& c : cases) {
        rig.mixer.masterVolume = c.master;
        rig.mixer.SetVolume(0, c.volume);
        EXPECT_EQ(rig.mixer.Voice(0)->volume, c.effective) << c.master << " " << c.volume;
        rig.mixer.StartNote(1, 1, 22050, c.volume);
        EXPECT_EQ(rig.mixer.Voice(1)->volume, c.effective) << c.master << " " << c.volume;
    }
}

// What one full-swing voice adds to its channel, for the volume scaling with its
// arithmetic shift: (volume × (byte − 128)) >> 6.
TEST(LSoundPlayerMixing, ByteIsScaledByVolumeWithArithmeticShift) {
    struct Case {
        int master;
        int volume;
        uint8_t byte;
        int added;
    };
    // Worked cases: master 50 on byte 255 gives 50 × 127 >> 6 = 99, and on byte 127 gives -50 >> 6
    // = -1. Volume 1 on byte 0 gives -128 >> 6 = -2.
    const Case cases[] = {
        {64, 64, 0, -128},  {64, 64, 255, 127}, {64, 64, 128, 0},  {64, 100, 0, -128},
        {50, 64, 255, 99},  {50, 64, 0, -100},  {64, 32, 129, 0},  {64, 32, 127, -1},
        {64, 1, 0, -2},     {64, 1, 255, 1},    {0, 64, 0, 0},     {50, 64, 127, -1},
    };
    for (const Case& c : cases) {
        LSoundPlayerTestRig rig(TuneBuilder().Sample(1, {c.byte, c.byte}));
        rig.mixer.masterVolume = c.master;
        // At 100 Hz the voice is still on byte 0 in frame 0. rig.Sample gives that frame's channel
        // value, the offset times 128; the right channel stays 0 on the default side.
        rig.mixer.StartNote(0, 1, 100, c.volume);
        rig.mixer.MixBlock();
        EXPECT_EQ(rig.Sample(0, 0), c.added * 128) << c.master << " " << c.volume << " " << int(c.byte);
        EXPECT_EQ(rig.Sample(0, 1), 0);
    }
}

// A voice at f Hz plays byte floor(k × 8192 / divisor) in frame k while that lies
// below the sample length, then falls silent and stops.
TEST(LSoundPlayerMixing, NonLoopingSamplePlaysEachByteForItsFrames) {
    const int rates[] = {22050, 44100, 11025, 8287, 33075, 65535, 5000, 1000};
    for (int hz : rates) {
        LSoundPlayerTestRig rig(RampTune());
        rig.mixer.StartNote(0, 1, hz, 64);
        const uint64_t divisor = 180633600 / hz;
        rig.mixer.MixBlock();
        int sounding = 0;
        for (int k = 0; k < kFrames; ++k) {
            const uint64_t position = uint64_t(k) * 8192 / divisor;
            const int expected = position < 64 ? int(position) + 1 : 128;
            ASSERT_EQ(rig.LeftByte(k), expected) << hz << " Hz, frame " << k;
            sounding += expected != 128;
        }
        // At 1000 Hz the divisor is 180633, so one block covers only 20 positions and the voice is
        // still playing.
        const bool ended = uint64_t(kFrames) * 8192 / divisor >= 64;
        EXPECT_EQ(rig.mixer.Voice(0)->playing, !ended) << hz << " Hz";
        // A 64-byte ramp sounds for 64 frames at 22050 Hz, 32 at 44100 and 128 at 11025.
        const int heard[][2] = {{22050, 64}, {44100, 32}, {11025, 128}};
        for (const auto& h : heard) {
            if (h[0] == hz) {
                EXPECT_EQ(sounding, h[1]) << hz << " Hz";
            }
        }
    }
}

TEST(LSoundPlayerMixing, EndedSampleStopsWithPositionAtItsLength) {
    LSoundPlayerTestRig rig(RampTune());
    // At 22050 Hz each frame completes exactly one step. The 64th frame lands on 64 with no
    // fraction left, and the voice stops.
    rig.mixer.StartNote(0, 1, 22050, 64);
    rig.mixer.MixBlock();
    const SoundVoice& v = *rig.mixer.Voice(0);
    EXPECT_FALSE(v.playing);
    EXPECT_EQ(v.position, 64);
    EXPECT_EQ(v.fraction, 0u);
}

TEST(LSoundPlayerMixing, FastVoiceRunsPastTheLengthWithinOneFrame) {
    // At 3 × 22050 Hz the last frame steps from 63 over 64 to 66 in one go.
    LSoundPlayerTestRig rig(RampTune());
    // 66150 Hz gives divisor 2730, just over three positions per frame, so frame 21 plays position
    // 63 (byte 64).
    rig.mixer.StartNote(0, 1, 3 * 22050, 64);
    rig.mixer.MixBlock();
    EXPECT_EQ(rig.LeftByte(21), 64);
    EXPECT_EQ(rig.LeftByte(22), 128);
    EXPECT_EQ(rig.mixer.Voice(0)->position, 66);
    EXPECT_FALSE(rig.mixer.Voice(0)->playing);
}

TEST(LSoundPlayerMixing, LoopRepeatsLoopStartToLoopEnd) {
    struct Case {
        uint16_t loopStart;
        uint16_t loopLength;
    };
    // Loop lengths of 2 and less do not loop; a loop may reach past the sample's end.
    const Case cases[] = {{4, 8}, {0, 64}, {60, 4}, {10, 2}, {0, 0}, {50, 20}};
    for (const Case& c : cases) {
        LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(64), c.loopStart, c.loopLength)
                                    .Sample(2, Ramp(16, 100)));
        rig.mixer.StartNote(0, 1, 22050, 64);
        rig.mixer.MixBlock();
        const uint8_t* file = rig.module.instruments[0].data;
        int position = 0;
        for (int k = 0; k < kFrames; ++k) {
            int expected = 128;
            // With loop end 70 past the 64 bytes, positions 64..69 read the file's next bytes,
            // here sample 2's.
            if (c.loopLength > 2 || position < 64) expected = file[position];
            ASSERT_EQ(rig.LeftByte(k), expected) << c.loopStart << "+" << c.loopLength << " frame " << k;
            ++position;
            if (c.loopLength > 2 && position >= c.loopStart + c.loopLength) position = c.loopStart;
        }
    }
}

// Position 0 already equals the length, so frame 0 is silent, and its one step to 1 stops the
// voice.
TEST(LSoundPlayerMixing, LengthZeroSampleIsSilentAndStopsAfterOneFrame) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, {}).Sample(2, Ramp(8)));
    ASSERT_TRUE(rig.mixer.StartNote(0, 1, 22050, 64));
    EXPECT_TRUE(rig.mixer.Voice(0)->playing);
    rig.mixer.MixBlock();
    for (int k = 0; k < kFrames; ++k) ASSERT_EQ(rig.Sample(k, 0), 0) << k;
    EXPECT_FALSE(rig.mixer.Voice(0)->playing);
    EXPECT_EQ(rig.mixer.Voice(0)->position, 1);
}

// Two voices per side at byte 0 give 2 × -128 × 128 = -32768 on each channel.
TEST(LSoundPlayerMixing, FourVoicesAtFullNegativeSwingReachMinus32768) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, {0, 0, 0, 0}, 0, 4));
    const int pans[] = {-1, 1, 1, -1};
    for (int16_t v = 0; v < 4; ++v) {
        rig.mixer.SetSide(v, pans[v]);
        rig.mixer.StartNote(v, 1, 8000, 64);
    }
    rig.mixer.MixBlock();
    const uint8_t* out = rig.mixer.Output();
    for (int k = 0; k < kFrames; ++k) {
        ASSERT_EQ(out[4 * k + 0], 0x00) << k;  // little-endian -32768, left
        ASSERT_EQ(out[4 * k + 1], 0x80) << k;
        ASSERT_EQ(out[4 * k + 2], 0x00) << k;  // and right
        ASSERT_EQ(out[4 * k + 3], 0x80) << k;
    }
}

TEST(LSoundPlayerMixing, OutputIsLittleEndianLeftThenRight) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, {129, 129}).Sample(2, {127, 127}));
    rig.mixer.SetSide(1, 1);
    rig.mixer.StartNote(0, 1, 100, 64);  // left +1: 128 = 0x0080
    rig.mixer.StartNote(1, 2, 100, 64);  // right -1: -128 = 0xFF80
    rig.mixer.MixBlock();
    const uint8_t* out = rig.mixer.Output();
    EXPECT_EQ(out[0], 0x80);
    EXPECT_EQ(out[1], 0x00);
    EXPECT_EQ(out[2], 0x80);
    EXPECT_EQ(out[3], 0xFF);
}

TEST(LSoundPlayerMixing, MonoPutsEveryVoiceLeftAndKeepsRightSilent) {
    // In mono all three voices land left, and byte 138 adds 10 each: 30 × 128 in all.
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, {138, 138, 138, 138}, 0, 4), false);
    const int pans[] = {-1, 1, 1, -1};
    for (int16_t v = 0; v < 3; ++v) {
        rig.mixer.SetSide(v, pans[v]);
        rig.mixer.StartNote(v, 1, 100, 64);
    }
    rig.mixer.MixBlock();
    for (int k = 0; k < kFrames; ++k) {
        ASSERT_EQ(rig.Sample(k, 0), 3 * 10 * 128) << k;
        ASSERT_EQ(rig.Sample(k, 1), 0) << k;
    }
}

TEST(LSoundPlayerMixing, StopVoiceSilencesButKeepsTheVoiceData) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(200, 0, 1), 0, 200));
    // 4410 Hz gives divisor 40960, about 88 positions a block, well inside the 200 bytes.
    rig.mixer.StartNote(0, 1, 4410, 64);
    rig.mixer.MixBlock();
    const SoundVoice before = *rig.mixer.Voice(0);
    const auto scope = rig.Scope(0);
    EXPECT_TRUE(rig.mixer.StopVoice(0));
    rig.mixer.MixBlock();
    for (int k = 0; k < kFrames; ++k) ASSERT_EQ(rig.Sample(k, 0), 0) << k;
    const SoundVoice& v = *rig.mixer.Voice(0);
    EXPECT_FALSE(v.playing);
    EXPECT_EQ(v.sample, before.sample);
    EXPECT_EQ(v.position, before.position);
    EXPECT_EQ(v.fraction, before.fraction);
    EXPECT_EQ(v.volume, before.volume);
    EXPECT_EQ(rig.Scope(0), scope);
}

TEST(LSoundPlayerMixing, ChangesBetweenBlocksCarryPositionOn) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(254, 1, 1), 0, 254));
    // At 11025 Hz the divisor is 16384, so 441 frames leave position 220 with half a step (8192)
    // in fraction.
    rig.mixer.StartNote(0, 1, 11025, 64);
    rig.mixer.MixBlock();
    EXPECT_EQ(rig.mixer.Voice(0)->position, 220);
    EXPECT_EQ(rig.mixer.Voice(0)->fraction, 8192u);
    rig.mixer.SetFrequency(0, 22050);  // the half-way phase completes two steps in frame 0
    rig.mixer.masterVolume = 32;       // not applied until the next volume change
    rig.mixer.MixBlock();
    // Frame 0 plays 220 (byte 221) and then steps twice to 222, so frame 1 plays byte 223 and
    // frame 2 byte 224.
    EXPECT_EQ(rig.LeftByte(0), 221);
    EXPECT_EQ(rig.LeftByte(1), 223);
    EXPECT_EQ(rig.LeftByte(2), 224);
    // This SetVolume picks up master 32, giving 32 × 64 >> 6 = 32 for the next block's bytes.
    rig.mixer.SetVolume(0, 64);
    const int position = rig.mixer.Voice(0)->position;
    rig.mixer.MixBlock();
    EXPECT_EQ(rig.Sample(0, 0), ((position + 1 - 128) * 32 >> 6) * 128);
}

TEST(LSoundPlayerMixing, WindowReplacesTheBytesItCovers) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(64), 0, 64));
    uint8_t window[32];
    for (int i = 0; i < 32; ++i) window[i] = uint8_t(200 + i);
    rig.mixer.StartNote(0, 1, 22050, 64);
    // The window covers positions 8..23 of each 64-frame pass of the looping ramp, so those frames
    // play window[position - 8].
    rig.mixer.SetWindow(0, window, 8, 16);
    rig.mixer.MixBlock();
    for (int k = 0; k < 128; ++k) {
        const int p = k % 64;
        const int expected = (p >= 8 && p < 24) ? 200 + p - 8 : p + 1;
        ASSERT_EQ(rig.LeftByte(k), expected) << k;
    }
    // A window of length 0 or without data covers nothing.
    for (uint16_t length : {0, 16}) {
        rig.mixer.StartNote(0, 1, 22050, 64);
        rig.mixer.SetWindow(0, length ? nullptr : window, 0, length);
        rig.mixer.MixBlock();
        for (int k = 0; k < 64; ++k) ASSERT_EQ(rig.LeftByte(k), k + 1) << k;
    }
}

TEST(LSoundPlayerMixing, WindowIsReadWhereASampleWithoutLoopHasRunOut) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, {}).Sample(2, Ramp(8)));
    uint8_t window[32];
    for (int i = 0; i < 32; ++i) window[i] = uint8_t(90 + i);
    // The window covers position 0 of the empty sample, so frame 0 plays window[0] = 90 before its
    // step stops the voice.
    rig.mixer.StartNote(0, 1, 22050, 64);
    rig.mixer.SetWindow(0, window, 0, 32);
    rig.mixer.MixBlock();
    EXPECT_EQ(rig.LeftByte(0), 90);
    EXPECT_EQ(rig.LeftByte(1), 128);
    EXPECT_FALSE(rig.mixer.Voice(0)->playing);
}

TEST(LSoundPlayerMixing, BytesPastTheFileEndSoundSilent) {
    // The last sample of the file loops over 16 bytes of which only 4 exist.
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, {10, 20, 30, 40}, 0, 16));
    rig.mixer.StartNote(0, 1, 22050, 64);
    rig.mixer.MixBlock();
    for (int k = 0; k < kFrames; ++k) {
        const int p = k % 16;
        // Looping one byte per frame, positions 4..15 lie past the file and sound 128.
        ASSERT_EQ(rig.LeftByte(k), p < 4 ? 10 * (p + 1) : 128) << k;
    }
}

TEST(LSoundPlayerMixing, SynthWaveformBeyondTheFileIsSilent) {
    std::array<uint8_t, 64> table;
    table.fill(200);
    // Instrument 1 reads table 0 and 64 bytes past it; instrument 2 names table 9.
    LSoundPlayerTestRig rig(
        TuneBuilder().Table(0, table).Synth(1, SynthInstrument(0, 128)).Synth(2, SynthInstrument(9, 64)));
    // Length 128 over one 64-byte table puts the second half past the file, where it sounds 128.
    rig.mixer.StartNote(0, 1, 22050, 64);
    rig.mixer.MixBlock();
    for (int k = 0; k < kFrames; ++k) ASSERT_EQ(rig.LeftByte(k), k % 128 < 64 ? 200 : 128) << k;
    // Table 9 lies wholly past the file, so the voice adds nothing and its picture matches idle
    // voice 3's.
    rig.mixer.StartNote(0, 2, 22050, 64);
    rig.mixer.MixBlock();
    for (int k = 0; k < kFrames; ++k) ASSERT_EQ(rig.Sample(k, 0), 0) << k;
    EXPECT_EQ(rig.Scope(0), rig.Scope(3));  // flat, like an idle voice
}

TEST(LSoundPlayerMixing, PositionWrapsAt65536WhenTheLoopEndLiesBeyond) {
    LSoundPlayerTestRig rig(TuneBuilder().Sample(1, Ramp(64)).RecordByte(1, 26, 0xFF)
                                .RecordByte(1, 27, 0xF0).RecordByte(1, 28, 0x7F));
    ASSERT_EQ(rig.module.instruments[0].loopStart, 0xFFF0);
    // The patched record bytes give loopStart 0xFFF0. With the loop end past 65535, the 16-bit
    // position wraps to 0 instead of looping, and a loop length above 2 keeps the voice playing.
    rig.mixer.StartNote(0, 1, 65535, 64);
    for (int block = 0; block < 60; ++block) rig.mixer.MixBlock();
    // 65535 Hz gives divisor 2756, and 60 × 441 × 8192 / 2756 = 78650 steps, so the position ends
    // at 78650 − 65536 = 13114.
    const uint64_t steps = uint64_t(60) * kFrames * 8192 / (180633600 / 65535);
    EXPECT_GT(steps, 65536u);
    EXPECT_TRUE(rig.mixer.Voice(0)->playing);
    EXPECT_EQ(rig.mixer.Voice(0)->position, steps % 65536);
}

}  // namespace
