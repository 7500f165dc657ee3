#pragma once
#include <SDL.h>
#include <cstdint>

// The one pixel format: 16-bit RGB565, pixel (x, y) at element y·w + x.
constexpr uint32_t kRedMask = 0xF800;
constexpr uint32_t kGreenMask = 0x07E0;
constexpr uint32_t kBlueMask = 0x001F;

constexpr uint16_t kBlack = 0x0000;     // background and colour key
constexpr uint16_t kWhite = 0xFFFF;     // scope traces
constexpr uint16_t kMidGray = 0x8410;   // scope caps and borders
constexpr uint16_t kYellow = 0xFFC0;    // star centre
constexpr uint16_t kRed = 0xC000;       // star arms
constexpr uint16_t kDarkRed = 0x6000;   // star tail

// The 16-bit pixel array of a surface (pitch 2·w).
inline uint16_t* Pixels16(SDL_Surface* surface) {
    return static_cast<uint16_t*>(surface->pixels);
}

// Fills the fixed 320×240 rectangle at (0, 0) of `screen` with `colour`.
void ClearScreen(SDL_Surface* screen, uint16_t colour);

// lo + q·(hi − lo) for q = r / 2147483647, r a random value 0..2147483647, in the
// float and double steps the starfield's layout depends on.
float RandomRangeFrom(int r, float lo, float hi);
