// The row effects and the per-tick pitch effects of the replay routine.
#include <gtest/gtest.h>

#include "tests/module/PlayerRig.h"

namespace {

// Effect 0 cycles the period through three notes. Phase 1 adds the parameter's low nibble, phase 2
// adds its high nibble, and phase 0 plays the row's note. The third case shows the order: 45 + 5 =
// 50 has no period and gives 0 at phase 1.
TEST(PlayerEffects, ArpeggioCyclesThroughThreeNotes) {
    const struct {
        int note, param;
        uint16_t periods[3];  // at the arpeggio phases 1, 2, 0
    } cases[] = {
        {1, 0x37, {572, 720, 856}},
        {-3, 0x30, {1080, 904, 1080}},  // note 0 is reached from below
        {45, 0x05, {0, 68, 68}},        // note 50 has no period
    };
    for (const auto& c : cases) {
        PlayerRig rig(SampleTune().Position({1}).Row(1, 0, c.note, 1, 0, c.param));
        // Six ticks read row 0; ticks 7 to 11 are further ticks of that same row.
        rig.Ticks(6);
        // The phases run 1, 2, 0 from construction on: tick 7 is phase 1.
        for (int t = 7; t <= 11; ++t) {
            rig.Ticks(1);
            const uint16_t period = c.periods[(t - 7) % 3];
            EXPECT_EQ(rig.State(0).period, period) << c.note << " tick " << t;
            EXPECT_EQ(rig.Voice(0).divisor, PlayerRig::DivisorOfPeriod(period)) << c.note;
        }
    }
}

// By tick 13, row 1, with no note and effect 3, has been read. Plain arpeggio (effect 0) ended
// with its row and leaves note 1's 856. Auto arpeggio (effect 9) is still running, and tick 13 is
// phase 1, giving the same 572 as phase 1 in the test above.
TEST(PlayerEffects, ArpeggioLastsItsRowAutoArpeggioGoesOn) {
    const struct { int effect; uint16_t periodOnTick13; } cases[] = {{0, 856}, {9, 572}};
    for (const auto& c : cases) {
        PlayerRig rig(SampleTune().Position({1}).Row(1, 0, 1, 1, c.effect, 0x37).Row(1, 1, 0, 0, 3, 0));
        rig.Ticks(13);
        EXPECT_EQ(rig.State(0).period, c.periodOnTick13) << c.effect;
    }
}

// Effect 4 subtracts the parameter from the period and effect 5 adds it, once per row and wrapping
// in 16 bits: 100 − 200 = 65436 and 65500 + 100 = 64. With a note on the row, the change starts
// from the note's period: 856 + 44 = 900.
TEST(PlayerEffects, PitchUpAndDownOnce) {
    const struct {
        uint16_t periodBefore;
        int note, effect, param;
        uint16_t period;
        uint16_t hz;
    } cases[] = {
        {100, 0, 4, 200, 65436, 53},
        {65500, 0, 5, 100, 64, 54784},
        {856, 0, 4, 56, 800, 4382},
        {0, 1, 5, 44, 900, 3895},  // on a note row: from the note's period
    };
    for (const auto& c : cases) {
        PlayerRig rig(SampleTune().Position({1}).Row(1, 0, c.note, 1, c.effect, c.param));
        // The stored period is set before any tick, so a row without a note starts from it.
        rig.State(0).period = c.periodBefore;
        rig.Ticks(6);
        EXPECT_EQ(rig.State(0).period, c.period) << c.periodBefore;
        EXPECT_EQ(rig.Voice(0).divisor, PlayerRig::DivisorOfHz(c.hz)) << c.periodBefore;
        // Five more ticks of the same row leave the period where it was.
        rig.Ticks(5);
        EXPECT_EQ(rig.State(0).period, c.period) << "applied once";
    }
}

// Effect 6 swings only the voice's divisor; the stored period of note 13 stays 428. The swing is
// the eight-step table of the first case divided by the parameter and truncated toward zero: 128 /
// 100 = 1 and 64 / 100 = 0, and with 200 every step is 0.
TEST(PlayerEffects, VibratoSwingsAroundTheStoredPeriod) {
    const struct { int divisor; int swing[8]; } cases[] = {
        {1, {0, 64, 128, 64, 0, -64, -128, -64}},
        {64, {0, 1, 2, 1, 0, -1, -2, -1}},
        {100, {0, 0, 1, 0, 0, 0, -1, 0}},
        {200, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        PlayerRig rig(SampleTune().Position({1}).Row(1, 0, 13, 1, 6, c.divisor));
        rig.Ticks(6);
        // The next row has no note and no effect: the vibrato goes on through it.
        for (int t = 7; t <= 22; ++t) {
            rig.Ticks(1);
            // The vibrato step of tick t is t mod 8.
            const uint16_t period = uint16_t(428 + c.swing[t % 8]);
            EXPECT_EQ(rig.Voice(0).divisor, PlayerRig::DivisorOfPeriod(period))
                << "divisor " << c.divisor << " tick " << t;
            EXPECT_EQ(rig.State(0).period, 428);
        }
    }
}

// Effect 8 adds its parameter, as a signed byte, to the period on each tick from tick 7, starting
// from 428. 0xFE is −2, giving 426 after one tick and 428 − 16 = 412 after eight. 0x80 is −128, so
// 428 − 1024 wraps to 64940.
TEST(PlayerEffects, AutoSlideMovesThePeriodEveryTick) {
    const struct { int param; uint16_t afterOne; uint16_t afterEight; } cases[] = {
        {0xFE, 426, 412},
        {3, 431, 452},
        {0x80, 300, 64940},  // -128 a tick wraps below 0
    };
    for (const auto& c : cases) {
        PlayerRig rig(SampleTune().Position({1}).Row(1, 0, 13, 1, 8, c.param));
        rig.Ticks(7);
        EXPECT_EQ(rig.State(0).period, c.afterOne) << c.param;
        EXPECT_EQ(rig.Voice(0).divisor, PlayerRig::DivisorOfPeriod(c.afterOne));
        rig.Ticks(7);
        EXPECT_EQ(rig.State(0).period, c.afterEight) << c.param;
    }
}

// Auto slide, auto arpeggio and vibrato exclude one another: each row that sets one clears the
// other two, and row 3's note with effect 3 clears all three.
TEST(PlayerEffects, ANoteOrAnotherModeEndsSlideArpeggioAndVibrato) {
    PlayerRig rig(SampleTune()
                      .Position({1})
                      .Row(1, 0, 13, 1, 8, 2)
                      .Row(1, 1, 0, 0, 9, 0x37)
                      .Row(1, 2, 0, 0, 6, 4)
                      .Row(1, 3, 13, 0, 3, 0)
                      .Row(1, 4, 0, 0, 9, 0x12)
                      .Row(1, 5, 0, 0, 8, 5));
    const struct { uint8_t slide, arpeggio, vibrato; } afterRow[] = {
        {2, 0, 0}, {0, 0x37, 0}, {0, 0, 4}, {0, 0, 0}, {0, 0x12, 0}, {5, 0, 0},
    };
    for (int r = 0; r < 6; ++r) {
        rig.Ticks(6);
        EXPECT_EQ(rig.State(0).autoSlide, afterRow[r].slide) << "row " << r;
        EXPECT_EQ(rig.State(0).autoArpeggio, afterRow[r].arpeggio) << "row " << r;
        EXPECT_EQ(rig.State(0).vibrato, afterRow[r].vibrato) << "row " << r;
    }
}

// Note 49 gives period 0 and leaves periodChanged set, while note 48 still has a period, 57, and
// nothing pending. The voice plays in both cases.
TEST(PlayerEffects, NoteAboveTheTableStartsSilentlyPitched) {
    const struct { int note; uint16_t period; bool frequencyPending; } cases[] = {
        {49, 0, true},  // frequency 0 at the start and no SetFrequency after it
        {48, 57, false},
    };
    for (const auto& c : cases) {
        PlayerRig rig(SampleTune().Position({1}).Row(1, 0, c.note, 1, 0, 0));
        rig.Ticks(6);
        EXPECT_TRUE(rig.Voice(0).playing);
        EXPECT_EQ(rig.State(0).period, c.period);
        EXPECT_EQ(rig.Voice(0).divisor, PlayerRig::DivisorOfPeriod(c.period));
        EXPECT_EQ(rig.State(0).periodChanged, c.frequencyPending) << c.note;
    }
}

// Row 0 starts instrument 1 on note 1; row 1 brings note 13 with instrument 2.
TEST(PlayerEffects, EffectsThirteenToFifteenKeepTheVoiceSounding) {
    const struct {
        int effect;
        bool restarts;
        uint8_t fxControl, adsrControl, autoArpeggio;
    } cases[] = {
        {3, true, 0, 0, 0},
        {13, false, 1, 1, 0x47},
        {14, false, 0, 1, 0x47},
        {15, false, 0, 0, 0x47},
    };
    // Effect 3 restarts the sample at position 0 with instrument 2's volume. Effects 13 to 15 keep
    // the voice running where it was, at instrument 1's volume, while the voice state still takes
    // note 13, instrument 2 and its volume and stores 0x47 as auto arpeggio. Effect 13 also sets
    // fxControl, effects 13 and 14 set adsrControl, and only effect 15 keeps the ADSR index.
    for (const auto& c : cases) {
        PlayerRig rig(SampleTune().Position({1}).Row(1, 0, 1, 1, 0, 0).Row(1, 1, 13, 2, c.effect, 0x47));
        rig.Blocks(11);
        // A non-zero ADSR index makes a reset to 0 visible. Mixing one more block moves the sample
        // position off 0, so a restart shows.
        rig.State(0).adsrIndex = 3;
        rig.player.mixer.MixBlock();
        const uint16_t position = rig.Voice(0).position;
        ASSERT_NE(position, 0);
        rig.Ticks(1);
        const VoiceState& s = rig.State(0);
        EXPECT_TRUE(rig.Voice(0).playing) << c.effect;
        EXPECT_EQ(rig.Voice(0).position, c.restarts ? 0 : position) << c.effect;
        EXPECT_EQ(rig.Voice(0).divisor, PlayerRig::DivisorOfHz(8192)) << c.effect;
        EXPECT_EQ(rig.Voice(0).volume, SampleVolume(c.restarts ? 2 : 1)) << c.effect;
        EXPECT_EQ(s.note, 13);
        EXPECT_EQ(s.instrument, 2);
        EXPECT_EQ(s.volume, SampleVolume(2));
        EXPECT_EQ(s.fxControl, c.fxControl) << c.effect;
        EXPECT_EQ(s.adsrControl, c.adsrControl) << c.effect;
        EXPECT_EQ(s.adsrIndex, c.effect == 15 ? 3 : 0) << c.effect;
        EXPECT_EQ(s.autoArpeggio, c.autoArpeggio) << c.effect;
    }
}

// Effect 13 flips the lowest bit of fxControl (2 ↔ 3, 0 ↔ 1) and sets adsrControl to 1 only when
// it is 0; effect 14 does only the latter. Both effects set adsrCounter to 1, which is why it
// starts at 40. Effect 11 with parameter 9 stores 9 as fxControl and leaves the ADSR state alone.
TEST(PlayerEffects, ThirteenFlipsTheFxTypeFourteenSwitchesAdsrOnOnlyWhenOff) {
    const struct { int effect; uint8_t fxBefore, adsrBefore, fxAfter, adsrAfter; } cases[] = {
        {13, 2, 0, 3, 1}, {13, 3, 1, 2, 1}, {13, 4, 2, 5, 2}, {13, 5, 0, 4, 1},
        {13, 0, 0, 1, 1}, {13, 1, 7, 0, 7}, {14, 2, 0, 2, 1}, {14, 2, 2, 2, 2},
        {11, 2, 0, 9, 0},
    };
    for (const auto& c : cases) {
        PlayerRig rig(SampleTune().Position({1}).Row(1, 0, 0, 0, c.effect, 9));
        rig.State(0).fxControl = c.fxBefore;
        rig.State(0).adsrControl = c.adsrBefore;
        rig.State(0).adsrCounter = 40;
        rig.Ticks(6);
        EXPECT_EQ(rig.State(0).fxControl, c.fxAfter) << c.effect << " " << int(c.fxBefore);
        EXPECT_EQ(rig.State(0).adsrControl, c.adsrAfter) << c.effect << " " << int(c.adsrBefore);
        EXPECT_EQ(rig.State(0).adsrCounter, c.effect == 11 ? 40 : 1);
    }
}

}  // namespace
