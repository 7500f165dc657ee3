#pragma once
#include <SDL.h>

#include "app/Gp2xButtons.h"

// A desktop has no GP2X joystick: its keys stand for the console's buttons and go
// through the same press and release rules. Returns the GP2X button `key` stands
// for, or kNoButton, which the button rules ignore.
Gp2xButton KeyButton(SDLKey key);
