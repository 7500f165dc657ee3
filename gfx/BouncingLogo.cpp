#include "gfx/BouncingLogo.h"

#include <cmath>

#include "data/LogoImage.h"

namespace {
// Slightly less than 2π, so the swing peaks at 23.99… and truncates to ±23.
constexpr double kTurn = 6.283184;
constexpr double kPathStep = 0.00390625;  // 1 / 256
constexpr double kSwing = 48.0;           // peak-to-peak path travel, pixels
constexpr int32_t kCentre = 24;
constexpr int32_t kStepX = 2;  // path positions per frame; 2 and 3 make the Lissajous figure
constexpr int32_t kStepY = 3;
constexpr int32_t kStartY = 51;

const SDL_Rect LogoRect = {0, 0, BouncingLogo::kWidth, BouncingLogo::kHeight};
}  // namespace

BouncingLogo::BouncingLogo()
    : logoSurface(nullptr), phaseX(0), phaseY(kStartY),
      bitmap(LogoImage, kWidth, kHeight) {
    if (bitmap.surface) SDL_SetColorKey(bitmap.surface, SDL_SRCCOLORKEY, 0);
    logoSurface = bitmap.surface;
    for (int32_t i = 0; i < kPathLength; ++i) {
        const double swing = std::sin(static_cast<double>(i) * kTurn * kPathStep) * 0.5 * kSwing;
        pathTable[i] = static_cast<int32_t>(swing) + kCentre;
    }
}

void BouncingLogo::Draw(SDL_Surface* surface) {
    if (logoSurface) {
        SDL_Rect rect = LogoRect;
        rect.x = static_cast<Sint16>(pathTable[phaseX]);
        // Halved: the top band is shorter than it is wide.
        rect.y = static_cast<Sint16>(pathTable[phaseY] >> 1);
        SDL_UpperBlit(logoSurface, nullptr, surface, &rect);
    }
    phaseX = (phaseX + kStepX) % kPathLength;
    phaseY = (phaseY + kStepY) % kPathLength;
}
