#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/Pixels.h"

// A colour no effect draws: every pixel still holding it was left alone.
constexpr uint16_t kSentinel = 0x1234;

// An RGB565 software surface like the screen's (pitch 2·w), filled with the
// sentinel, for checking exactly which pixels an effect writes.
class EffectSurface {
public:
    EffectSurface(int width, int height) {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_Init(SDL_INIT_VIDEO);
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, kRedMask, kGreenMask,
                                       kBlueMask, 0);
        EXPECT_NE(surface, nullptr);
        if (surface) {
            EXPECT_EQ(surface->pitch, 2 * width) << "effects address rows by width";
        }
        Fill(kSentinel);
    }
    ~EffectSurface() { SDL_FreeSurface(surface); }
    EffectSurface(const EffectSurface&) = delete;
    EffectSurface& operator=(const EffectSurface&) = delete;

    void Fill(uint16_t colour) {
        if (surface) std::fill(Pixels16(surface), Pixels16(surface) + Count(), colour);
    }
    uint16_t At(int x, int y) const { return Pixels16(surface)[y * surface->w + x]; }
    std::vector<uint16_t> Copy() const {
        return std::vector<uint16_t>(Pixels16(surface), Pixels16(surface) + Count());
    }
    int Count() const { return surface->w * surface->h; }

    SDL_Surface* surface;  // the pixels under test
};
