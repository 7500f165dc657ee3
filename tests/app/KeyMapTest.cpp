/*
 * Checks the desktop keyboard map: each listed key, pushed as an SDL event and polled by a
 * framework with desktopInput on, must change the button flags exactly as ButtonDown or ButtonUp
 * of its GP2X button does; other keys map to kNoButton, and key repeat is off once a framework
 * exists.
 */
#include <gtest/gtest.h>

#include "app/KeyMap.h"
#include "app/SDLFramework.h"
#include "tests/app/FlagSet.h"
#include "tests/app/VideoModeLeak.h"

namespace {

struct KeyRow {
    SDLKey key;  // desktop key
    int button;  // GP2X button it stands for
};

// Several keys share a button; the diagonals 1, 3, 5 and 7 come only from the keypad corners.
const KeyRow kDesktopKeys[] = {
    {SDLK_UP, 0},       {SDLK_KP8, 0},       {SDLK_LEFT, 2},     {SDLK_KP4, 2},
    {SDLK_DOWN, 4},     {SDLK_KP2, 4},       {SDLK_RIGHT, 6},    {SDLK_KP6, 6},
    {SDLK_KP7, 1},      {SDLK_KP1, 3},       {SDLK_KP3, 5},      {SDLK_KP9, 7},
    {SDLK_ESCAPE, 8},   {SDLK_TAB, 9},       {SDLK_PAGEUP, 10},  {SDLK_l, 10},
    {SDLK_PAGEDOWN, 11}, {SDLK_r, 11},       {SDLK_a, 12},       {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13}, {SDLK_SPACE, 13},   {SDLK_b, 13},       {SDLK_x, 14},
    {SDLK_y, 15},       {SDLK_PLUS, 16},     {SDLK_EQUALS, 16},  {SDLK_KP_PLUS, 16},
    {SDLK_MINUS, 17},   {SDLK_KP_MINUS, 17},
};

// An ASSERT failing here leaves only this helper, not the test that calls it.
void PushKey(uint8_t type, SDLKey key) {
    SDL_Event event = {};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

// A key goes through the button rules: its press and release write exactly what
// the press and release of its button write.
TEST(KeyMapTest, KeysActAsTheirButtons) {
    SDLFramework frame;
    frame.desktopInput = true;
    for (const KeyRow& row : kDesktopKeys) {
        SCOPED_TRACE(SDL_GetKeyName(row.key));
        // Starting from all flags clear and from all set shows both what a key sets and what it
        // clears.
        for (uint16_t before : {uint16_t(0), uint16_t(flags::kAllFlags)}) {
            WriteFlags(frame, before);
            frame.ButtonDown(row.button);
            // The button's own effect from the same starting flags is the result the key must
            // match.
            uint16_t pressed = ReadFlags(frame);
            WriteFlags(frame, before);
            PushKey(SDL_KEYDOWN, row.key);
            frame.PollButtons();
            EXPECT_EQ(ReadFlags(frame), pressed);

            WriteFlags(frame, before);
            frame.ButtonUp(row.button);
            uint16_t released = ReadFlags(frame);
            WriteFlags(frame, before);
            PushKey(SDL_KEYUP, row.key);
            frame.PollButtons();
            EXPECT_EQ(ReadFlags(frame), released);
        }
    }
}

TEST(KeyMapTest, OtherKeysStandForNoButton) {
    for (SDLKey key : {SDLK_q, SDLK_s, SDLK_KP5, SDLK_LSHIFT, SDLK_F1, SDLK_BACKSPACE,
                       SDLK_UNKNOWN}) {
        EXPECT_EQ(KeyButton(key), kNoButton) << SDL_GetKeyName(key);
    }
}

// A held key is one press, as a held button is.
TEST(KeyMapTest, KeyRepeatStaysOff) {
    SDLFramework frame;
    // Starting at −1 makes the check fail if SDL writes nothing back.
    int delay = -1;
    int interval = -1;
    SDL_GetKeyRepeat(&delay, &interval);
    // A delay of 0 is SDL's setting for repeat off; only the framework's construction comes before
    // this check.
    EXPECT_EQ(delay, 0);
}

}  // namespace
