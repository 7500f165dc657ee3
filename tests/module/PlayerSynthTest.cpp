// The five synth modulators: ADSR, LFO, EG, FX and MOD, and their bounds.
#include <gtest/gtest.h>

#include "tests/module/PlayerRig.h"

namespace {

// Table 1 as a waveform: entry k is 8k for k = 0..31.
std::vector<uint8_t> Ramp() {
    std::vector<uint8_t> bytes(32);
    for (int k = 0; k < 32; ++k) bytes[k] = uint8_t(8 * k);
    return bytes;
}

// Instrument 1 is `sound`; row 0 of the one position plays note 13 with it.
TuneBuilder SynthTune(const Instrument& sound) {
    TuneBuilder tune;
    tune.Synth(1, sound).Position({1}).Row(1, 0, 13, 1, 0, 0);
    return tune;
}

// Copies voice v's 32-byte working waveform, the buffer that EG, FX and MOD reshape and that the
// mixer window points at.
std::vector<uint8_t> Wave(const Player& player, int v) {
    return std::vector<uint8_t>(player.waves[v], player.waves[v] + 32);
}

// Volumes are (entry × 64) >> 8, so 255, 128, 64 and 0 give 63, 32, 16 and 0. The first entry
// applies on tick 6 and each entry holds adsrSpeed ticks. Control 1 stays on the last entry, 2
// starts the table again, and 0 leaves the instrument volume at 64.
TEST(PlayerSynth, AdsrSetsTheVolumeFromItsTable) {
    const struct {
        uint8_t control, speed;
        int32_t start;
        int32_t volumes[10];  // after ticks 7..16
    } cases[] = {
        {1, 1, 63, {63, 32, 16, 0, 0, 0, 0, 0, 0, 0}},
        {2, 1, 63, {63, 32, 16, 0, 63, 32, 16, 0, 63, 32}},
        {1, 2, 63, {63, 63, 63, 32, 32, 16, 16, 0, 0, 0}},
        {0, 1, 64, {64, 64, 64, 64, 64, 64, 64, 64, 64, 64}},
    };
    for (const auto& c : cases) {
        Instrument s = SynthInstrument();
        s.waveTable = 1;
        s.adsrControl = c.control;
        s.adsrTable = 0;
        s.adsrLength = 4;
        s.adsrSpeed = c.speed;
        PlayerRig rig(SynthTune(s).Table(0, {255, 128, 64, 0}).Table(1, Ramp()));
        rig.Ticks(6);
        EXPECT_EQ(rig.Voice(0).volume, c.start) << int(c.control) << "/" << int(c.speed);
        for (int t = 0; t < 10; ++t) {
            rig.Ticks(1);
            EXPECT_EQ(rig.Voice(0).volume, c.volumes[t])
                << int(c.control) << "/" << int(c.speed) << " tick " << 7 + t;
        }
    }
}

// Row 2, read on tick 18, holds effect 14, and the one-pass table has already ended at 0 by then;
// the volume runs 63, 32, 16, 0 again from tick 19.
TEST(PlayerSynth, EffectFourteenRunsTheAdsrAgain) {
    Instrument s = SynthInstrument();
    s.adsrControl = 1;
    s.adsrLength = 4;
    s.adsrSpeed = 1;
    PlayerRig rig(SynthTune(s).Table(0, {255, 128, 64, 0}).Row(1, 2, 0, 0, 14, 0));
    rig.Ticks(18);
    EXPECT_EQ(rig.Voice(0).volume, 0);
    const int32_t volumes[] = {63, 32, 16, 0, 0};
    for (int32_t volume : volumes) {
        rig.Ticks(1);
        EXPECT_EQ(rig.Voice(0).volume, volume);
    }
}

// The mixer period is note 13's 428 plus (entry - 128) / depth, with depth 0 acting as 1 and the
// division truncating toward zero. Entry 1 with depth 2 gives -127 / 2 = -63, so period 365; the
// stored period stays 428.
TEST(PlayerSynth, LfoMovesThePitchByTableEntryOverDepth) {
    const struct { uint8_t entry, depth; uint16_t period; } cases[] = {
        {128, 1, 428}, {255, 1, 555}, {255, 0, 555}, {0, 2, 364},
        {1, 2, 365},   {200, 3, 452}, {0, 255, 428},
    };
    for (const auto& c : cases) {
        Instrument s = SynthInstrument();
        s.waveTable = 1;
        s.lfoControl = 2;
        s.lfoTable = 2;
        s.lfoLength = 1;
        s.lfoSpeed = 1;
        s.lfoDepth = c.depth;
        PlayerRig rig(SynthTune(s).Table(1, Ramp()).Table(2, {c.entry}));
        rig.Ticks(7);
        EXPECT_EQ(rig.Voice(0).divisor, PlayerRig::DivisorOfPeriod(c.period))
            << int(c.entry) << "/" << int(c.depth);
        EXPECT_EQ(rig.State(0).period, 428);
    }
}

// With lfoDelay 1, tick 7 still plays 428. Entries 255 and 0 then give 555 and 300 on ticks 8 and
// 9, after which the one pass holds 300 and lfoControl drops to 0.
TEST(PlayerSynth, OnePassLfoStopsWhereItEnded) {
    Instrument s = SynthInstrument();
    s.lfoControl = 1;
    s.lfoTable = 2;
    s.lfoLength = 2;
    s.lfoSpeed = 1;
    s.lfoDelay = 1;
    PlayerRig rig(SynthTune(s).Table(2, {255, 0}));
    rig.Ticks(6);
    EXPECT_EQ(rig.Voice(0).divisor, PlayerRig::DivisorOfPeriod(428));
    const uint16_t periods[] = {428, 555, 300, 300, 300};  // after ticks 7..11
    for (uint16_t period : periods) {
        rig.Ticks(1);
        EXPECT_EQ(rig.Voice(0).divisor, PlayerRig::DivisorOfPeriod(period));
    }
    EXPECT_EQ(rig.State(0).lfoControl, 0);
}

// The EG entry divided by 8 is the count of leading bytes set to 255 minus their value, so 8
// inverts one byte and 255 inverts 31. Before the first step the mixer has no window; afterwards
// it plays the whole 32-byte copy.
TEST(PlayerSynth, EgInvertsTheFirstBytesOfAFreshCopy) {
    const struct { uint8_t entry; int inverted; } cases[] = {
        {0, 0}, {7, 0}, {8, 1}, {128, 16}, {255, 31},
    };
    for (const auto& c : cases) {
        Instrument s = SynthInstrument();
        s.waveTable = 1;
        s.egControl = 1;
        s.egTable = 2;
        s.egLength = 1;
        s.egSpeed = 1;
        PlayerRig rig(SynthTune(s).Table(1, Ramp()).Table(2, {c.entry}));
        rig.Ticks(6);
        EXPECT_EQ(Wave(rig.player, 0), Ramp());
        EXPECT_EQ(rig.Voice(0).window, nullptr);
        rig.Ticks(1);
        std::vector<uint8_t> expected = Ramp();
        for (int k = 0; k < c.inverted; ++k) expected[k] = uint8_t(255 - expected[k]);
        EXPECT_EQ(Wave(rig.player, 0), expected) << int(c.entry);
        EXPECT_EQ(rig.Voice(0).window, rig.player.waves[0]);
        EXPECT_EQ(rig.Voice(0).windowStart, 0);
        EXPECT_EQ(rig.Voice(0).windowLength, 32);
    }
}

// EG repeats every 3 ticks while FX averages every tick. Each EG step copies the table afresh
// before averaging, so tick 10 yields the same bytes as tick 7 despite the two averages between
// them.
TEST(PlayerSynth, EgStepDiscardsEarlierReshaping) {
    Instrument s = SynthInstrument();
    s.waveTable = 1;
    s.egControl = 2;
    s.egTable = 2;
    s.egLength = 1;
    s.egSpeed = 3;
    s.fxControl = 1;
    s.fxSpeed = 1;
    std::vector<uint8_t> alternating(32);
    for (int k = 0; k < 32; ++k) alternating[k] = k % 2 ? 255 : 0;
    PlayerRig rig(SynthTune(s).Table(1, alternating).Table(2, {0}));
    rig.Ticks(7);  // EG copy, then one average
    const std::vector<uint8_t> once = Wave(rig.player, 0);
    rig.Ticks(2);  // two more averages
    EXPECT_NE(Wave(rig.player, 0), once);
    rig.Ticks(1);  // EG copy again, then one average
    EXPECT_EQ(Wave(rig.player, 0), once);
}

// The expected bytes follow from keeping bytes 0 and 31 and replacing each byte between them with
// the truncated mean of its already smoothed left neighbour and its unchanged right neighbour: (0
// + 0) / 2 = 0, (0 + 255) / 2 = 127, (127 + 0) / 2 = 63.
TEST(PlayerSynth, AverageSmoothsLeftToRightInPlace) {
    PlayerRig rig(SampleTune().Position({1}));
    for (int k = 0; k < 32; ++k) rig.player.waves[2][k] = k % 2 ? 255 : 0;
    rig.player.Average(2);
    const uint8_t* w = rig.player.waves[2];
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[1], 0);
    EXPECT_EQ(w[2], 127);
    EXPECT_EQ(w[3], 63);
    EXPECT_EQ(w[4], 159);
    EXPECT_EQ(w[5], 79);
    EXPECT_EQ(w[31], 255);
}

