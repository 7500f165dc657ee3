#pragma once
#include <SDL.h>
#include <cstdint>

#include "gfx/SDLBitmap16.h"

// Scrolls the built-in text right to left through a band 32 lines high, one pixel
// per frame, in the 32×32 scroller font. The band is cut from a ring: an
// off-screen surface holding two copies of a strip one glyph wider than the band,
// so the visible window is always one contiguous rectangle.
class Scroller {
public:
    // A band `width` pixels wide whose first screen line is `y`.
    Scroller(int32_t width, int32_t y);
    ~Scroller();
    Scroller(const Scroller&) = delete;
    Scroller& operator=(const Scroller&) = delete;

    // Advances the scroll by one pixel and copies the band onto `screen`, leaving
    // the screen's pixels under black ones unchanged. Called once per frame.
    void Draw(SDL_Surface* screen);

    SDL_Surface* ringSurface;  // owned ring, 2·ringWidth × 32, colour key 0; null if SDL made none
    SDL_Surface* fontSurface;  // the font image, no colour key, so glyphs copy their black too
    int32_t width;             // band width, pixels (320 on the screen)
    int32_t y;                 // first screen line of the band
    int32_t ringWidth;         // width + 32: the period of the ring, pixels
    int32_t glyphsPerRow;      // cells per row of the font image: 10
    int32_t offset;            // left edge of the band in the ring, 0..ringWidth−1; −1 before the first frame
    int32_t countdown;         // frames until the next glyph is placed, 1..32
    const char* textPos;       // character of ScrollText placed last; its first before the first frame
    SDLBitmap16 fontBitmap;    // owns fontSurface over the built-in font image

private:
    // Writes the glyph of `c` into both copies of the ring just beyond the band.
    void PlaceGlyph(char c);
};
