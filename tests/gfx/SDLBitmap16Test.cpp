/*
 * Tests SDLBitmap16, which wraps a built-in RGB565 pixel array in an SDL surface. The surface must
 * point at the array itself, with pitch 2·width and the screen's masks, and start without a colour
 * key. Freeing it must leave the array alone, keying it must let black through, and it must come
 * out null when SDL refuses the size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "gfx/Pixels.h"
#include "gfx/SDLBitmap16.h"

namespace {

// 4×2 pixels: black, the three primaries, white, mid gray, black, yellow.
const uint16_t kPixels[8] = {kBlack, 0xF800, 0x07E0, 0x001F, kWhite, kMidGray, kBlack, kYellow};

TEST(SDLBitmap16Test, WrapsTheBuiltInPixelsWithoutCopying) {
    auto bitmap = std::make_unique<SDLBitmap16>(kPixels, 4, 2);
    SDL_Surface* surface = bitmap->surface;
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->pixels, static_cast<const void*>(kPixels));
    EXPECT_EQ(surface->w, 4);
    EXPECT_EQ(surface->h, 2);
    EXPECT_EQ(surface->pitch, 8);
    EXPECT_EQ(surface->format->BitsPerPixel, 16);
    EXPECT_EQ(surface->format->Rmask, kRedMask);
    EXPECT_EQ(surface->format->Gmask, kGreenMask);
    EXPECT_EQ(surface->format->Bmask, kBlueMask);
    EXPECT_EQ(surface->format->Amask, 0u);
    EXPECT_EQ(surface->flags & SDL_SRCCOLORKEY, 0u);
    bitmap.reset();  // frees the surface, not the pixels (ASan would object)
    EXPECT_EQ(kPixels[7], kYellow);
}

TEST(SDLBitmap16Test, BlackIsTransparentOnceKeyed) {
    SDLBitmap16 bitmap(kPixels, 4, 2);
    SDL_Surface* target =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 2, 16, kRedMask, kGreenMask, kBlueMask, 0);
    ASSERT_NE(target, nullptr);
    std::fill(Pixels16(target), Pixels16(target) + 8, 0x1234);
    // For the expected picture to hold, kBlack must be pixel value 0 in this format: every black
    // source pixel leaves the target's 0x1234.
    SDL_SetColorKey(bitmap.surface, SDL_SRCCOLORKEY, 0);
    SDL_BlitSurface(bitmap.surface, nullptr, target, nullptr);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Pixels16(target)[i], kPixels[i] == kBlack ? 0x1234 : kPixels[i]) << i;
    }
    SDL_FreeSurface(target);
}

TEST(SDLBitmap16Test, SurfaceIsNullWhenSdlRefusesTheSize) {
    // A negative width makes surface creation fail, so users of SDLBitmap16 must check for null.
    SDLBitmap16 bitmap(kPixels, -4, 2);
    EXPECT_EQ(bitmap.surface, nullptr);
}

}  // namespace
