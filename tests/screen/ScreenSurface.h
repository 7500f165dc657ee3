#pragma once
// Helpers for the screen tests: SDL with the dummy video driver, 16-bit RGB565
// surfaces, and pixel access by (x, y).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// A colour no built-in picture uses, laid under the drawing so that pixels the
// colour key leaves alone can be told from black ones that were copied.
constexpr uint16_t kUnderColour = 0x0841;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        for (SDL_Surface* surface : surfaces) {
            SDL_FreeSurface(surface);
        }
        SDL_Quit();
    }

    // A w×h RGB565 surface filled with `colour`, freed after the test.
    SDL_Surface* MakeSurface(int w, int h, uint16_t colour = kUnderColour) {
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
        EXPECT_NE(surface, nullptr) << SDL_GetError();
        if (surface != nullptr) {
            SDL_FillRect(surface, nullptr, colour);
            surfaces.push_back(surface);
        }
        return surface;
    }

    std::vector<SDL_Surface*> surfaces;  // made by MakeSurface, freed in TearDown
};

inline uint16_t PixelAt(const SDL_Surface* surface, int x, int y) {
    return static_cast<const uint16_t*>(surface->pixels)[y * (surface->pitch / 2) + x];
}

// Every pixel of a surface, row after row.
inline std::vector<uint16_t> AllPixels(const SDL_Surface* surface) {
    std::vector<uint16_t> pixels;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            pixels.push_back(PixelAt(surface, x, y));
        }
    }
    return pixels;
}