// A byte at or above the target, compared unsigned, drops by the step, and a byte below it rises,
// wrapping at 8 bits. For example, 10 at target 10 goes to 6 and back to 10, and 250 rises past
// 255 to 4. Inverted morphs use 255 - entry as the target.
TEST(PlayerSynth, MorphStepsAroundItsTargetAndWraps) {
    const struct {
        uint8_t start, entry;
        bool inverted;
        uint8_t step, first, second;
    } cases[] = {
        {10, 10, false, 4, 6, 10},
        {2, 0, false, 4, 254, 250},
        {200, 10, false, 4, 196, 192},  // unsigned: 200 is above 10
        {250, 252, false, 10, 4, 14},
        {100, 155, true, 5, 95, 100},   // inverted target 100
    };
    for (const auto& c : cases) {
        PlayerRig rig(SampleTune().Position({1}).Table(3, {}, c.entry));
        for (uint8_t& b : rig.player.waves[1]) b = c.start;
        rig.player.Morph(1, 3, c.step, c.inverted);
        EXPECT_EQ(Wave(rig.player, 1), std::vector<uint8_t>(32, c.first)) << int(c.start);
        rig.player.Morph(1, 3, c.step, c.inverted);
        EXPECT_EQ(Wave(rig.player, 1), std::vector<uint8_t>(32, c.second)) << int(c.start);
    }
}

