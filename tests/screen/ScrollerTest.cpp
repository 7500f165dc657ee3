#include "screen/Scroller.h"

#include <cstring>
#include <memory>

#include "data/ScrollCharset.h"
#include "data/ScrollFontImage.h"
#include "data/ScrollText.h"
#include "gfx/SDLBitmap16.h"
#include "tests/screen/ScreenSurface.h"

namespace {

const int kTextLength = static_cast<int>(std::strlen(ScrollText));

// Pixel (x, y) of the font cell that shows `c`.
uint16_t GlyphPixel(char c, int x, int y) {
    const int cell = static_cast<int>(std::strchr(ScrollCharset, c) - ScrollCharset);
    return ScrollFontImage[((cell / 10) * 32 + y) * kScrollFontWidth + (cell % 10) * 32 + x];
}

// The 320×240 screen after frame `frame` (from 1) of a scroller for the band
// 200..231 drawn over kUnderColour. Glyph k ≥ 1 of the stream is placed at frame
// 1 + 32·(k − 1) at x 320 and moves left one pixel per frame; it shows text
// character k modulo the text length, so the text wraps without a gap.
std::vector<uint16_t> ExpectedScreen(int frame) {
    std::vector<uint16_t> pixels(320 * 240, kUnderColour);
    for (int x = 0; x < 320; ++x) {
        const int stream = x - 320 + frame - 1;  // pixels of the stream before this column
        if (stream < 0) {
            continue;
        }
        const char c = ScrollText[(stream / 32 + 1) % kTextLength];
        for (int y = 0; y < 32; ++y) {
            const uint16_t colour = GlyphPixel(c, stream % 32, y);
            if (colour != 0) {
                pixels[(200 + y) * 320 + x] = colour;
            }
        }
    }
    return pixels;
}

class ScrollerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        scroller = std::make_unique<Scroller>(320, 200);
    }
    void TearDown() override {
        scroller.reset();
        ScreenTest::TearDown();
    }
    // Draws frames until `frame` frames have been drawn in all, each onto a
    // fresh screen; returns the screen of the last one.
    SDL_Surface* RunTo(int frame) {
        SDL_Surface* screen = MakeSurface(320, 240);
        for (; framesDrawn < frame; ++framesDrawn) {
            SDL_FillRect(screen, nullptr, kUnderColour);
            scroller->Draw(screen);
        }
        return screen;
    }

    std::unique_ptr<Scroller> scroller;
    int framesDrawn = 0;
};

TEST_F(ScrollerTest, StartsBeforeTheFirstFrame) {
    EXPECT_EQ(scroller->width, 320);
    EXPECT_EQ(scroller->y, 200);
    EXPECT_EQ(scroller->ringWidth, 352);
    EXPECT_EQ(scroller->glyphsPerRow, 10);
    EXPECT_EQ(scroller->offset, -1);
    EXPECT_EQ(scroller->countdown, 1);
    EXPECT_EQ(scroller->textPos, ScrollText);

    ASSERT_NE(scroller->ringSurface, nullptr);
    EXPECT_EQ(scroller->ringSurface->w, 704);
    EXPECT_EQ(scroller->ringSurface->h, 32);
    EXPECT_EQ(scroller->ringSurface->format->BitsPerPixel, 16);
    EXPECT_EQ(scroller->ringSurface->format->Rmask, 0xF800u);
    EXPECT_EQ(scroller->ringSurface->format->Gmask, 0x07E0u);
    EXPECT_EQ(scroller->ringSurface->format->Bmask, 0x001Fu);
    EXPECT_TRUE(scroller->ringSurface->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(scroller->ringSurface->format->colorkey, 0u);
    for (uint16_t pixel : AllPixels(scroller->ringSurface)) {
        ASSERT_EQ(pixel, 0) << "the ring starts black";
    }

    ASSERT_NE(scroller->fontSurface, nullptr);
    EXPECT_EQ(scroller->fontSurface, scroller->fontBitmap.surface);
    EXPECT_EQ(scroller->fontSurface->w, 320);
    EXPECT_EQ(scroller->fontSurface->h, 200);
    EXPECT_FALSE(scroller->fontSurface->flags & SDL_SRCCOLORKEY) << "glyphs copy their black too";
}

TEST_F(ScrollerTest, FirstFramePlacesTheSecondCharacterInBothCopiesAndShowsNothing) {
    SDL_Surface* screen = RunTo(1);
    EXPECT_EQ(scroller->offset, 0);
    EXPECT_EQ(scroller->countdown, 32);
    EXPECT_EQ(scroller->textPos, ScrollText + 1);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 704; ++x) {
            uint16_t expected = 0;
            if (x >= 320 && x < 352) {
                expected = GlyphPixel(ScrollText[1], x - 320, y);
            } else if (x >= 672) {
                expected = GlyphPixel(ScrollText[1], x - 672, y);
            }
            ASSERT_EQ(PixelAt(scroller->ringSurface, x, y), expected) << "ring " << x << "," << y;
        }
    }
    EXPECT_EQ(AllPixels(screen), std::vector<uint16_t>(320 * 240, kUnderColour));
}

