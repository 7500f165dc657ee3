/*
 * Checks how SDLFramework::PollButtons turns queued SDL events into the frame's button flags. Each
 * helper pushes a real event onto SDL's queue, a single PollButtons call then drains it, and
 * ReadFlags and WriteFlags view the flags as one bit set. The fixture builds its SDLFramework with
 * desktopInput off before any poll.
 */
#include <gtest/gtest.h>

#include "app/SDLFramework.h"
#include "tests/app/FlagSet.h"
#include "tests/app/VideoModeLeak.h"

namespace {

using namespace flags;

// The state field follows the type, so a down event is always pressed; a failed push aborts only
// this helper, and the calling test goes on.
void PushJoyButton(uint8_t type, int button, int joystickIndex = 0) {
    SDL_Event event = {};
    event.type = type;
    event.jbutton.which = joystickIndex;
    event.jbutton.button = button;
    event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void PushPress(int button) { PushJoyButton(SDL_JOYBUTTONDOWN, button); }
void PushRelease(int button) { PushJoyButton(SDL_JOYBUTTONUP, button); }

// The console's joystick: the GP2X's button numbers, applied as they come.
class PollButtonsTest : public ::testing::Test {
protected:
    PollButtonsTest() { frame.desktopInput = false; }
    SDLFramework frame;
};

// A tap of 13 that begins and ends within one poll leaves the flag false, so that press is never
// seen.
TEST_F(PollButtonsTest, PressAndReleaseBetweenFramesLeaveTheFlagFalse) {
    PushPress(13);
    PushRelease(13);
    frame.PollButtons();
    EXPECT_EQ(ReadFlags(frame), 0);
}

// Start, unlike 13, still raises kQuit when its press and release come in the same poll.
TEST_F(PollButtonsTest, StartPressedAndReleasedBetweenFramesStillQuits) {
    PushPress(8);
    PushRelease(8);
    frame.PollButtons();
    EXPECT_EQ(ReadFlags(frame), kQuit);
}

TEST_F(PollButtonsTest, EventsApplyInOrderSoTheLastOneWins) {
    PushPress(1);
    PushPress(0);
    PushRelease(1);
    frame.PollButtons();
    EXPECT_EQ(ReadFlags(frame), 0);
}

// Once the screen clears buttonB, polling while 13 is still held does not raise it again; only a
// fresh press does.
TEST_F(PollButtonsTest, ConsumedFlagStaysFalseWhileHeld) {
    PushPress(13);
    frame.PollButtons();
    ASSERT_TRUE(frame.buttonB);
    frame.buttonB = false;  // the screen acts on it
    frame.PollButtons();
    frame.PollButtons();
    EXPECT_FALSE(frame.buttonB);
    // Release then press in one poll leaves the flag true, the reverse of the first test's order.
    PushRelease(13);
    PushPress(13);
    frame.PollButtons();
    EXPECT_TRUE(frame.buttonB);
}

// Joystick 3 is used here, yet button 12 still gives kA.
TEST_F(PollButtonsTest, JoystickNumberIsNotLookedAt) {
    PushJoyButton(SDL_JOYBUTTONDOWN, 12, 3);
    frame.PollButtons();
    EXPECT_EQ(ReadFlags(frame), kA);
}

TEST_F(PollButtonsTest, DrainsTheWholeQueue) {
    for (int i = 0; i < 20; ++i) PushPress(40);
    frame.PollButtons();
    SDL_Event event;
    // A return of 0 shows that one poll emptied all 20 queued events.
    EXPECT_EQ(SDL_PollEvent(&event), 0);
}

// On a desktop the window's close button is the way out, so it acts as Start.
TEST_F(PollButtonsTest, WindowCloseActsAsStart) {
    SDL_Event event = {};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    frame.PollButtons();
    EXPECT_EQ(ReadFlags(frame), kQuit);
}

TEST_F(PollButtonsTest, OtherEventsChangeNothing) {
    SDL_Event events[8] = {};
    events[0].type = SDL_MOUSEBUTTONDOWN;
    events[0].button.button = SDL_BUTTON_LEFT;
    events[1].type = SDL_MOUSEBUTTONUP;
    events[1].button.button = SDL_BUTTON_LEFT;
    events[2].type = SDL_MOUSEMOTION;
    events[3].type = SDL_JOYAXISMOTION;
    events[3].jaxis.value = -32768;
    events[4].type = SDL_JOYHATMOTION;
    events[4].jhat.value = SDL_HAT_UP;
    events[5].type = SDL_ACTIVEEVENT;
    events[6].type = SDL_USEREVENT;
    // Code 8 matches Start's button number, but a user event must not count as a button.
    events[6].user.code = 8;
    events[7].type = SDL_KEYDOWN;  // a key that stands for no button
    events[7].key.keysym.sym = SDLK_q;
    // Starting once from all flags clear and once from all flags set shows a change in either
    // direction; pressing 18 and releasing 255 must also leave them as they were.
    for (uint16_t before : {uint16_t(0), uint16_t(kAllFlags)}) {
        WriteFlags(frame, before);
        for (SDL_Event& event : events) ASSERT_EQ(SDL_PushEvent(&event), 0);
        PushPress(18);
        PushRelease(255);
        frame.PollButtons();
        EXPECT_EQ(ReadFlags(frame), before);
    }
}

}  // namespace
