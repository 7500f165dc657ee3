/*
 * Builds the window icon as a 64×64 16-bit surface, copying the logo's first run of lit columns
 * with its pixel values unchanged and centred in the tile.
 */
#include "app/WindowIcon.h"

#include <cstdint>

#include "data/LogoImage.h"

namespace {
constexpr int kLogoWidth = 272;
constexpr int kLogoHeight = 56;
constexpr int kTile = 64;  // the icon's side in pixels

bool LitColumn(int x) {
    for (int y = 0; y < kLogoHeight; ++y) {
        if (LogoImage[y * kLogoWidth + x] != 0) return true;
    }
    return false;
}
}  // namespace

// The first letter is the first run of columns that hold a pixel.
SDL_Surface* MakeWindowIcon() {
    // If no column is lit, `left` reaches kLogoWidth and the icon below is returned without any
    // logo pixels.
    int left = 0;
    while (left < kLogoWidth && !LitColumn(left)) ++left;
    int right = left;
    while (right + 1 < kLogoWidth && LitColumn(right + 1)) ++right;
    SDL_Surface* icon = SDL_CreateRGBSurface(SDL_SWSURFACE, kTile, kTile, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (icon == nullptr || left == kLogoWidth) return icon;
    // A letter wider than the tile is cut at its right edge. For example, 40 columns give offsetX
    // (64−40)/2 = 12, and offsetY is (64−56)/2 = 4.
    const int width = right - left + 1 < kTile ? right - left + 1 : kTile;
    const int offsetX = (kTile - width) / 2;
    const int offsetY = (kTile - kLogoHeight) / 2;
    SDL_LockSurface(icon);
    for (int y = 0; y < kLogoHeight; ++y) {
        // Rows are addressed through `pitch`, which may exceed 64 × 2 bytes.
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(icon->pixels) + (y + offsetY) * icon->pitch);
        for (int x = 0; x < width; ++x) row[offsetX + x] = LogoImage[y * kLogoWidth + left + x];
    }
    SDL_UnlockSurface(icon);
    return icon;
}
