/*
 * Checks what building an SDLFramework sets up: a 320x240 RGB565 surface that SDL itself reports
 * as the video surface, the window caption, running with no joystick, the desktop scaling
 * variables for sdl12-compat, and ending the process when no video mode can be set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/SDLFramework.h"
#include "tests/app/VideoModeLeak.h"

namespace {

TEST(SDLFrameworkTest, SetsA320x240Rgb565Screen) {
    SDLFramework frame;
    ASSERT_NE(frame.screen, nullptr);
    EXPECT_EQ(frame.screen, SDL_GetVideoSurface());
    EXPECT_EQ(frame.screen->w, 320);
    EXPECT_EQ(frame.screen->h, 240);
    // 640 is 320 pixels times 2 bytes, so rows carry no padding.
    EXPECT_EQ(frame.screen->pitch, 640);
    EXPECT_EQ(frame.screen->format->BitsPerPixel, 16);
    // These masks give 5 bits of red, 6 of green and 5 of blue.
    EXPECT_EQ(frame.screen->format->Rmask, 0xF800u);
    EXPECT_EQ(frame.screen->format->Gmask, 0x07E0u);
    EXPECT_EQ(frame.screen->format->Bmask, 0x001Fu);
}

TEST(SDLFrameworkTest, NamesItsWindow) {
    SDLFramework frame;
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "Quadwave");
}

// The dummy driver has no joystick 0: the framework runs without one and its
// teardown does not trip over the missing joystick.
TEST(SDLFrameworkTest, RunsWithoutAJoystick) {
    auto frame = std::make_unique<SDLFramework>();
    EXPECT_EQ(frame->joystick, nullptr);
    EXPECT_NE(frame->screen, nullptr);
    // Resetting inside the test runs the teardown, with its null joystick, while the test is still
    // watching.
    frame.reset();
}

TEST(SDLFrameworkTest, ScalesTheDesktopWindowUnlessTheUserChose) {
    // Both variables are cleared so the first framework finds none and fills in 3 and nearest; the
    // second shows that values already set are kept.
    unsetenv("SDL12COMPAT_WINDOW_SCALING");
    unsetenv("SDL12COMPAT_SCALE_METHOD");
    {
        SDLFramework frame;
        EXPECT_STREQ(getenv("SDL12COMPAT_WINDOW_SCALING"), "3");
        EXPECT_STREQ(getenv("SDL12COMPAT_SCALE_METHOD"), "nearest");
    }
    setenv("SDL12COMPAT_WINDOW_SCALING", "2", 1);
    setenv("SDL12COMPAT_SCALE_METHOD", "linear", 1);
    {
        SDLFramework frame;
        EXPECT_STREQ(getenv("SDL12COMPAT_WINDOW_SCALING"), "2");
        EXPECT_STREQ(getenv("SDL12COMPAT_SCALE_METHOD"), "linear");
    }
}

// Ends the process with its own status if its constructor body ever runs.
class NeverBuiltScreen : public SDLFramework {
public:
    // std::_Exit skips destructors and atexit handlers, and its status 2 differs from the expected
    // 1, so the test shows the base constructor ended the process first.
    NeverBuiltScreen() { std::_Exit(2); }
};

TEST(SDLFrameworkDeathTest, NoVideoModeEndsTheProcessAtOnceWithStatus1) {
    // SDL_Quit comes first, so the constructor sets up video again and meets the unknown driver.
    EXPECT_EXIT(
        {
            SDL_Quit();
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            NeverBuiltScreen screen;
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
