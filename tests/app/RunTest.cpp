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

TEST(RunTest, QuitAlreadySetDrawsNothing) {
    RecordingScreen app;
    app.quit = true;
    app.Run();
    EXPECT_EQ(app.initCalls, 1);
    EXPECT_TRUE(app.surfaces.empty());
}

}  // namespace
