#pragma once
#include <SDL.h>
#include <cstdint>

// Seven full-width colour bars, eight rows each, that swing up and down one sine
// path five steps apart, like a snake; each bar covers the ones drawn before it.
class CopperBars {
public:
    static constexpr int32_t kPathLength = 128;  // positions along one swing

    // Bars for the rows top … bottom. Every bar row must exist in the surfaces
    // passed to Draw.
    CopperBars(int32_t top, int32_t bottom);

    // Advances the path by one position, then draws the seven bars.
    void Draw(SDL_Surface* surface);

    // Top row of a bar at path position 0..127.
    int32_t RowAt(int32_t position) const { return rowTable[position]; }

private:
    int32_t rowTable[kPathLength];  // top row of a bar per path position, top+1 .. bottom−9
    int32_t phase;                  // path position of the frame, 0..127
};
