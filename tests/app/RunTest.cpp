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

// Paced, each frame starts 20 ms after the one before; after a stall the next
// comes at once, and the ones after keep their 20 ms again (no burst to catch up).
TEST(RunTest, PacedFramesComeFiftyASecondWithoutCatchingUp) {
    RecordingScreen app;
    app.pacedFrames = true;
    std::vector<Uint32> starts;
    app.onFrame = [&](int frames) {
        starts.push_back(SDL_GetTicks());
        if (frames == 5) SDL_Delay(100);
        if (frames == 10) PushJoyButton(SDL_JOYBUTTONDOWN, 8);
    };
    app.Run();
    ASSERT_EQ(starts.size(), 11u);
    // A late frame shortens the wait for the next one, so single gaps vary by a
    // few milliseconds; none is a burst, and they average out at 20.
    for (size_t k = 1; k < starts.size(); ++k) {
        const Uint32 gap = starts[k] - starts[k - 1];
        if (k == 5) {
            EXPECT_GE(gap, 100u) << "the stall";
        } else {
            EXPECT_GE(gap, SDLFramework::kFrameMs / 2) << "frame " << k + 1;
            EXPECT_LT(gap, 3 * SDLFramework::kFrameMs) << "frame " << k + 1;
        }
    }
    EXPECT_NEAR(double(starts[10] - starts[5]) / 5, SDLFramework::kFrameMs, 3.0);
}

TEST(RunTest, UnpacedFramesFollowAtOnce) {
    RecordingScreen app;
    app.pacedFrames = false;
    app.onFrame = [](int frames) {
        if (frames == 50) PushJoyButton(SDL_JOYBUTTONDOWN, 8);
    };
    const Uint32 start = SDL_GetTicks();
    app.Run();
    EXPECT_EQ(app.surfaces.size(), 51u);
    EXPECT_LT(SDL_GetTicks() - start, 50 * SDLFramework::kFrameMs / 2);
}

TEST(RunTest, QuitAlreadySetDrawsNothing) {
    RecordingScreen app;
    app.quit = true;
    app.Run();
    EXPECT_EQ(app.initCalls, 1);
    EXPECT_TRUE(app.surfaces.empty());
}

}  // namespace
