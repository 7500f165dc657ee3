#pragma once
#include <cstdint>

// The GP2X's controls as the button indices of SDL joystick 0, in the console's own
// numbering. The stick's diagonals are buttons of their own.
enum Gp2xButton : uint8_t {
    kStickUp = 0,
    kStickUpLeft = 1,
    kStickLeft = 2,
    kStickDownLeft = 3,
    kStickDown = 4,
    kStickDownRight = 5,
    kStickRight = 6,
    kStickUpRight = 7,
    kStart = 8,
    kSelect = 9,
    kButtonL = 10,
    kButtonR = 11,
    kButtonA = 12,
    kButtonB = 13,
    kButtonX = 14,
    kButtonY = 15,
    kVolumeUp = 16,
    kVolumeDown = 17,
    kGp2xButtonCount = 18,  // indices from here on (a click of the stick) do nothing
    kNoButton = 255,        // stands for no control, so pressing it does nothing
};
