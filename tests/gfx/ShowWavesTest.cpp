#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/ShowWaves.h"
#include "tests/gfx/EffectSurface.h"

// Counts surface locks: this executable's SDL_LockSurface stands in front of SDL's,
// so the scope's calls come here first.
namespace {
int lockCalls = 0;
}  // namespace

int SDL_LockSurface(SDL_Surface* surface) {
    using LockFunction = int (*)(SDL_Surface*);
    static const LockFunction sdlLock =
        reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, "SDL_LockSurface"));
    ++lockCalls;
    return sdlLock(surface);
}

namespace {

constexpr int kTop = 200;
constexpr int kWidth = 320;
constexpr int kHeight = 240;

using Snapshots = uint8_t[4][32];

void FillVoice(Snapshots& snapshots, int voice, uint8_t value) {
    std::memset(snapshots[voice], value, 32);
}

void Silence(Snapshots& snapshots) {
    for (int v = 0; v < 4; ++v) FillVoice(snapshots, v, 128);
}

bool InCentreLine(int x) {
    return (x >= 65 && x <= 84) || (x >= 150 && x <= 169) || (x >= 235 && x <= 254);
}

// The screen draws no scope while no tune plays (tests/screen); when it does, the
// scope writes its pixels within one lock of the surface.
TEST(ShowWavesTest, DrawingLocksTheSurfaceOnce) {
    ShowWaves scope(kTop);
    EffectSurface screen(kWidth, kHeight);
    Snapshots snapshots;
    Silence(snapshots);
    lockCalls = 0;
    scope.Draw(screen.surface, snapshots);
    EXPECT_EQ(lockCalls, 1);
    EXPECT_EQ(screen.surface->locked, 0);
}

TEST(ShowWavesTest, SilentVoicesJoinTheCentreLine) {
    ShowWaves scope(kTop);
    EffectSurface screen(kWidth, kHeight);
    Snapshots snapshots;
    Silence(snapshots);
    scope.Draw(screen.surface, snapshots);
    for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(screen.At(x, kTop + 16), InCentreLine(x) ? kMidGray : kSentinel) << x;
        EXPECT_EQ(screen.At(x, kTop + 17), kWhite) << x;
        // Column 0 gets the right half of voice 3's closing segment, one row down.
        EXPECT_EQ(screen.At(x, kTop + 18), x == 0 ? kWhite : kMidGray) << x;
        EXPECT_EQ(screen.At(x, kTop + 19), x == 0 ? kMidGray : kSentinel) << x;
        EXPECT_EQ(screen.At(x, kTop + 15), kSentinel) << x;
    }
}

// Columns of a trace: white from `firstWhite` to `lastWhite`, a gray cap on
// `capRow`, and the sample's own point on `pointRow` left alone (rows relative to
// the top row).
struct TraceRun {
    int column, columns;
    int firstWhite, lastWhite, capRow, pointRow;
};

TEST(ShowWavesTest, FullSwingsRunFromCapToCap) {
    ShowWaves scope(kTop);
    EffectSurface screen(kWidth, kHeight);
    Snapshots snapshots;
    Silence(snapshots);
    for (int i = 0; i < 32; ++i) snapshots[1][i] = (i % 2) ? 255 : 0;
    scope.Draw(screen.surface, snapshots);
    const TraceRun runs[] = {
        {85, 2, 1, 17, 18, 0},     // sample 0, level 0: down toward silence (16), one past it
        {87, 2, -1, 30, -2, 31},   // sample 1, level 31: up past level 0
        {89, 2, 1, 32, 33, 0},     // sample 2, level 0: down past level 31
        {147, 2, -1, 30, -2, 31},  // sample 31, level 31
        // Closing segment, down from the centre to level 31 and one past it; its right
        // column lies under the centre line.
        {149, 1, 17, 32, 33, 16},
    };
    for (const TraceRun& run : runs) {
        for (int x = run.column; x < run.column + run.columns; ++x) {
            for (int y = -3; y <= 34; ++y) {
                uint16_t expected = kSentinel;
                if (y == run.capRow) {
                    expected = kMidGray;
                } else if (y >= run.firstWhite && y <= run.lastWhite) {
                    expected = kWhite;
                }
                EXPECT_EQ(screen.At(x, kTop + y), expected) << "column " << x << " row t" << y;
            }
            EXPECT_EQ(screen.At(x, kTop + run.pointRow), kSentinel);
        }
    }
}

TEST(ShowWavesTest, Column320WrapsToColumn0OfTheNextRow) {
    ShowWaves scope(kTop);
    EffectSurface screen(kWidth, kHeight);
    Snapshots snapshots;
    Silence(snapshots);
    FillVoice(snapshots, 3, 255);  // ends at level 31: closing segment from t+17 to t+32
    scope.Draw(screen.surface, snapshots);
    for (int y = 17; y <= 32; ++y) EXPECT_EQ(screen.At(319, kTop + y), kWhite) << y;
    EXPECT_EQ(screen.At(319, kTop + 33), kMidGray);
    // Its right half: column 320 of rows t+17 … t+33 is column 0 of rows t+18 … t+34.
    for (int y = 18; y <= 33; ++y) EXPECT_EQ(screen.At(0, kTop + y), kWhite) << y;
    EXPECT_EQ(screen.At(0, kTop + 34), kMidGray);
    EXPECT_EQ(screen.At(0, kTop + 35), kSentinel);
    EXPECT_EQ(screen.At(1, kTop + 34), kSentinel);
}

TEST(ShowWavesTest, WritesOnlyRows198To233AndColumn0Of234) {
    ShowWaves scope(kTop);
    EffectSurface screen(kWidth, kHeight);
    Snapshots snapshots;
    uint32_t seed = 12345;
    for (int v = 0; v < 4; ++v) {
        for (int i = 0; i < 32; ++i) {
            seed = seed * 1103515245u + 12345u;
            snapshots[v][i] = static_cast<uint8_t>(seed >> 16);
        }
        snapshots[v][30] = 0;  // every voice reaches both extremes
        snapshots[v][31] = 255;
    }
    scope.Draw(screen.surface, snapshots);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool allowed = (y >= 198 && y <= 233) || (x == 0 && y == 234);
            if (!allowed) {
                ASSERT_EQ(screen.At(x, y), kSentinel) << x << "," << y;
            }
        }
    }
    EXPECT_NE(screen.At(0, 234), kSentinel);
    for (int x = 0; x < kWidth; x += 85) {
        EXPECT_NE(screen.At(x + 62, 198), kSentinel) << "cap above the top of voice " << x / 85;
    }
}

}  // namespace
