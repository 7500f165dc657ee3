#pragma once
#include <SDL.h>
#include <cstdint>

#include "app/Gp2xButtons.h"

// A desktop gamepad in the common Linux layout stands for the console's buttons:
// the face buttons south, east, west and north are B, A, Y and X (so the south
// button plays), the shoulders L and R, Back is Select and Start is Start; the
// d-pad and the left stick are the stick.

// The GP2X button pad button `index` stands for, or kNoButton (Guide among them).
Gp2xButton PadButton(uint8_t index);

// Stick directions as bits, for the d-pad and the left stick.
enum StickBits : uint8_t {
    kHeldUp = 1,
    kHeldDown = 2,
    kHeldLeft = 4,
    kHeldRight = 8,
};

// The directions a d-pad position holds.
uint8_t HatDirections(Uint8 hat);
// The directions the left stick's axis `axis` (0 across, 1 along) holds at
// `value`: a direction counts once the stick is pushed half-way. Other axes hold
// none.
uint8_t AxisDirections(uint8_t axis, int16_t value);
// The GP2X stick button of one direction bit.
Gp2xButton DirectionButton(uint8_t bit);