// Waveform table 7: 16 bytes of 200, then 16 of 50; table 8: all 255.
TEST(PlayerSynth, FxTypesPickTheirMorphTarget) {
    // A single morph step of fxSpeed 10 lands on tick 7. Types 3 and 5 give the same bytes, and
    // every type but 0 points the mixer window at the voice's copy.
    const struct { uint8_t type, high, low; bool window; } cases[] = {
        {2, 190, 60, true},   // towards 255 - byte: 55 and 205
        {3, 190, 40, true},   // towards the waveform itself
        {4, 210, 60, true},   // towards table 8
        {5, 190, 40, true},
        {6, 200, 50, true},   // unknown types step without reshaping
        {255, 200, 50, true},
        {0, 200, 50, false},  // off
    };
    std::vector<uint8_t> halves(32, 200);
    for (int k = 16; k < 32; ++k) halves[k] = 50;
    for (const auto& c : cases) {
        Instrument s = SynthInstrument();
        s.waveTable = 7;
        s.fxControl = c.type;
        s.fxSpeed = 10;
        PlayerRig rig(SynthTune(s).Table(7, halves).Table(8, {}, 255));
        rig.Ticks(7);
        std::vector<uint8_t> expected(32, c.high);
        for (int k = 16; k < 32; ++k) expected[k] = c.low;
        EXPECT_EQ(Wave(rig.player, 0), expected) << int(c.type);
        EXPECT_EQ(rig.Voice(0).window, c.window ? rig.player.waves[0] : nullptr) << int(c.type);
    }
}

// The delay of 3 keeps ticks 7 to 9 at 100; from tick 10, each tick every byte steps 2 up towards
// its target of 255 - byte, starting from 155.
TEST(PlayerSynth, FxDelayPostponesTheFirstStep) {
    Instrument s = SynthInstrument();
    s.waveTable = 1;
    s.fxControl = 2;
    s.fxSpeed = 2;  // the morph step: morphs still come every tick
    s.fxDelay = 3;
    PlayerRig rig(SynthTune(s).Table(1, {}, 100));
    rig.Ticks(6);
    const uint8_t bytes[] = {100, 100, 100, 102, 104, 106, 108};  // after ticks 7..13
    for (uint8_t b : bytes) {
        rig.Ticks(1);
        EXPECT_EQ(rig.player.waves[0][0], b);
    }
}

// Averages come on ticks 10, 13 and 16: the delay holds back the first one, and fxSpeed 3 spaces
// the rest.
TEST(PlayerSynth, AveragingWaitsFxSpeedTicksBetweenSteps) {
    Instrument s = SynthInstrument();
    s.waveTable = 1;
    s.fxControl = 1;
    s.fxSpeed = 3;
    s.fxDelay = 3;
    std::vector<uint8_t> alternating(32);
    for (int k = 0; k < 32; ++k) alternating[k] = k % 2 ? 255 : 0;
    PlayerRig rig(SynthTune(s).Table(1, alternating));
    rig.Ticks(9);
    EXPECT_EQ(Wave(rig.player, 0), alternating);
    const bool stepsAfter[] = {true, false, false, true, false, false, true};  // ticks 10..16
    for (bool steps : stepsAfter) {
        const std::vector<uint8_t> before = Wave(rig.player, 0);
        rig.Ticks(1);
        EXPECT_EQ(Wave(rig.player, 0) != before, steps);
    }
}

