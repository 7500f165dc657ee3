#pragma once
#include <SDL.h>
#include <cstdint>

#include "gfx/SDLBitmap16.h"

// Draws characters, strings and five-digit numbers in the built-in 8×8 font by
// blitting from the font strip; black pixels of the font are transparent.
class Text8x8 {
public:
    Text8x8();

    // One character with its top-left corner at (x, y); lower case draws as upper
    // case, codes outside 32..102 as a space.
    void DrawChar(SDL_Surface* surface, char c, int x, int y);
    // A NUL-terminated string, 8 pixels per character; a negative x centres it
    // horizontally on `surface`.
    void DrawString(SDL_Surface* surface, const char* s, int x, int y);
    // `value` modulo 65536 as exactly five digits, leading zeros included.
    void DrawNumber(SDL_Surface* surface, uint32_t value, int x, int y);

    SDL_Surface* fontSurface;  // the font strip, 568×8, colour key 0; null if SDL made none
    SDLBitmap16 fontBitmap;    // owns fontSurface over the built-in pixels
};
