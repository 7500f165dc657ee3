#include "screen/Scroller.h"

#include <cstring>
#include <initializer_list>

#include "data/ScrollCharset.h"
#include "data/ScrollFontImage.h"
#include "data/ScrollText.h"
#include "gfx/Pixels.h"

Scroller::Scroller(int32_t width, int32_t y)
    : ringSurface(nullptr),
      fontSurface(nullptr),
      width(width),
      y(y),
      ringWidth(width + kScrollGlyphSize),
      glyphsPerRow(kScrollFontWidth / kScrollGlyphSize),
      offset(-1),
      countdown(1),
      textPos(ScrollText),
      fontBitmap(ScrollFontImage, kScrollFontWidth, kScrollFontHeight) {
    fontSurface = fontBitmap.surface;
    ringSurface = SDL_CreateRGBSurface(SDL_HWSURFACE, 2 * ringWidth, kScrollGlyphSize, 16, kRedMask, kGreenMask,
                                       kBlueMask, 0);
    if (ringSurface != nullptr) {
        SDL_SetColorKey(ringSurface, SDL_SRCCOLORKEY, kBlack);
        SDL_FillRect(ringSurface, nullptr, kBlack);
    }
}

Scroller::~Scroller() { SDL_FreeSurface(ringSurface); }

void Scroller::Draw(SDL_Surface* screen) {
    offset += 1;
    if (offset >= ringWidth) {
        offset = 0;
    }
    countdown -= 1;
    if (countdown <= 0) {
        // The pointer moves before the character is read, so the first glyph
        // placed is the text's second character; the first comes round on a wrap.
        textPos += 1;
        countdown = kScrollGlyphSize;
        if (*textPos == '\0') {
            textPos = ScrollText;
        }
        PlaceGlyph(*textPos);
    }
    if (ringSurface == nullptr || screen == nullptr) {
        return;
    }
    SDL_Rect window{static_cast<Sint16>(offset), 0, static_cast<Uint16>(width), kScrollGlyphSize};
    SDL_Rect target{0, static_cast<Sint16>(y), 0, 0};
    SDL_UpperBlit(ringSurface, &window, screen, &target);
}

void Scroller::PlaceGlyph(char c) {
    if (ringSurface == nullptr || fontSurface == nullptr) {
        return;
    }
    // The text holds only characters of the charset; anything else shows as the
    // empty cell 0.
    const char* found = c == '\0' ? nullptr : std::strchr(ScrollCharset, c);
    const int32_t cell = found == nullptr ? 0 : static_cast<int32_t>(found - ScrollCharset);
    SDL_Rect source{static_cast<Sint16>((cell % glyphsPerRow) * kScrollGlyphSize),
                    static_cast<Sint16>((cell / glyphsPerRow) * kScrollGlyphSize), kScrollGlyphSize,
                    kScrollGlyphSize};
    // The ring holds the strip twice, so the glyph goes into both copies: the
    // window may show either of them as the offset wraps.
    const int32_t firstX = width + offset;
    const int32_t secondX = firstX + ringWidth < 2 * ringWidth ? firstX + ringWidth : firstX - ringWidth;
    for (int32_t x : {firstX, secondX}) {
        SDL_Rect glyphSource = source;  // SDL clips the rectangles it is given
        SDL_Rect target{static_cast<Sint16>(x), 0, 0, 0};
        SDL_UpperBlit(fontSurface, &glyphSource, ringSurface, &target);
    }
}
