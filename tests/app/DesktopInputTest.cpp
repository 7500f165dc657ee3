// A desktop's keyboard and gamepad, pushed as SDL events into the real event loop:
// the common Linux pad layout, the d-pad and the left stick as the GP2X's stick,
// and no key press lost between two frames.
#include <gtest/gtest.h>

#include "app/Gp2xButtons.h"
#include "app/SDLFramework.h"
#include "tests/app/FlagSet.h"
#include "tests/app/VideoModeLeak.h"

namespace {

using namespace flags;

void Push(const SDL_Event& event) {
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 0);
}

SDL_Event Key(bool down, SDLKey key, SDLMod mod = KMOD_NONE) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event PadButton(bool down, uint8_t button) {
    SDL_Event event = {};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.button = button;
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event Hat(Uint8 value) {
    SDL_Event event = {};
    event.type = SDL_JOYHATMOTION;
    event.jhat.value = value;
    return event;
}

SDL_Event Axis(uint8_t axis, int16_t value) {
    SDL_Event event = {};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = axis;
    event.jaxis.value = value;
    return event;
}

class DesktopInputTest : public ::testing::Test {
protected:
    DesktopInputTest() { frame.desktopInput = true; }
    // The flags after one poll of `events`, from all flags false.
    uint16_t FlagsAfter(std::initializer_list<SDL_Event> events) {
        WriteFlags(frame, 0);
        for (const SDL_Event& event : events) Push(event);
        frame.PollButtons();
        return ReadFlags(frame);
    }
    SDLFramework frame;
};

struct PadCase {
    const char* name;
    SDL_Event event;  // from a pad at rest
    uint16_t flags;   // what it holds or presses
};

// Each row is one press (or one move away from rest); the event going back to rest
// clears what it set, except Start, which quits either way.
TEST_F(DesktopInputTest, PadInTheCommonLayout) {
    const PadCase cases[] = {
        {"south", PadButton(true, 0), kB},
        {"east", PadButton(true, 1), kA},
        {"west", PadButton(true, 2), kY},
        {"north", PadButton(true, 3), kX},
        {"left shoulder", PadButton(true, 4), kL},
        {"right shoulder", PadButton(true, 5), kR},
        {"back", PadButton(true, 6), flags::kSelect},
        {"start", PadButton(true, 7), kQuit},
        {"guide", PadButton(true, 8), 0},
        {"left stick click", PadButton(true, 9), 0},
        {"button 13, B on the console", PadButton(true, 13), 0},
        {"d-pad up", Hat(SDL_HAT_UP), kUp},
        {"d-pad down", Hat(SDL_HAT_DOWN), kDown},
        {"d-pad left", Hat(SDL_HAT_LEFT), kLeft},
        {"d-pad right", Hat(SDL_HAT_RIGHT), kRight},
        {"d-pad up-left", Hat(SDL_HAT_LEFTUP), kUp | kLeft},
        {"d-pad down-right", Hat(SDL_HAT_RIGHTDOWN), kDown | kRight},
        {"stick left, all the way", Axis(0, -32768), kLeft},
        {"stick right, half-way", Axis(0, 16384), kRight},
        {"stick right, not half-way", Axis(0, 16383), 0},
        {"stick up", Axis(1, -20000), kUp},
        {"stick down", Axis(1, 32767), kDown},
        {"right stick", Axis(2, 32767), 0},
        {"trigger", Axis(5, -32768), 0},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FlagsAfter({c.event}), c.flags);
        SDL_Event rest = c.event;
        if (rest.type == SDL_JOYBUTTONDOWN) {
            rest = PadButton(false, c.event.jbutton.button);
        } else if (rest.type == SDL_JOYHATMOTION) {
            rest.jhat.value = SDL_HAT_CENTERED;
        } else {
            rest.jaxis.value = 0;
        }
        WriteFlags(frame, c.flags);
        Push(rest);
        frame.PollButtons();
        EXPECT_EQ(ReadFlags(frame), c.flags & kQuit) << "back at rest";
    }
}

// A d-pad moving from one diagonal to the other lets go of what it left and keeps
// what it still holds.
TEST_F(DesktopInputTest, DpadMovesBetweenDirections) {
    EXPECT_EQ(FlagsAfter({Hat(SDL_HAT_LEFTUP)}), kUp | kLeft);
    Push(Hat(SDL_HAT_RIGHTUP));
    frame.PollButtons();
    EXPECT_EQ(ReadFlags(frame), kUp | kRight);
}

// A tap quicker than a frame is still seen: the press in this poll, the release in
// the next. What comes after a held-back event waits too, so keys keep their order.
TEST_F(DesktopInputTest, AKeyTappedWithinAFrameStillCounts) {
    EXPECT_EQ(FlagsAfter({Key(true, SDLK_RETURN), Key(false, SDLK_RETURN), Key(true, SDLK_DOWN),
                          Key(false, SDLK_DOWN)}),
              kB);
    frame.buttonB = false;  // the screen acted on B
    frame.PollButtons();
    EXPECT_EQ(ReadFlags(frame), kDown);
    frame.PollButtons();
    EXPECT_EQ(ReadFlags(frame), 0);
}

// Three taps of Down between two frames are three presses, each seen by a frame
// and each released in the frame after; so is a release and a press of Down in one
// poll, which would otherwise look like Down held on.
TEST_F(DesktopInputTest, AReleaseAndPressInOnePollAreSeenApart) {
    Push(Key(true, SDLK_DOWN));
    frame.PollButtons();
    ASSERT_TRUE(frame.down);
    Push(Key(false, SDLK_DOWN));
    Push(Key(true, SDLK_DOWN));
    frame.PollButtons();
    EXPECT_FALSE(frame.down);
    frame.PollButtons();
    EXPECT_TRUE(frame.down);
}

TEST_F(DesktopInputTest, SeveralTapsCountOnePerFrame) {
    for (int tap = 0; tap < 3; ++tap) {
        Push(Key(true, SDLK_DOWN));
        Push(Key(false, SDLK_DOWN));
    }
    int presses = 0;
    for (int poll = 0; poll < 8; ++poll) {
        frame.PollButtons();
        if (frame.down) ++presses;
    }
    EXPECT_EQ(presses, 3);
    EXPECT_FALSE(frame.down);
}

// The console's joystick has no such rule: a press and release within one frame
// cancel out, as on the handheld; so do scripted presses on any platform.
TEST_F(DesktopInputTest, ScriptedPressesKeepTheConsoleRule) {
    ASSERT_TRUE(SDLFramework::PushButton(Gp2xButton::kButtonB, true));
    ASSERT_TRUE(SDLFramework::PushButton(Gp2xButton::kButtonB, false));
    frame.PollButtons();
    EXPECT_EQ(ReadFlags(frame), 0);
}

TEST_F(DesktopInputTest, FullScreenKeysPressNoButton) {
    EXPECT_EQ(FlagsAfter({Key(true, SDLK_F11), Key(false, SDLK_F11)}), 0);
    EXPECT_EQ(FlagsAfter({Key(true, SDLK_RETURN, KMOD_LALT)}), 0) << "Alt+Enter is not B";
    EXPECT_EQ(FlagsAfter({Key(true, SDLK_RETURN)}), kB);
}

}  // namespace