TEST_F(ScrollerTest, OffsetRunsRoundTheRing) {
    for (int frame = 1; frame <= 3 * 352 + 5; ++frame) {
        scroller->Draw(nullptr);
        ASSERT_EQ(scroller->offset, (frame - 1) % 352) << "frame " << frame;
        ASSERT_LE(scroller->offset + scroller->width, 671) << "the window stays inside the ring";
    }
}

TEST_F(ScrollerTest, EveryCharacterIsPlacedInTurnAndTheTextWrapsWithoutAGap) {
    // Glyph k is placed at frame 1 + 32·(k − 1): the last character at glyph
    // length − 1, the first one 32 frames after it.
    const int frames = 32 * kTextLength + 64;
    for (int frame = 1; frame <= frames; ++frame) {
        scroller->Draw(nullptr);
        const int placed = (frame - 1) / 32 + 1;
        ASSERT_EQ(scroller->textPos, ScrollText + placed % kTextLength) << "frame " << frame;
        ASSERT_EQ(scroller->countdown, 32 - (frame - 1) % 32) << "frame " << frame;
    }
}

TEST_F(ScrollerTest, TheBandShowsTheTextMovingLeftOnePixelPerFrame) {
    const int wrap = 1 + 32 * (kTextLength - 1);  // frame that places the first character again
    const int frames[] = {
        2,         // the glyph's first column at the right edge
        32, 33,    // the glyph complete from frame 33 on
        100, 351, 352, 353, 354,  // the offset wrapping round the ring
        704, 705, 1000, 3333,
        wrap - 1, wrap, wrap + 31, wrap + 32, wrap + 400,  // the text coming round
    };
    for (int frame : frames) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        SDL_Surface* screen = RunTo(frame);
        ASSERT_EQ(AllPixels(screen), ExpectedScreen(frame));
    }
}

TEST_F(ScrollerTest, AnotherBandWidthAndLine) {
    scroller = std::make_unique<Scroller>(64, 10);
    EXPECT_EQ(scroller->ringWidth, 96);
    EXPECT_EQ(scroller->ringSurface->w, 192);
    SDL_Surface* screen = MakeSurface(64, 48);
    for (int frame = 1; frame <= 33; ++frame) {
        SDL_FillRect(screen, nullptr, kUnderColour);
        scroller->Draw(screen);
    }
    // After 33 frames the first glyph placed fills x 32..63 of the band.
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint16_t expected = kUnderColour;
            if (y >= 10 && y < 42 && x >= 32 && GlyphPixel(ScrollText[1], x - 32, y - 10) != 0) {
                expected = GlyphPixel(ScrollText[1], x - 32, y - 10);
            }
            ASSERT_EQ(PixelAt(screen, x, y), expected) << x << "," << y;
        }
    }
}

}  // namespace
