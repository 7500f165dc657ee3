#pragma once
#include <SDL.h>
#include <cstdint>

#include "gfx/SDLBitmap16.h"

// The title logo, blitted with black as the transparent colour at a position that
// swings on both axes at different speeds (a Lissajous path over 256 frames).
class BouncingLogo {
public:
    static constexpr int32_t kPathLength = 256;  // positions along one swing
    static constexpr int kWidth = 272;           // logo size, pixels
    static constexpr int kHeight = 56;

    BouncingLogo();
    BouncingLogo(const BouncingLogo&) = delete;
    BouncingLogo& operator=(const BouncingLogo&) = delete;

    // Blits the logo at the current position, then moves along the path.
    void Draw(SDL_Surface* surface);

    // Path value 1..47 at position 0..255: the x of the logo's left edge, or twice
    // the y of its top edge.
    int32_t PathAt(int32_t position) const { return pathTable[position]; }

private:
    SDL_Surface* logoSurface;         // bitmap's surface, not owned; null: nothing drawn
    int32_t pathTable[kPathLength];   // path values, 1..47
    int32_t phaseX;                   // path position for x, 0..254, even
    int32_t phaseY;                   // path position for y, 0..255
    SDLBitmap16 bitmap;               // the logo over LogoImage
};
