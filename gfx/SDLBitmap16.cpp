#include "gfx/SDLBitmap16.h"

#include "gfx/Pixels.h"

// SDL wants writable memory, but nothing writes to a bitmap: it is only ever the
// source of blits, and a colour key without RLE leaves the pixels as they are.
SDLBitmap16::SDLBitmap16(const uint16_t* pixels, int width, int height)
    : surface(SDL_CreateRGBSurfaceFrom(const_cast<uint16_t*>(pixels), width, height, 16,
                                       2 * width, kRedMask, kGreenMask, kBlueMask, 0)) {}

SDLBitmap16::~SDLBitmap16() { SDL_FreeSurface(surface); }
