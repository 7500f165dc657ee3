// Timing, song order, transposition and note starts of the replay routine.
#include <gtest/gtest.h>

#include "tests/module/PlayerRig.h"

namespace {

// Ticks until `player.row` first equals `row`; -1 when that takes over 1000 ticks.
int TicksUntilRow(PlayerRig& rig, int row) {
    // Checks after each tick, counting from 1, so the result includes the tick that changed the
    // row; callers add the ticks already run to get an absolute tick.
    for (int n = 1; n <= 1000; ++n) {
        rig.player.Tick();
        if (rig.player.row == row) return n;
    }
    return -1;
}

// Notes -35 to 48 have periods: note 0 gives 904, and each twelve notes down doubles it (-12:
// 1808, -24: 3616). From -36 down or from 49 up the period is 0.
TEST(PlayerPitch, PeriodsOfNotes) {
    const struct { int note; uint16_t period; } cases[] = {
        {-128, 0}, {-36, 0}, {-35, 6848}, {-24, 3616}, {-12, 1808}, {-7, 1360}, {0, 904},
        {1, 856},  {4, 720}, {8, 572},    {13, 428},   {36, 113},   {48, 57},   {49, 0},
        {127, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Player::Period(int8_t(c.note)), c.period) << c.note;
}

// Each case fits 856 × 4096 = 3506176 divided by the period, truncated and kept to 16 bits: 53
// would give 66154 and keeps 618, period 1 keeps 32768, and period 0 gives 0.
TEST(PlayerPitch, FrequencyKeepsTheLow16Bits) {
    const struct { uint16_t period; uint16_t hz; } cases[] = {
        {0, 0}, {856, 4096}, {1360, 2578}, {6848, 512}, {65436, 53}, {65535, 53},
        {57, 61511}, {54, 64929}, {53, 618}, {1, 32768},
    };
    for (const auto& c : cases) EXPECT_EQ(Player::Frequency(c.period), c.hz) << c.period;
}

// 600 zero bytes that are never parsed make Init return 1, where the rig's built tunes give 0.
TEST(PlayerInit, ReportsARefusedModule) {
    std::vector<uint8_t> bytes(600, 0);
    Module module(bytes.data(), uint32_t(bytes.size()));
    Player player(&module, true);
    EXPECT_EQ(player.Init(), 1);
}

TEST(PlayerInit, PutsVoicesZeroAndThreeLeft) {
    PlayerRig rig(SampleTune().Position({1}));
    ASSERT_EQ(rig.init, 0);
    EXPECT_EQ(rig.Voice(0).side, 1);
    EXPECT_EQ(rig.Voice(1).side, 0);
    EXPECT_EQ(rig.Voice(2).side, 0);
    EXPECT_EQ(rig.Voice(3).side, 1);
}

// Row 0 is read on the sixth tick, after which player.row already names the next row and tick is
// back at 0; note 13 on row 1 arrives on tick 12.
TEST(PlayerTiming, FirstRowOnTheSixthTickThenEverySixth) {
    PlayerRig rig(SampleTune().Position({1}).Row(1, 0, 1, 1, 0, 0).Row(1, 1, 13, 1, 0, 0));
    rig.Ticks(5);
    EXPECT_EQ(rig.player.row, 0);
    EXPECT_FALSE(rig.Voice(0).playing);
    rig.Ticks(1);
    EXPECT_EQ(rig.player.row, 1);
    EXPECT_TRUE(rig.Voice(0).playing);
    EXPECT_EQ(rig.State(0).note, 1);
    rig.Ticks(5);
    EXPECT_EQ(rig.State(0).note, 1);
    rig.Ticks(1);
    EXPECT_EQ(rig.State(0).note, 13);
    EXPECT_EQ(rig.player.tick, 0);
}

// Row 0 still waits the starting 6 ticks, and its effect 2 times only the later rows. Speeds 0 and
// 1 both give a row every tick, while player.speed keeps the 0 as written.
TEST(PlayerTiming, SpeedEffectTimesTheRowsAfterItsOwn) {
    const struct { int speed; int secondRowTick; int thirdRowTick; } cases[] = {
        {0, 7, 8}, {1, 7, 8}, {3, 9, 12}, {6, 12, 18}, {12, 18, 30},
    };
    for (const auto& c : cases) {
        PlayerRig rig(SampleTune().Position({1}).Row(1, 0, 0, 0, 2, c.speed));
        EXPECT_EQ(TicksUntilRow(rig, 1), 6) << c.speed;
        EXPECT_EQ(rig.player.speed, c.speed);
        // Each sum is an absolute tick: for speed 3, player.row becomes 2 at 6 + 3 = 9 and 3 at 9
        // + 3 = 12.
        EXPECT_EQ(6 + TicksUntilRow(rig, 2), c.secondRowTick) << c.speed;
        EXPECT_EQ(c.secondRowTick + TicksUntilRow(rig, 3), c.thirdRowTick) << c.speed;
    }
}

TEST(PlayerSong, WrapsToPositionZeroAfterTheLastRow) {
    PlayerRig rig(SampleTune()
                      .Position({1})
                      .Position({2})
                      .Position({3})
                      .Row(1, 0, 1, 1, 0, 0)
                      .Row(3, 15, 20, 1, 0, 0));
    // A position lasts 16 rows of 6 ticks, so 96 ticks reach position 1.
    rig.Ticks(16 * 6);
    EXPECT_EQ(rig.player.position, 1);
    EXPECT_EQ(rig.player.row, 0);
    // Two more positions end the three-position song and wrap to 0; note 20 from track 3's row 15
    // holds until position 0's row 0 is read 6 ticks later.
    rig.Ticks(2 * 16 * 6);
    EXPECT_EQ(rig.player.position, 0);
    EXPECT_EQ(rig.player.row, 0);
    EXPECT_EQ(rig.State(0).note, 20);
    rig.Ticks(6);
    EXPECT_EQ(rig.State(0).note, 1);
}

// Song of 4 positions: position 0 plays tracks 1..4, the others track 5. Each case
// puts jumps (effect 7) into the tracks of position 0.
TEST(PlayerSong, JumpsAfterTheTrackEnds) {
    // Jumps act only after row 15, and the last jump read wins, with the voices of one row read in
    // increasing order. A target of 4 or more (the song length) goes to position 0, and jumpTarget
    // returns to -1.
    struct Jump { int voice; int row; int target; };
    const struct { const char* name; std::vector<Jump> jumps; int next; } cases[] = {
        {"no jump", {}, 1},
        {"forward", {{0, 3, 2}}, 2},
        {"to itself", {{2, 15, 0}}, 0},
        {"highest voice wins", {{1, 7, 3}, {3, 7, 1}, {2, 7, 2}}, 1},
        {"later row wins", {{3, 2, 1}, {0, 9, 3}}, 3},
        {"song length", {{0, 0, 4}}, 0},
        {"beyond the song", {{1, 4, 200}}, 0},
    };
    for (const auto& c : cases) {
        TuneBuilder tune = SampleTune();
        tune.Position({1}, {2}, {3}, {4}).Position({5}, {5}, {5}, {5});
        tune.Position({5}, {5}, {5}, {5}).Position({5}, {5}, {5}, {5});
        // Position 0 plays track 1 + voice in each voice, so the jump lands in that voice's track;
        // effect 7's parameter is the target.
        for (const Jump& j : c.jumps) tune.Row(uint16_t(1 + j.voice), j.row, 0, 0, 7, j.target);
        PlayerRig rig(tune);
        // 95 ticks leave the sixth tick of row 15 unrun, so no jump may have acted yet.
        rig.Ticks(16 * 6 - 1);
        EXPECT_EQ(rig.player.position, 0) << c.name;
        rig.Ticks(1);
        EXPECT_EQ(rig.player.position, c.next) << c.name;
        EXPECT_EQ(rig.player.row, 0) << c.name;
        EXPECT_EQ(rig.player.jumpTarget, -1) << c.name;
    }
}

// Voice 0 plays track 0 in position 1, and its row reads as empty: note 13 stays, while the effect
// and the 0x37 parameter are cleared. The two-position song wraps after 96 more ticks.
TEST(PlayerSong, TrackZeroPlaysAsAnEmptyTrack) {
    PlayerRig rig(SampleTune()
                      .Position({1}, {1})
                      .Position({0}, {2})
                      .Row(1, 0, 13, 1, 0, 0)
                      .Row(1, 15, 0, 0, 0, 0x37)
                      .Row(2, 0, 20, 1, 0, 0));
    rig.Ticks(16 * 6);
    EXPECT_EQ(rig.State(0).param, 0x37);
    rig.Ticks(6);
    EXPECT_EQ(rig.player.position, 1);
    EXPECT_EQ(rig.State(0).note, 13);
    EXPECT_EQ(rig.State(0).effect, 0);
    EXPECT_EQ(rig.State(0).param, 0);
    EXPECT_EQ(rig.State(1).note, 20);  // the other voice still reads its track
    rig.Ticks(16 * 6);
    EXPECT_EQ(rig.player.position, 0);
}

// The slot's note transpose is added as a signed byte: 5 - 12 = -7, and 120 + 20 wraps to -116. A
// result of 0 starts nothing, 60 lies past the table and sounds with period 0, and effect 10's
// high nibble skips the note transpose.
TEST(PlayerRows, NoteTransposition) {
    const struct {
        const char* name;
        int note, transpose, effect, param;
        int8_t played;        // voice note afterwards, 0: no note was taken
        uint16_t period;
        uint16_t hz;
    } cases[] = {
        {"down an octave", 5, -12, 0, 0, -7, 1360, 2578},
        {"effect 10 high nibble keeps the note", 5, -12, 10, 0x10, 5, 680, 5156},
        {"effect 10 low nibble leaves the note transpose", 5, -12, 10, 0x01, -7, 1360, 2578},
        {"up", 1, 12, 0, 0, 13, 428, 8192},
        {"transposed to 0 is no note", 5, -5, 0, 0, 0, 0, 0},
        {"above the table", 40, 20, 0, 0, 60, 0, 0},
        {"8-bit wrap", 120, 20, 0, 0, -116, 0, 0},
        {"negative note byte", -20, 0, 0, 0, -20, 2880, 1217},
    };
    for (const auto& c : cases) {
        Slot slot{1, 0, int8_t(c.transpose)};
        PlayerRig rig(SampleTune().Position(slot).Row(1, 0, c.note, 1, c.effect, c.param));
        rig.Ticks(6);
        EXPECT_EQ(rig.State(0).note, c.played) << c.name;
        EXPECT_EQ(rig.State(0).period, c.period) << c.name;
        EXPECT_EQ(rig.Voice(0).playing, c.played != 0) << c.name;
        if (c.played != 0) {
            EXPECT_EQ(rig.Voice(0).divisor, PlayerRig::DivisorOfHz(c.hz)) << c.name;
        }
    }
}

// The instrument transpose adds to the nibble, and 14 + 3 = 17 is kept but names no instrument, so
// the volume is 0 and nothing plays. Nibble 0 is never transposed, and effect 10's low nibble
// skips this transpose.
TEST(PlayerRows, InstrumentTransposition) {
    const struct {
        const char* name;
        int nibble, transpose, effect, param;
        uint8_t instrument;   // voice instrument afterwards
        bool playing;
    } cases[] = {
        {"up two", 3, 2, 0, 0, 5, true},
        {"beyond 15 is no instrument", 14, 3, 0, 0, 17, false},
        {"mod 256", 15, -3, 0, 0, 12, true},
        {"effect 10 low nibble keeps it", 3, 2, 10, 0x01, 3, true},
        {"effect 10 high nibble leaves it", 3, 2, 10, 0x10, 5, true},
        {"nibble 0 is not transposed", 0, 2, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        Slot slot{1, int8_t(c.transpose), 0};
        PlayerRig rig(SampleTune().Position(slot).Row(1, 0, 13, c.nibble, c.effect, c.param));
        rig.Ticks(6);
        const uint8_t i = c.instrument;
        EXPECT_EQ(rig.State(0).instrument, i) << c.name;
        EXPECT_EQ(rig.State(0).volume, i >= 1 && i <= 15 ? SampleVolume(i) : 0) << c.name;
        EXPECT_EQ(rig.Voice(0).playing, c.playing) << c.name;
        if (c.playing) {
            EXPECT_EQ(rig.Voice(0).volume, SampleVolume(i)) << c.name;
        }
    }
}

// A note with nibble 0 restarts the voice's instrument 2 from sample position 0; the twelfth block
// renders before its tick, so the restarted voice has not moved yet.
TEST(PlayerRows, NoteWithoutInstrumentKeepsTheVoicesInstrument) {
    PlayerRig rig(SampleTune().Position({1}).Row(1, 0, 1, 2, 0, 0).Row(1, 1, 5, 0, 0, 0));
    rig.Blocks(10);
    EXPECT_NE(rig.Voice(0).position, 0);
    rig.Blocks(2);
    EXPECT_EQ(rig.State(0).instrument, 2);
    EXPECT_EQ(rig.State(0).note, 5);
    EXPECT_EQ(rig.Voice(0).position, 0);  // started again
    EXPECT_EQ(rig.Voice(0).volume, SampleVolume(2));
}

TEST(PlayerRows, InstrumentWithoutNoteIsIgnored) {
    PlayerRig rig(SampleTune().Position({1}).Row(1, 0, 1, 2, 0, 0).Row(1, 1, 0, 4, 0, 0));
    rig.Ticks(12);
    EXPECT_EQ(rig.State(0).instrument, 2);
    EXPECT_EQ(rig.State(0).volume, SampleVolume(2));
}

// Effect 1 stores the parameter as given, but the mixer volume stops at 64: 100 is stored as 100
// and mixed at 64.
TEST(PlayerRows, SetVolume) {
    const struct { int note, param; uint8_t stored; int32_t mixed; } cases[] = {
        {1, 20, 20, 20},  // the note starts at the row's volume
        {1, 100, 100, 64},
        {0, 33, 33, 33},  // no note: the sounding voice changes volume
    };
    for (const auto& c : cases) {
        PlayerRig rig(SampleTune().Position({1}).Row(1, 0, 1, 1, 0, 0).Row(1, 1, c.note, 0, 1, c.param));
        rig.Ticks(12);
        EXPECT_EQ(rig.State(0).volume, c.stored) << c.param;
        EXPECT_EQ(rig.Voice(0).volume, c.mixed) << c.param;
        EXPECT_TRUE(rig.Voice(0).playing);
    }
}

}  // namespace
