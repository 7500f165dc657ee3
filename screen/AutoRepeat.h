#pragma once
#include <cstdint>

// A pair of held controls that step one way or the other: the press steps at once,
// and held, the first repeat comes 39 frames later and then one every 15 frames,
// as the console's stick moves through its menu. The direction of the first press
// sticks until neither is held, so `back` wins a tie and a second direction
// pressed meanwhile is ignored.
class AutoRepeat {
public:
    // The step of this frame, with `back` and `forward` held: −1, 0 or +1. Called
    // once every frame; the countdown runs in every frame, and with no direction
    // it only reloads.
    int32_t Step(bool back, bool forward);

    int32_t direction = 0;  // −1 back, 0 none, +1 forward
    int32_t countdown = 0;  // frames until the next repeat, ≤ 40
};
