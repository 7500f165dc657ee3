#pragma once
#include <SDL.h>
#include <cstdint>

// An SDL surface over a built-in RGB565 pixel array, which is shared, never copied
// or freed. `surface` is null when SDL could not make it; users then draw nothing.
class SDLBitmap16 {
public:
    SDLBitmap16(const uint16_t* pixels, int width, int height);
    ~SDLBitmap16();
    SDLBitmap16(const SDLBitmap16&) = delete;
    SDLBitmap16& operator=(const SDLBitmap16&) = delete;

    SDL_Surface* surface;  // 16-bit surface over the given pixels, owned; null if SDL made none
};
