#include "gfx/Pixels.h"

void ClearScreen(SDL_Surface* screen, uint16_t colour) {
    SDL_Rect whole = {0, 0, 320, 240};
    SDL_FillRect(screen, &whole, colour);
}

// The quotient goes through double on purpose: r / 2147483647 for the 65 largest r
// rounds to exactly 1.0f only that way, so hi comes out for exactly those. The
// product is forced through a float variable so that no compiler fuses it with the
// addition (or keeps excess precision), either of which would move the results.
float RandomRangeFrom(int r, float lo, float hi) {
    float q = static_cast<float>(static_cast<double>(r) / 2147483647.0);
    float span = hi - lo;
    volatile float scaled = q * span;
    return lo + scaled;
}
