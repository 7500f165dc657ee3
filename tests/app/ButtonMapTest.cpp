#include <gtest/gtest.h>

#include "app/SDLFramework.h"
#include "tests/app/FlagSet.h"
#include "tests/app/VideoModeLeak.h"

namespace {

using namespace flags;

struct ButtonRow {
    int button;        // GP2X button index
    uint16_t press;    // flags a press sets
    uint16_t release;  // flags a release clears
};

// The console's mapping; the diagonals write two flags, and releasing Start clears
// nothing (it sets `quit` instead, checked on its own below).
const ButtonRow kMapping[] = {
    {0, kUp, kUp},
    {1, kUp | kLeft, kUp | kLeft},
    {2, kLeft, kLeft},
    {3, kLeft | kDown, kLeft | kDown},
    {4, kDown, kDown},
    {5, kRight | kDown, kRight | kDown},
    {6, kRight, kRight},
    {7, kRight | kUp, kRight | kUp},
    {8, kQuit, 0},
    {9, kSelect, kSelect},
    {10, kL, kL},
    {11, kR, kR},
    {12, kA, kA},
    {13, kB, kB},
    {14, kX, kX},
    {15, kY, kY},
    {16, kVolUp, kVolUp},
    {17, kVolDown, kVolDown},
};

class ButtonMapTest : public ::testing::Test {
protected:
    SDLFramework frame;
};

TEST_F(ButtonMapTest, ConstructionLeavesEveryFlagFalse) {
    EXPECT_EQ(ReadFlags(frame), 0);
}

TEST_F(ButtonMapTest, PressSetsExactlyTheMappedFlags) {
    for (const ButtonRow& row : kMapping) {
        SCOPED_TRACE(row.button);
        WriteFlags(frame, 0);
        frame.ButtonDown(row.button);
        EXPECT_EQ(ReadFlags(frame), row.press);
    }
}

TEST_F(ButtonMapTest, ReleaseClearsExactlyTheMappedFlags) {
    for (const ButtonRow& row : kMapping) {
        SCOPED_TRACE(row.button);
        WriteFlags(frame, kAllFlags);
        frame.ButtonUp(row.button);
        EXPECT_EQ(ReadFlags(frame), kAllFlags & ~row.release);
    }
}

TEST_F(ButtonMapTest, ReleasingStartQuitsLikePressingIt) {
    frame.ButtonUp(8);
    EXPECT_EQ(ReadFlags(frame), kQuit);
}

TEST_F(ButtonMapTest, IndicesFrom18OnChangeNothing) {
    for (int button = 18; button <= 255; ++button) {
        SCOPED_TRACE(button);
        for (uint16_t before : {uint16_t(0), uint16_t(kAllFlags)}) {
            WriteFlags(frame, before);
            frame.ButtonDown(button);
            frame.ButtonUp(button);
            EXPECT_EQ(ReadFlags(frame), before);
        }
    }
}

TEST_F(ButtonMapTest, FlagsAreLevelsNotCounts) {
    // The stick moving from up-left to up: the press of up arrives before the
    // release of up-left, and the last event wins although up is held.
    frame.ButtonDown(1);
    frame.ButtonDown(0);
    frame.ButtonUp(1);
    EXPECT_EQ(ReadFlags(frame), 0);
    frame.ButtonDown(0);
    EXPECT_EQ(ReadFlags(frame), kUp);
}

}  // namespace
