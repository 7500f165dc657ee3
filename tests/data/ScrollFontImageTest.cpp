/*
 * Checks the scroll font: a 320-by-200 RGB565 image holding 60 glyphs of 32 by 32 pixels, in six
 * rows of ten, in the order ScrollCharset lists them, with the 8 lines below the glyphs black.
 * Cells whose charset entry is a space must be empty, and every other glyph must differ from blank
 * and from each other.
 */
#include "data/ScrollFontImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "data/ScrollCharset.h"

namespace {

std::vector<uint16_t> Cell(int cell) {
    std::vector<uint16_t> pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Cell 23 lies in row 2, column 3, so its pixel (x, y) is at (64 + y) * 320 + 96 + x.
            pixels.push_back(ScrollFontImage[((cell / 10) * 32 + y) * kScrollFontWidth + (cell % 10) * 32 + x]);
        }
    }
    return pixels;
}

TEST(ScrollCharsetTest, SixtyCellsInTheFontOrder) {
    EXPECT_EQ(std::strlen(ScrollCharset), 60u);
    EXPECT_STREQ(ScrollCharset,
                 " !\"#*  '()"
                 "  ,-. 0123"
                 "456789:;  "
                 " ? ABCDEFG"
                 "HIJKLMNOPQ"
                 "RSTUVWXYZ ");
}

TEST(ScrollFontImageTest, SixtyCellsOf32Above8BlackLines) {
    EXPECT_EQ(kScrollFontWidth, 320);
    EXPECT_EQ(kScrollFontHeight, 200);
    EXPECT_EQ(kScrollGlyphSize, 32);
    for (int i = 192 * kScrollFontWidth; i < kScrollFontWidth * kScrollFontHeight; ++i) {
        ASSERT_EQ(ScrollFontImage[i], 0) << "line " << i / kScrollFontWidth;
    }
}

TEST(ScrollFontImageTest, SpaceCellsAreEmptyAndGlyphCellsDistinct) {
    const std::vector<uint16_t> empty(32 * 32, 0);
    std::set<std::vector<uint16_t>> glyphs{empty};
    for (int cell = 0; cell < 60; ++cell) {
        if (ScrollCharset[cell] == ' ') {
            EXPECT_EQ(Cell(cell), empty) << "cell " << cell;
        } else {
            EXPECT_TRUE(glyphs.insert(Cell(cell)).second)
                << "the glyph of " << ScrollCharset[cell] << " is blank or a copy";
        }
    }
}

}  // namespace
