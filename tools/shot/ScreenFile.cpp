#include "tools/shot/ScreenFile.h"

#include <cstdint>
#include <vector>

#include "tools/OutputFile.h"
#include "tools/shot/PngEncoder.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Room for SDL's BMP of the screen: its 54-byte header and, in the widest form it
// could choose, four bytes a pixel.
constexpr size_t kMaxBmpBytes = 54 + 4 * kWidth * kHeight;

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

// SDL's own BMP of the screen, made in memory so that it is written like the others.
std::vector<uint8_t> BmpBytes(SDL_Surface* screen) {
    std::vector<uint8_t> bytes(kMaxBmpBytes);
    SDL_RWops* memory = SDL_RWFromMem(bytes.data(), int(bytes.size()));
    if (memory == nullptr) return {};
    const bool saved = SDL_SaveBMP_RW(screen, memory, 0) == 0;
    const int size = SDL_RWtell(memory);
    SDL_RWclose(memory);
    if (!saved || size <= 0) return {};
    bytes.resize(size_t(size));
    return bytes;
}

}  // namespace

bool SaveScreen(SDL_Surface* screen, ShotFormat format, const std::string& path,
                const std::vector<struct stat>& inputs, std::string& why) {
    std::vector<uint8_t> bytes;
    switch (format) {
        case ShotFormat::Bmp: bytes = BmpBytes(screen); break;
        case ShotFormat::Png: bytes = EncodePng(kWidth, kHeight, RgbBytes(screen)); break;
        case ShotFormat::Rgb565: bytes = Rgb565Bytes(screen); break;
    }
    if (bytes.empty()) {
        why = "the picture could not be made";
        return false;
    }
    OutputFile out;
    for (const struct stat& input : inputs) out.Protect(input);
    if (!out.Open(path, why)) return false;
    out.Write(bytes.data(), bytes.size());
    return out.Finish(why);
}
