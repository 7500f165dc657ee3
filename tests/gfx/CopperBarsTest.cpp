#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/CopperColours.h"
#include "gfx/CopperBars.h"
#include "tests/gfx/EffectSurface.h"

namespace {

TEST(CopperBarsTest, RowTableOfTheScreenBand) {
    CopperBars bars(0, 79);
    const int first[8] = {35, 36, 38, 40, 41, 43, 45, 46};
    const int last[8] = {22, 24, 25, 27, 29, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bars.RowAt(i), first[i]) << i;
        EXPECT_EQ(bars.RowAt(120 + i), last[i]) << 120 + i;
    }
    // The swing stops one row short of its amplitude of 35 at both ends.
    for (int i = 0; i < 128; ++i) {
        const bool atTop = i >= 92 && i <= 100;
        const bool atBottom = i >= 28 && i <= 36;
        if (atTop) {
            EXPECT_EQ(bars.RowAt(i), 1) << i;
        } else if (atBottom) {
            EXPECT_EQ(bars.RowAt(i), 69) << i;
        } else {
            EXPECT_GT(bars.RowAt(i), 1) << i;
            EXPECT_LT(bars.RowAt(i), 69) << i;
        }
    }
}

TEST(CopperBarsTest, BandOffsetMovesTheTable) {
    CopperBars screen(0, 79);
    CopperBars lower(100, 179);
    for (int i = 0; i < 128; ++i) EXPECT_EQ(lower.RowAt(i), screen.RowAt(i) + 100) << i;
}

// Frame 1 puts bars 0..6 at rows 45, 52, 59, 65, 68, 69, 69; each bar covers the
// rows of the bars before it. What stays visible, worked out by hand:
struct Stripe {
    int firstRow, lastRow;  // screen rows
    int bar, firstBarRow;   // colour of the first row: ramp of `bar`, row `firstBarRow`
};
const Stripe kFrameOne[] = {
    {45, 51, 0, 0},  // bar 0 loses its last row to bar 1
    {52, 58, 1, 0},  // bar 1 loses its last row to bar 2
    {59, 64, 2, 0},  // bar 2 loses two rows to bar 3
    {65, 67, 3, 0},  // bar 3 loses five rows to bar 4
    {68, 68, 4, 0},  // bar 4 keeps one row; bar 5 is hidden under bar 6
    {69, 76, 6, 0},
};

std::vector<uint16_t> FrameOneRows(int height) {
    std::vector<uint16_t> rows(height, kSentinel);
    for (const Stripe& s : kFrameOne) {
        for (int y = s.firstRow; y <= s.lastRow; ++y) {
            rows[y] = CopperColours[8 * s.bar + s.firstBarRow + (y - s.firstRow)];
        }
    }
    return rows;
}

TEST(CopperBarsTest, FirstFrameShowsLaterBarsOverEarlierOnes) {
    for (int width : {320, 100}) {
        CopperBars bars(0, 79);
        EffectSurface screen(width, 80);
        bars.Draw(screen.surface);
        const std::vector<uint16_t> rows = FrameOneRows(80);
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(screen.At(x, y), rows[y]) << "width " << width << " at " << x << "," << y;
            }
        }
    }
}

TEST(CopperBarsTest, RowsOutsideTheSwingAreNeverTouched) {
    CopperBars bars(0, 79);
    EffectSurface screen(320, 80);
    for (int frame = 0; frame < 128; ++frame) {
        bars.Draw(screen.surface);
        for (int y : {0, 77, 78, 79}) {
            for (int x = 0; x < 320; ++x) ASSERT_EQ(screen.At(x, y), kSentinel) << frame << ":" << y;
        }
    }
}

TEST(CopperBarsTest, PictureRepeatsEvery128Frames) {
    CopperBars bars(0, 79);
    EffectSurface screen(320, 80);
    bars.Draw(screen.surface);
    const std::vector<uint16_t> frameOne = screen.Copy();
    for (int frame = 2; frame <= 129; ++frame) {
        screen.Fill(kSentinel);
        bars.Draw(screen.surface);
        if (frame < 129) {
            EXPECT_NE(screen.Copy(), frameOne) << frame;
        }
    }
    EXPECT_EQ(screen.Copy(), frameOne);
}

TEST(CopperBarsTest, RampsRiseToTheFullColourAndFallBack) {
    const uint16_t full[7] = {0x001F, 0xF81F, 0xF800, 0xFFE0, 0x07E0, 0x07FF, 0x001F};
    for (int bar = 0; bar < 7; ++bar) {
        const uint16_t* ramp = CopperColours + 8 * bar;
        EXPECT_EQ(ramp[3], full[bar]) << bar;
        for (int j = 0; j < 4; ++j) EXPECT_EQ(ramp[j], ramp[7 - j]) << bar << ":" << j;
        // Each step is a quarter of the full colour: levels 8, 16, 24, 31 (red, blue)
        // and 16, 32, 48, 63 (green).
        for (int j = 0; j < 3; ++j) {
            const int red = full[bar] >> 11, green = (full[bar] >> 5) & 63, blue = full[bar] & 31;
            const int step = j + 1;
            const uint16_t expected = static_cast<uint16_t>(
                ((red ? 8 * step : 0) << 11) | ((green ? 16 * step : 0) << 5) | (blue ? 8 * step : 0));
            EXPECT_EQ(ramp[j], expected) << bar << ":" << j;
        }
    }
}

}  // namespace
