#include "gfx/CopperBars.h"

#include <cmath>

#include "data/CopperColours.h"
#include "gfx/Pixels.h"

namespace {
// Slightly less than 2π: the swing never quite reaches its full amplitude, so the
// quarter points give amp − 1 and the bars stay one row inside the band.
constexpr double kTurn = 6.283184;
constexpr double kPathStep = 0.0078125;  // 1 / 128
constexpr int32_t kBarSpacing = 5;       // path positions between consecutive bars
}  // namespace

CopperBars::CopperBars(int32_t top, int32_t bottom) : phase(0) {
    const int32_t amp = (bottom - top - kCopperBarHeight) / 2;
    for (int32_t i = 0; i < kPathLength; ++i) {
        const double offset = std::sin(static_cast<double>(i) * kTurn * kPathStep) * amp;
        rowTable[i] = top + amp + static_cast<int32_t>(offset);
    }
}

void CopperBars::Draw(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    uint16_t* pixels = Pixels16(surface);
    const int32_t w = surface->w;
    phase = (phase + 1) % kPathLength;
    int32_t position = phase;
    for (int32_t bar = 0; bar < kCopperBarCount; ++bar) {
        position = (position + kBarSpacing) % kPathLength;
        const int32_t row = rowTable[position];
        for (int32_t j = 0; j < kCopperBarHeight; ++j) {
            uint16_t* line = pixels + (row + j) * w;
            const uint16_t colour = CopperColours[bar * kCopperBarHeight + j];
            for (int32_t x = 0; x < w; ++x) line[x] = colour;
        }
    }
    SDL_UnlockSurface(surface);
}
