#include "data/Font8x8Image.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr int kCells = 71;
// The comma is code 44, so it sits in cell 12.
constexpr int kCommaCell = ',' - 32;

uint16_t Pixel(int cell, int x, int y) {
    // The strip is stored row by row, so pixel (3, 2) of cell 12 is at 2 * 568 + 12 * 8 + 3 =
    // 1235.
    return Font8x8Image[y * kFont8x8Width + cell * 8 + x];
}

std::vector<uint16_t> Cell(int cell) {
    std::vector<uint16_t> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            pixels.push_back(Pixel(cell, x, y));
        }
    }
    return pixels;
}

// Perceived brightness of an RGB565 colour, in 8-bit steps weighted per channel.
int Brightness(uint16_t colour) {
    // Each channel is scaled to 0..255. The weights add up to 1000, so the result runs from 0 for
    // black to 255000 for white.
    const int red = (colour >> 11) * 255 / 31;
    const int green = ((colour >> 5) & 63) * 255 / 63;
    const int blue = (colour & 31) * 255 / 31;
    return 299 * red + 587 * green + 114 * blue;
}

TEST(Font8x8ImageTest, StripOf71CellsForTheCodes32To102) {
    EXPECT_EQ(kFont8x8Width, 568);
    EXPECT_EQ(kFont8x8Height, 8);
    EXPECT_EQ(kFont8x8Width, kCells * 8);
    EXPECT_EQ(kFont8x8FirstCode, 32);
    EXPECT_EQ(kFont8x8LastCode, 102);
}

// One tone per line: near white on top, falling to slate blue; line 7 (used by
// the comma only) shares the tone of line 6.
TEST(Font8x8ImageTest, EachLineUsesItsOwnToneFromNearWhiteToSlateBlue) {
    std::vector<uint16_t> tones;
    for (int y = 0; y < 7; ++y) {
        std::set<uint16_t> used;
        for (int x = 0; x < kFont8x8Width; ++x) {
            if (Font8x8Image[y * kFont8x8Width + x] != 0) {
                used.insert(Font8x8Image[y * kFont8x8Width + x]);
            }
        }
        ASSERT_EQ(used.size(), 1u) << "line " << y;
        tones.push_back(*used.begin());
    }
    EXPECT_EQ(tones.front(), 0xF79E);
    EXPECT_EQ(tones.back(), 0x5294);
    for (int y = 1; y < 7; ++y) {
        EXPECT_LT(Brightness(tones[y]), Brightness(tones[y - 1])) << "line " << y;
    }
    for (int cell = 0; cell < kCells; ++cell) {
        for (int x = 0; x < 8; ++x) {
            const uint16_t pixel = Pixel(cell, x, 7);
            EXPECT_TRUE(pixel == 0 || (cell == kCommaCell && pixel == tones.back()))
                << "cell " << cell << " reaches line 7 at x " << x;
        }
    }
}

TEST(Font8x8ImageTest, OnlyTheCommaReachesTheEighthLine) {
    bool commaTail = false;
    for (int x = 0; x < 8; ++x) {
        commaTail = commaTail || Pixel(kCommaCell, x, 7) != 0;
    }
    EXPECT_TRUE(commaTail);
}

TEST(Font8x8ImageTest, SpaceIsEmptyAndEveryOtherCellDistinct) {
    // Cell 0 is the space. Seeding the set with it makes any other blank cell fail its insert as a
    // copy.
    EXPECT_EQ(Cell(0), std::vector<uint16_t>(64, 0));
    std::set<std::vector<uint16_t>> seen{Cell(0)};
    for (int cell = 1; cell < kCells; ++cell) {
        EXPECT_TRUE(seen.insert(Cell(cell)).second) << "code " << cell + 32 << " is blank or a copy";
    }
}

}  // namespace
