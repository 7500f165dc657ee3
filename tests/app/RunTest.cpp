#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/SDLFramework.h"
#include "tests/app/VideoModeLeak.h"

namespace {

void PushJoyButton(uint8_t type, int button) {
    ASSERT_TRUE(SDLFramework::PushButton(uint8_t(button), type == SDL_JOYBUTTONDOWN));
}

// Records every frame it is asked to draw; `onFrame` lets a test act as the user
// while the loop runs.
class RecordingScreen : public SDLFramework {
public:
    void Frame(SDL_Surface* surface) override {
        surfaces.push_back(surface);
        if (onFrame) onFrame(static_cast<int>(surfaces.size()));
    }
    bool Init() override {
        ++initCalls;
        return initResult;
    }

    std::vector<SDL_Surface*> surfaces;  // surface of each frame drawn, in order
    std::function<void(int)> onFrame;    // called with the count of frames so far
    bool initResult = true;              // what Init answers
    int initCalls = 0;                   // times Init was called, 0..1
};

TEST(RunTest, TheFrameInWhichStartArrivedIsStillDrawn) {
    RecordingScreen app;
    PushJoyButton(SDL_JOYBUTTONDOWN, 8);
    app.Run();
    ASSERT_EQ(app.surfaces.size(), 1u);
    EXPECT_EQ(app.surfaces[0], SDL_GetVideoSurface());
    EXPECT_EQ(app.screen, SDL_GetVideoSurface());
    EXPECT_EQ(app.initCalls, 1);
}

TEST(RunTest, StartPressedAndReleasedBetweenFramesEndsAfterOneFrame) {
    RecordingScreen app;
    PushJoyButton(SDL_JOYBUTTONDOWN, 8);
    PushJoyButton(SDL_JOYBUTTONUP, 8);
    app.Run();
    EXPECT_EQ(app.surfaces.size(), 1u);
}

TEST(RunTest, FramesFollowUntilStart) {
    RecordingScreen app;
    app.onFrame = [](int frames) {
        if (frames == 5) PushJoyButton(SDL_JOYBUTTONDOWN, 8);
    };
    app.Run();
    EXPECT_EQ(app.surfaces.size(), 6u);
}

TEST(RunTest, OtherButtonsDoNotEndTheLoop) {
    RecordingScreen app;
    app.onFrame = [](int frames) {
        if (frames == 1) {
            for (int button : {0, 1, 7, 9, 13, 17, 18, 255}) {
                PushJoyButton(SDL_JOYBUTTONDOWN, button);
            }
        }
        if (frames == 3) PushJoyButton(SDL_JOYBUTTONUP, 8);
    };
    app.Run();
    EXPECT_EQ(app.surfaces.size(), 4u);
}

TEST(RunTest, InitFailingEndsRunAtOnce) {
    RecordingScreen app;
    app.initResult = false;
    PushJoyButton(SDL_JOYBUTTONDOWN, 8);
    app.Run();
    EXPECT_EQ(app.initCalls, 1);
    EXPECT_TRUE(app.surfaces.empty());
}

// A screen on a clock of the test's own: time passes only by the loop's waits and
// by the work a test says a frame took, so the pacing is checked exactly.
class ClockedScreen : public RecordingScreen {
public:
    Uint32 Ticks() const override { return now; }
    void Wait(Uint32 ms) override {
        waits.push_back(ms);
        now += ms;
    }

    Uint32 now = 1000;          // the clock, in milliseconds
    std::vector<Uint32> waits;  // each wait the loop asked for, in milliseconds
};

// Paced, each frame starts kFrameMs after the one before: a frame a little late
// is made up by a shorter wait for the next, and after a stall of more than a
// frame the next comes at once and the ones after keep their kFrameMs again, with
// no burst to catch up. Each case runs ten frames and then Start; `work` gives the
// milliseconds that frames took, and the table the start of each of the 11 frames
// drawn, from the first's.
TEST(RunTest, PacedFramesComeFiftyASecondWithoutCatchingUp) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, Uint32>> work;  // (frame 1..10, its milliseconds of work)
        std::vector<Uint32> starts;                // ms after the first frame's start
    };
    const Case cases[] = {
        {"frames that take no time", {}, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}},
        {"a frame 5 ms late is made up", {{3, 25}}, {0, 20, 40, 65, 80, 100, 120, 140, 160, 180, 200}},
        {"frames as long as their share", {{2, 20}, {3, 20}}, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}},
        {"a 100 ms stall", {{5, 100}}, {0, 20, 40, 60, 80, 180, 200, 220, 240, 260, 280}},
    };
    for (const Case& c : cases) {
        ClockedScreen app;
        app.pacedFrames = true;
        std::vector<Uint32> starts;
        app.onFrame = [&](int frames) {
            starts.push_back(app.now);
            for (const auto& [frame, ms] : c.work) {
                if (frame == frames) app.now += ms;
            }
            if (frames == 10) PushJoyButton(SDL_JOYBUTTONDOWN, 8);
        };
        app.Run();
        for (Uint32& start : starts) start -= 1000;
        EXPECT_EQ(starts, c.starts) << c.what;
    }
}

TEST(RunTest, UnpacedFramesFollowAtOnce) {
    ClockedScreen app;
    app.pacedFrames = false;
    app.onFrame = [](int frames) {
        if (frames == 50) PushJoyButton(SDL_JOYBUTTONDOWN, 8);
    };
    app.Run();
    EXPECT_EQ(app.surfaces.size(), 51u);
    EXPECT_TRUE(app.waits.empty());
}

TEST(RunTest, QuitAlreadySetDrawsNothing) {
    RecordingScreen app;
    app.quit = true;
    app.Run();
    EXPECT_EQ(app.initCalls, 1);
    EXPECT_TRUE(app.surfaces.empty());
}

}  // namespace
