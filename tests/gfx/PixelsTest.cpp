/*
 * Tests RandomRangeFrom, which maps a given rand() value into the float range lo..hi, and
 * ClearScreen, which fills a fixed 320×240 area of an RGB565 surface. The range tests pin where
 * truncated results land near the top of rand()'s range, check that every whole value below hi
 * comes out, and fix how the product is rounded. The fixture makes sentinel-filled surfaces and
 * frees them after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gfx/Pixels.h"

namespace {

// The largest value glibc's rand() returns.
constexpr int kRandMax = 2147483647;

// The 65 largest values of rand() are the only ones that reach hi; below them the
// results cover lo .. hi − 1 when truncated.
TEST(RandomRangeTest, HiComesOutForExactlyThe65LargestRandValues) {
    struct Range {
        float lo;   // lower end
        float hi;   // upper end
    };
    for (Range range : {Range{0.0f, 319.0f}, Range{1.0f, 4.0f}, Range{0.0f, 239.0f}}) {
        SCOPED_TRACE(range.hi);
        const int top = static_cast<int>(range.hi);
        // Covers the 1000 values just below kRandMax; kRandMax itself and 0, which must give lo
        // exactly, are checked after the loop.
        for (int r = kRandMax - 1000; r < kRandMax; ++r) {
            EXPECT_EQ(static_cast<int>(RandomRangeFrom(r, range.lo, range.hi)),
                      r >= kRandMax - 64 ? top : top - 1)
                << "r = " << r;
        }
        EXPECT_EQ(static_cast<int>(RandomRangeFrom(kRandMax, range.lo, range.hi)), top);
        EXPECT_EQ(RandomRangeFrom(0, range.lo, range.hi), range.lo);
    }
}

TEST(RandomRangeTest, TruncatedResultsCoverTheWholeRange) {
    // Indexed by the truncated value, 1..3, so slot 0 stays unused.
    std::vector<int> seen(4, 0);
    // r is 64-bit so that the last step past kRandMax cannot overflow; the stride samples about
    // 21,000 values.
    for (int64_t r = 0; r <= kRandMax; r += 99991) {
        int value = static_cast<int>(RandomRangeFrom(static_cast<int>(r), 1.0f, 4.0f));
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 3);
        ++seen[value];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

// A fused multiply-add would give 0x1.97fa66p+0 here: the product must be rounded
// to float before the addition.
TEST(RandomRangeTest, RoundsTheProductBeforeAdding) {
    EXPECT_EQ(RandomRangeFrom(633521, 1.5f, 319.0f), 0x1.97fa64p+0f);
}

class ClearScreenTest : public ::testing::Test {
protected:
    // Also requires a pitch of 2·width, since the fill and the checks index pixels as y·width + x.
    SDL_Surface* MakeSurface(int width, int height, uint16_t fill) {
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, kRedMask,
                                                    kGreenMask, kBlueMask, 0);
        EXPECT_NE(surface, nullptr);
        EXPECT_EQ(surface->pitch, 2 * width);
        std::fill(Pixels16(surface), Pixels16(surface) + width * height, fill);
        surfaces.push_back(surface);
        return surface;
    }
    // gtest runs TearDown even after a failed ASSERT ends a test early, so each surface is freed.
    void TearDown() override {
        for (SDL_Surface* surface : surfaces) SDL_FreeSurface(surface);
    }
    std::vector<SDL_Surface*> surfaces;  // freed after each test
};

TEST_F(ClearScreenTest, FillsOnlyTheFixed320x240Rectangle) {
    // A surface larger than 320×240 shows that ClearScreen fills a fixed rectangle rather than the
    // whole surface.
    SDL_Surface* surface = MakeSurface(400, 300, 0x1234);
    ClearScreen(surface, kRed);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            uint16_t expected = x < 320 && y < 240 ? kRed : 0x1234;
            ASSERT_EQ(Pixels16(surface)[y * 400 + x], expected) << x << "," << y;
        }
    }
}

TEST_F(ClearScreenTest, ASmallerSurfaceIsClipped) {
    // At 100×50 every pixel lies inside the 320×240 rectangle, so all must be cleared without a
    // write past the surface.
    SDL_Surface* surface = MakeSurface(100, 50, 0x1234);
    ClearScreen(surface, kBlack);
    for (int i = 0; i < 100 * 50; ++i) ASSERT_EQ(Pixels16(surface)[i], kBlack) << i;
}

}  // namespace