// Each tick the table entry replaces byte 31 while the other bytes keep the ramp; control 2 cycles
// 10, 20, 30, and control 1 stays on 30.
TEST(PlayerSynth, ModWritesOnlyTheLastByte) {
    const struct { uint8_t control; uint8_t last[5]; } cases[] = {
        {2, {10, 20, 30, 10, 20}},
        {1, {10, 20, 30, 30, 30}},
    };
    for (const auto& c : cases) {
        Instrument s = SynthInstrument();
        s.waveTable = 1;
        s.modControl = c.control;
        s.modTable = 3;
        s.modLength = 3;
        s.modSpeed = 1;
        PlayerRig rig(SynthTune(s).Table(1, Ramp()).Table(3, {10, 20, 30}));
        rig.Ticks(6);
        for (uint8_t last : c.last) {
            rig.Ticks(1);
            std::vector<uint8_t> expected = Ramp();
            expected[31] = last;
            EXPECT_EQ(Wave(rig.player, 0), expected) << int(c.control);
        }
        EXPECT_EQ(rig.Voice(0).window, rig.player.waves[0]);
    }
}

// On row 0, the note start's fxControl of 3 from the instrument prevails over effect 11's 5; on
// row 1, with no note, effect 11 sets 5. fxDelay 200 keeps the FX from stepping meanwhile.
TEST(PlayerSynth, SetFxIsOverriddenByANoteStart) {
    Instrument s = SynthInstrument();
    s.fxControl = 3;
    s.fxDelay = 200;
    TuneBuilder tune = SynthTune(s);
    tune.Row(1, 0, 13, 1, 11, 5).Row(1, 1, 0, 0, 11, 5);
    PlayerRig rig(tune);
    rig.Ticks(6);
    EXPECT_EQ(rig.State(0).fxControl, 3);
    rig.Ticks(6);
    EXPECT_EQ(rig.State(0).fxControl, 5);
}

// Two synth tables end the table area; instrument 2's 16 sample bytes (133, so 5 in
// the file) end the file.
TEST(PlayerSynth, BytesPastTheFileReadAsSilence) {
    // Entries read past the file's end read as 128. Table 2's first 16 entries are the sample's
    // 133 and the rest 128, while table 9 lies wholly past the end, so all its entries are 128.
    const struct { uint8_t table; uint8_t firstHalf; } cases[] = {
        {2, 133},  // the waveform starts 16 bytes before the end
        {9, 128},  // entirely past the end
    };
    for (const auto& c : cases) {
        Instrument s = SynthInstrument();
        s.waveTable = c.table;
        s.adsrControl = 2;
        s.adsrTable = c.table;
        s.adsrLength = 40;
        s.adsrSpeed = 1;
        s.lfoControl = 2;
        s.lfoTable = c.table;
        s.lfoLength = 40;
        s.lfoSpeed = 1;
        s.lfoDepth = 1;
        s.egControl = 2;
        s.egTable = 9;
        s.egLength = 40;
        s.egSpeed = 1;
        s.modControl = 2;
        s.modTable = c.table;
        s.modLength = 40;
        s.modSpeed = 1;
        TuneBuilder tune = SynthTune(s);
        tune.Table(1, {}).SampleWords(2, 8, 0, 8, 64).SampleFill(133);
        PlayerRig rig(tune);
        rig.Ticks(6);
        std::vector<uint8_t> expected(32, 128);
        for (int k = 0; k < 16; ++k) expected[k] = c.firstHalf;
        EXPECT_EQ(Wave(rig.player, 0), expected) << int(c.table);
        // ADSR's first entry applies on tick 6: 133 gives (133 × 64) >> 8 = 33, and 128 gives 32.
        EXPECT_EQ(rig.Voice(0).volume, (c.firstHalf * 64) >> 8);
        // The EG table lies past the end: 128 inverts the first 16 bytes.
        for (int k = 0; k < 16; ++k) expected[k] = uint8_t(255 - c.firstHalf);
        // Each tick advances ADSR, LFO and MOD by one entry, so tick t reads entry t - 7. With
        // depth 1 the LFO moves period 428 by entry - 128 (433 for 133), and MOD writes the entry
        // into byte 31.
        for (int t = 7; t <= 40; ++t) {
            rig.Ticks(1);
            const int k = t - 7;
            const uint8_t entry = k < 16 ? c.firstHalf : 128;
            EXPECT_EQ(rig.Voice(0).volume, (entry * 64) >> 8) << int(c.table) << " tick " << t;
            EXPECT_EQ(rig.Voice(0).divisor, PlayerRig::DivisorOfPeriod(uint16_t(428 + entry - 128)));
            expected[31] = entry;
            EXPECT_EQ(Wave(rig.player, 0), expected) << int(c.table) << " tick " << t;
        }
    }
}

}  // namespace
