#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <vector>

#include "gfx/Stars.h"
#include "tests/gfx/EffectSurface.h"

// The stars take their layout from the random values they are given. The tests give
// them a queue they fill, so each test chooses exactly where its stars start and how
// fast they go.
namespace {
std::deque<int> queuedRand;
int randCalls = 0;
}  // namespace

int32_t QueuedRand() {
    ++randCalls;
    if (queuedRand.empty()) return 0;
    const int32_t r = queuedRand.front();
    queuedRand.pop_front();
    return r;
}

namespace {

constexpr int kRandMax = 2147483647;
constexpr int kWidth = 320;

// A rand() value in the middle of the band that truncates to `value` within
// [lo, hi); `hi` itself needs the largest values.
int RandFor(int value, int lo, int hi) {
    if (value == hi) return kRandMax;
    return static_cast<int>((value - lo + 0.5) / (hi - lo) * kRandMax);
}

struct StarStart {
    int x;      // 0..319
    int speed;  // 1..4
};

void QueueStars(const std::vector<StarStart>& stars) {
    queuedRand.clear();
    for (const StarStart& s : stars) {
        queuedRand.push_back(RandFor(s.x, 0, 319));
        queuedRand.push_back(RandFor(s.speed, 1, 4));
    }
}

// Column of the yellow centre pixel on `row`, or −1.
int CentreColumn(const EffectSurface& screen, int row) {
    int found = -1;
    for (int x = 0; x < screen.surface->w; ++x) {
        if (screen.At(x, row) == kYellow) {
            EXPECT_EQ(found, -1) << "two centres on row " << row;
            found = x;
        }
    }
    return found;
}

TEST(StarsTest, ScreenBandHoldsFiftyFiveStarsOnRows81To191) {
    // Columns chosen so that no star reaches the right edge; speeds cycle 1..4.
    std::vector<StarStart> starts;
    for (int i = 0; i < 55; ++i) starts.push_back({(i * 37) % 300, 1 + i % 4});
    QueueStars(starts);
    randCalls = 0;
    Stars stars(81, 193, QueuedRand);
    EXPECT_EQ(randCalls, 110) << "one position and one speed per star";

    EffectSurface screen(kWidth, 240);
    stars.Draw(screen.surface);

    // Star i: red arm above and below its centre, yellow centre, red, dark red tail.
    std::vector<uint16_t> expected(kWidth * 240, kSentinel);
    auto put = [&](int x, int y, uint16_t c) { expected[y * kWidth + x] = c; };
    for (int i = 0; i < 55; ++i) {
        const int x = starts[i].x;
        const int row = 81 + 2 * i;
        put(x, row, kRed);
        put(x, row + 1, kYellow);
        put(x + 1, row + 1, kRed);
        put(x + 2, row + 1, kDarkRed);
        put(x, row + 2, kRed);
    }
    const std::vector<uint16_t> drawn = screen.Copy();
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(drawn[y * kWidth + x], expected[y * kWidth + x]) << x << "," << y;
        }
    }
    for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(screen.At(x, 80), kSentinel);
        EXPECT_EQ(screen.At(x, 192), kSentinel);
    }
}

TEST(StarsTest, StarsMoveLeftAndWrapToColumn318) {
    struct Case {
        StarStart start;
        std::vector<int> columns;  // centre column on frames 1, 2, 3, ...
    };
    const Case cases[] = {
        {{2, 3}, {2, 318, 315}},    // 2 − 3 + 319
        {{0, 1}, {0, 318, 317}},    // −1 comes back at w − 2, not w − 1
        {{3, 3}, {3, 0, 316}},      // reaching 0 exactly does not wrap
        {{319, 4}, {319, 315, 311}},
        {{319, 1}, {319, 318, 317}},
        {{1, 2}, {1, 318, 316}},
    };
    for (const Case& c : cases) {
        QueueStars({c.start});
        Stars stars(0, 4, QueuedRand);
        EffectSurface screen(kWidth, 4);
        for (size_t frame = 0; frame < c.columns.size(); ++frame) {
            screen.Fill(kSentinel);
            stars.Draw(screen.surface);
            EXPECT_EQ(CentreColumn(screen, 1), c.columns[frame])
                << "start " << c.start.x << " speed " << c.start.speed << " frame " << frame + 1;
        }
    }
}

TEST(StarsTest, PixelsPastTheRightEdgeLandOnTheNextRow) {
    struct Pixel {
        int x, y;
        uint16_t colour;
    };
    struct Case {
        int start;
        std::vector<Pixel> pixels;  // every pixel the star writes
    };
    const Case cases[] = {
        {317, {{317, 0, kRed}, {317, 1, kYellow}, {318, 1, kRed}, {319, 1, kDarkRed}, {317, 2, kRed}}},
        {318, {{318, 0, kRed}, {318, 1, kYellow}, {319, 1, kRed}, {0, 2, kDarkRed}, {318, 2, kRed}}},
        {319, {{319, 0, kRed}, {319, 1, kYellow}, {0, 2, kRed}, {1, 2, kDarkRed}, {319, 2, kRed}}},
    };
    for (const Case& c : cases) {
        QueueStars({{c.start, 1}});
        Stars stars(0, 4, QueuedRand);
        EffectSurface screen(kWidth, 4);
        stars.Draw(screen.surface);
        std::vector<uint16_t> expected(kWidth * 4, kSentinel);
        for (const Pixel& p : c.pixels) expected[p.y * kWidth + p.x] = p.colour;
        EXPECT_EQ(screen.Copy(), expected) << "star at " << c.start;
    }
}

TEST(StarsTest, SpeedOneReturnsEvery319Frames) {
    QueueStars({{100, 1}});
    Stars stars(0, 4, QueuedRand);
    EffectSurface screen(kWidth, 4);
    for (int frame = 0; frame < 319; ++frame) stars.Draw(screen.surface);
    screen.Fill(kSentinel);
    stars.Draw(screen.surface);
    EXPECT_EQ(CentreColumn(screen, 1), 100);
}

TEST(StarsTest, BandsOfOneToThreeRowsHoldNoStars) {
    for (int height = 1; height <= 3; ++height) {
        queuedRand.clear();
        randCalls = 0;
        Stars stars(10, 10 + height, QueuedRand);
        EXPECT_EQ(randCalls, 0) << height;
        EffectSurface screen(kWidth, 20);
        stars.Draw(screen.surface);
        EXPECT_EQ(screen.Copy(), std::vector<uint16_t>(kWidth * 20, kSentinel)) << height;
        EXPECT_EQ(screen.surface->locked, 0) << "lock and unlock pair up";
    }
}

}  // namespace
