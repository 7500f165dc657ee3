#include "gfx/ShowWaves.h"

#include "gfx/Pixels.h"

namespace {
constexpr int32_t kVoiceSpacing = 85;    // columns from one trace's left edge to the next
constexpr int32_t kSilence = 16;         // level of byte 128
constexpr int32_t kLevelShift = 3;       // byte to level 0..31
constexpr int32_t kTraceWidth = 64;      // two columns per sample
constexpr int32_t kGapWidth = 20;        // centre line between two traces
constexpr int32_t kUp = -1;              // row directions of a run
constexpr int32_t kDown = 1;

// A vertical run two pixels wide from one row beyond (x, y) over count + 1 rows in
// direction d, with a gray cap on the row after. The point itself is left alone: it
// belongs to the run that arrives there.
void DrawRun(uint16_t* pixels, int32_t w, int32_t x, int32_t y, int32_t count, int32_t d) {
    for (int32_t k = 1; k <= count + 1; ++k) {
        uint16_t* p = pixels + (y + k * d) * w + x;
        p[0] = kWhite;
        p[1] = kWhite;
    }
    uint16_t* cap = pixels + (y + (count + 2) * d) * w + x;
    cap[0] = kMidGray;
    cap[1] = kMidGray;
}
}  // namespace

ShowWaves::ShowWaves(int32_t top) : topRow(top) {}

void ShowWaves::Draw(SDL_Surface* surface, const uint8_t (*snapshots)[kSamples]) {
    SDL_LockSurface(surface);
    uint16_t* pixels = Pixels16(surface);
    const int32_t w = surface->w;
    for (int32_t v = 0; v < kVoices; ++v) DrawVoice(pixels, w, kVoiceSpacing * v, snapshots[v]);
    for (int32_t i = 0; i < kGapWidth; ++i) {
        for (int32_t v = 0; v < kVoices - 1; ++v) {
            const int32_t x = kVoiceSpacing * v + kTraceWidth + 1 + i;
            pixels[(topRow + kSilence + 1) * w + x] = kWhite;
            pixels[(topRow + kSilence) * w + x] = kMidGray;
            pixels[(topRow + kSilence + 2) * w + x] = kMidGray;
        }
    }
    SDL_UnlockSurface(surface);
}

// Each sample's run reaches from its own level toward the previous one, so the
// trace is continuous; the closing segment joins the last level to the centre line.
// Voice 3's closing segment lies in columns 319 and 320, and column 320 is, by the
// unclipped row addressing, column 0 of the next row.
void ShowWaves::DrawVoice(uint16_t* pixels, int32_t w, int32_t xLeft, const uint8_t* samples) {
    int32_t prev = kSilence;
    for (int32_t i = 0; i < kSamples; ++i) {
        const int32_t level = samples[i] >> kLevelShift;
        const int32_t x = xLeft + 2 * i;
        if (level > prev) {
            DrawRun(pixels, w, x, topRow + level, level - prev, kUp);
        } else {
            DrawRun(pixels, w, x, topRow + level, prev - level, kDown);
        }
        prev = level;
    }
    const int32_t x = xLeft + kTraceWidth;
    if (prev >= kSilence) {
        DrawRun(pixels, w, x, topRow + kSilence, prev - kSilence, kDown);
    } else {
        DrawRun(pixels, w, x, topRow + kSilence, kSilence - prev, kUp);
    }
}
