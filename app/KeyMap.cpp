#include "app/KeyMap.h"

namespace {

struct KeyBinding {
    SDLKey key;         // SDL 1.2 key symbol
    Gp2xButton button;  // GP2X button index, 0..17
};

// Arrows and the keypad's digits are the stick; `+` and `-` are the volume keys on
// either side of the keyboard, with `=` for `+` without Shift.
const KeyBinding kKeyBindings[] = {
    {SDLK_UP, kStickUp},          {SDLK_KP8, kStickUp},
    {SDLK_LEFT, kStickLeft},      {SDLK_KP4, kStickLeft},
    {SDLK_DOWN, kStickDown},      {SDLK_KP2, kStickDown},
    {SDLK_RIGHT, kStickRight},    {SDLK_KP6, kStickRight},
    {SDLK_KP7, kStickUpLeft},     {SDLK_KP1, kStickDownLeft},
    {SDLK_KP3, kStickDownRight},  {SDLK_KP9, kStickUpRight},
    {SDLK_ESCAPE, kStart},
    {SDLK_TAB, kSelect},
    {SDLK_PAGEUP, kButtonL},      {SDLK_l, kButtonL},
    {SDLK_PAGEDOWN, kButtonR},    {SDLK_r, kButtonR},
    {SDLK_a, kButtonA},           {SDLK_p, kButtonA},
    {SDLK_RETURN, kButtonB},      {SDLK_KP_ENTER, kButtonB},
    {SDLK_SPACE, kButtonB},       {SDLK_b, kButtonB},
    {SDLK_x, kButtonX},
    {SDLK_y, kButtonY},
    {SDLK_PLUS, kVolumeUp},       {SDLK_EQUALS, kVolumeUp},   {SDLK_KP_PLUS, kVolumeUp},
    {SDLK_MINUS, kVolumeDown},    {SDLK_KP_MINUS, kVolumeDown},
};

}  // namespace

Gp2xButton KeyButton(SDLKey key) {
    for (const KeyBinding& binding : kKeyBindings) {
        if (binding.key == key) return binding.button;
    }
    return kNoButton;
}
