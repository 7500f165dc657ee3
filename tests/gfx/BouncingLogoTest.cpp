/*
 * Checks the bouncing logo against its image and its path table: the image's colours and box, the
 * values PathAt gives, and what Draw puts on an EffectSurface frame after frame. Composite builds
 * the expected screen by hand, drawing every non-black logo pixel at a given corner. FindLogo
 * recovers that corner from a drawn screen, so the tests can compare Draw's output with PathAt. A
 * new BouncingLogo starts at phase 0, and each Draw moves it on one frame.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "data/LogoImage.h"
#include "gfx/BouncingLogo.h"
#include "tests/gfx/EffectSurface.h"

namespace {

constexpr int kLogoW = 272;
constexpr int kLogoH = 56;

// Scans the whole 272×56 image, skipping black pixels as background, so the box found is that of
// the visible logo: columns 5..266 and rows 1..53, which later tests add to the corner.
TEST(BouncingLogoTest, LogoHasSevenColoursInsideItsBox) {
    std::set<uint16_t> colours;
    int left = kLogoW, right = -1, top = kLogoH, bottom = -1;
    for (int y = 0; y < kLogoH; ++y) {
        for (int x = 0; x < kLogoW; ++x) {
            const uint16_t c = LogoImage[y * kLogoW + x];
            if (c == kBlack) continue;
            colours.insert(c);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(colours.size(), 7u);
    EXPECT_EQ(left, 5);
    EXPECT_EQ(right, 266);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 53);
}

TEST(BouncingLogoTest, PathTable) {
    BouncingLogo logo;
    // The first and last eight of the table's 256 entries; entry 255 and entry 0 both hold 24, so
    // the path wraps without a jump.
    const int first[8] = {24, 24, 25, 25, 26, 26, 27, 28};
    const int last[8] = {20, 20, 21, 22, 22, 23, 23, 24};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(logo.PathAt(i), first[i]) << i;
        EXPECT_EQ(logo.PathAt(248 + i), last[i]) << 248 + i;
    }
    // 24 ± 23: the swing never reaches its full 24.
    for (int i = 0; i < 256; ++i) {
        // Each extreme is held for 23 entries: 47 at entries 53..75 and 1 at entries 181..203.
        const bool atRight = i >= 53 && i <= 75;
        const bool atLeft = i >= 181 && i <= 203;
        if (atRight) {
            EXPECT_EQ(logo.PathAt(i), 47) << i;
        } else if (atLeft) {
            EXPECT_EQ(logo.PathAt(i), 1) << i;
        } else {
            EXPECT_GT(logo.PathAt(i), 1) << i;
            EXPECT_LT(logo.PathAt(i), 47) << i;
        }
    }
}

// The screen as it must look with the logo's top-left corner at (left, top) over
// a sentinel background: black logo pixels let the background through.
std::vector<uint16_t> Composite(int width, int height, int left, int top) {
    std::vector<uint16_t> screen(width * height, kSentinel);
    for (int y = 0; y < kLogoH; ++y) {
        for (int x = 0; x < kLogoW; ++x) {
            const uint16_t c = LogoImage[y * kLogoW + x];
            const int sx = left + x, sy = top + y;
            // Only the right and bottom edges are clipped, since every test here places the corner
            // at non-negative coordinates.
            if (c != kBlack && sx < width && sy < height) screen[sy * width + sx] = c;
        }
    }
    return screen;
}

TEST(BouncingLogoTest, FirstFramesAt24_23Then25_23) {
    BouncingLogo logo;
    EffectSurface screen(320, 240);
    logo.Draw(screen.surface);
    // A fresh logo draws at x = PathAt(0) = 24 and y = PathAt(51) / 2 = 23; the next Draw moves x
    // to PathAt(2) = 25, while y = PathAt(54) / 2 = 47 / 2 stays 23.
    EXPECT_EQ(screen.Copy(), Composite(320, 240, 24, 23));
    screen.Fill(kSentinel);
    logo.Draw(screen.surface);
    EXPECT_EQ(screen.Copy(), Composite(320, 240, 25, 23));
}

// Where the logo landed, from its first non-black pixel in reading order.
struct Spot {
    int x, y;
};
// Subtracts the image's first non-black position from the first changed screen pixel, which works
// because black pixels leave the sentinel in place; {-1, -1} means nothing was drawn.
Spot FindLogo(const EffectSurface& screen) {
    int firstX = 0, firstY = 0;
    for (int i = 0; i < kLogoW * kLogoH; ++i) {
        if (LogoImage[i] != kBlack) {
            firstX = i % kLogoW;
            firstY = i / kLogoW;
            break;
        }
    }
    for (int y = 0; y < screen.surface->h; ++y) {
        for (int x = 0; x < screen.surface->w; ++x) {
            if (screen.At(x, y) != kSentinel) return {x - firstX, y - firstY};
        }
    }
    return {-1, -1};
}

TEST(BouncingLogoTest, PathRunsXTwoStepsAndYThreeStepsPerFrame) {
    BouncingLogo logo;
    EffectSurface screen(320, 240);
    std::vector<Spot> spots;
    std::set<int> xPhasesSeen;
    for (int frame = 0; frame < 257; ++frame) {
        screen.Fill(kSentinel);
        logo.Draw(screen.surface);
        const Spot spot = FindLogo(screen);
        const int xPhase = (2 * frame) % 256;
        const int yPhase = (51 + 3 * frame) % 256;
        ASSERT_EQ(spot.x, logo.PathAt(xPhase)) << frame;
        ASSERT_EQ(spot.y, logo.PathAt(yPhase) / 2) << frame;
        // Inside columns 1..318 and rows 0..78 wherever it goes.
        EXPECT_GE(spot.x + 5, 1);
        // PathAt stays in 1..47, so the visible columns run from 6 to at most 313, and with y at
        // most 47 / 2 = 23 the rows end by 76.
        EXPECT_LE(spot.x + 266, 318);
        EXPECT_GE(spot.y + 1, 0);
        EXPECT_LE(spot.y + 53, 78);
        spots.push_back(spot);
    }
    // Frame 128 brings the x phase to 256 % 256 = 0, and frame 256 brings the y phase to (51 +
    // 768) % 256 = 51, so both coordinates repeat.
    EXPECT_EQ(spots[128].x, spots[0].x);
    EXPECT_EQ(spots[256].x, spots[0].x);
    EXPECT_EQ(spots[256].y, spots[0].y);
}

TEST(BouncingLogoTest, BlitIsClippedToASmallScreen) {
    BouncingLogo logo;
    // At 100×40 the logo at (24, 23) runs past both the right and bottom edges, so Draw must stop
    // at the surface's width and height.
    EffectSurface screen(100, 40);
    logo.Draw(screen.surface);
    EXPECT_EQ(screen.Copy(), Composite(100, 40, 24, 23));
}

}  // namespace
