#include "screen/Text8x8.h"

#include <cstring>

#include "data/Font8x8Image.h"

namespace {
constexpr int kCellSize = 8;  // width and height of a character, pixels
}  // namespace

Text8x8::Text8x8()
    : fontSurface(nullptr),
      fontBitmap(Font8x8Image, kFont8x8Width, kFont8x8Height) {
    fontSurface = fontBitmap.surface;
    if (fontSurface != nullptr) {
        SDL_SetColorKey(fontSurface, SDL_SRCCOLORKEY, 0);
    }
}

void Text8x8::DrawChar(SDL_Surface* surface, char c, int x, int y) {
    if (fontSurface == nullptr || surface == nullptr) {
        return;
    }
    int code = static_cast<uint8_t>(c);
    if (code >= 'a' && code <= 'z') {
        code -= 'a' - 'A';
    }
    if (code < kFont8x8FirstCode || code > kFont8x8LastCode) {
        code = ' ';
    }
    SDL_Rect source{static_cast<Sint16>((code - kFont8x8FirstCode) * kCellSize), 0, kCellSize, kCellSize};
    SDL_Rect target{static_cast<Sint16>(x), static_cast<Sint16>(y), kCellSize, kCellSize};
    SDL_UpperBlit(fontSurface, &source, surface, &target);
}

void Text8x8::DrawString(SDL_Surface* surface, const char* s, int x, int y) {
    if (surface == nullptr || s == nullptr) {
        return;
    }
    const int64_t length = static_cast<int64_t>(std::strlen(s));
    int64_t left = x;
    if (left < 0) {
        left = (surface->w - kCellSize * length) / 2;
    }
    // Characters wholly outside the surface are skipped rather than blitted: SDL
    // would clip them to nothing anyway, and a very long name would otherwise
    // wrap around the 16-bit coordinates and reappear on screen.
    for (int64_t i = 0; i < length; ++i) {
        const int64_t cellX = left + kCellSize * i;
        if (cellX > -kCellSize && cellX < surface->w) {
            DrawChar(surface, s[i], static_cast<int>(cellX), y);
        }
    }
}

void Text8x8::DrawNumber(SDL_Surface* surface, uint32_t value, int x, int y) {
    uint16_t rest = static_cast<uint16_t>(value);
    char digits[6];
    uint16_t divisor = 10000;
    for (int i = 0; i < 5; ++i) {
        digits[i] = static_cast<char>('0' + rest / divisor);
        rest %= divisor;
        divisor /= 10;
    }
    digits[5] = '\0';
    DrawString(surface, digits, x, y);
}
