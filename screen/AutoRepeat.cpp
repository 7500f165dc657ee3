#include "screen/AutoRepeat.h"

namespace {
constexpr int32_t kFirstRepeatFrames = 40;  // the press steps at once, the first repeat 39 frames later
constexpr int32_t kRepeatFrames = 15;       // then one step every 15 frames
}  // namespace

int32_t AutoRepeat::Step(bool back, bool forward) {
    int32_t step = 0;
    if (back && direction == 0) {
        step = -1;
        countdown = kFirstRepeatFrames;
        direction = -1;
    }
    if (forward && direction == 0) {
        step += 1;
        countdown = kFirstRepeatFrames;
        direction = 1;
    }
    if (!back && !forward) direction = 0;
    countdown -= 1;
    if (countdown <= 0) {
        countdown = kRepeatFrames;
        step += direction;
    }
    return step;
}
