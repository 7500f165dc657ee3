#include "gfx/Stars.h"

#include "gfx/Pixels.h"

Stars::Stars(int32_t top, int32_t bottom, const std::function<int32_t()>& nextRandom) : starCount((bottom - top - 2) / 2), topRow(top) {
    if (starCount < 0) starCount = 0;
    starX.resize(starCount);
    starSpeed.resize(starCount);
    // Position and speed alternate in the random sequence, star by star, so a given
    // seed always lays out the same sky.
    for (int32_t i = 0; i < starCount; ++i) {
        starX[i] = static_cast<int32_t>(RandomRangeFrom(nextRandom(), 0.0f, 319.0f));
        starSpeed[i] = static_cast<int32_t>(RandomRangeFrom(nextRandom(), 1.0f, 4.0f));
    }
}

void Stars::Draw(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    uint16_t* pixels = Pixels16(surface);
    const int32_t w = surface->w;
    // Rows are w pixels long and nothing is clipped: a star near the right edge
    // spills its right-hand pixels into the left edge of the row below, which shows
    // as the star arriving from the left before it wraps.
    for (int32_t i = 0; i < starCount; ++i) {
        const int32_t x = starX[i];
        uint16_t* top = pixels + (topRow + 2 * i) * w + x;
        uint16_t* centre = top + w;
        centre[0] = kYellow;
        centre[1] = kRed;
        top[0] = kRed;
        centre[w] = kRed;
        // Adding w − 1 rather than w keeps a wrapped star off the last column.
        starX[i] = x - starSpeed[i];
        if (starX[i] < 0) starX[i] += w - 1;
        centre[2] = kDarkRed;
    }
    SDL_UnlockSurface(surface);
}
