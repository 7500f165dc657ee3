#include "tools/shot/ScreenFile.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/shot/PngEncoder.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

uint16_t PixelAt(const SDL_Surface* screen, int x, int y) {
    const uint8_t* row = static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch;
    return reinterpret_cast<const uint16_t*>(row)[x];
}

// Every pixel through `put`, row after row, with the surface locked.
template <typename Put>
void ForEachPixel(SDL_Surface* screen, Put put) {
    SDL_LockSurface(screen);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) put(PixelAt(screen, x, y));
    }
    SDL_UnlockSurface(screen);
}

std::vector<uint8_t> Rgb565Bytes(SDL_Surface* screen) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kWidth * kHeight * 2);
    ForEachPixel(screen, [&bytes](uint16_t pixel) {
        bytes.push_back(static_cast<uint8_t>(pixel));
        bytes.push_back(static_cast<uint8_t>(pixel >> 8));
    });
    return bytes;
}

// Each channel widened to 8 bits with its top bits repeated below, so that full
// intensity gives 255.
std::vector<uint8_t> RgbBytes(SDL_Surface* screen) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kWidth * kHeight * 3);
    ForEachPixel(screen, [&bytes](uint16_t pixel) {
        const uint8_t red = pixel >> 11;
        const uint8_t green = (pixel >> 5) & 0x3F;
        const uint8_t blue = pixel & 0x1F;
        bytes.push_back(static_cast<uint8_t>(red << 3 | red >> 2));
        bytes.push_back(static_cast<uint8_t>(green << 2 | green >> 4));
        bytes.push_back(static_cast<uint8_t>(blue << 3 | blue >> 2));
    });
    return bytes;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

bool SaveScreen(SDL_Surface* screen, ShotFormat format, const std::string& path) {
    switch (format) {
        case ShotFormat::Bmp: return SDL_SaveBMP(screen, path.c_str()) == 0;
        case ShotFormat::Png: {
            const std::vector<uint8_t> png = EncodePng(kWidth, kHeight, RgbBytes(screen));
            return !png.empty() && WriteFile(path, png);
        }
        case ShotFormat::Rgb565: return WriteFile(path, Rgb565Bytes(screen));
    }
    return false;
}
