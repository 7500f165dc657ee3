#include "app/PadMap.h"

namespace {

// Button indices of the Linux gamepad driver's common order.
const Gp2xButton kPadButtons[] = {
    kButtonB,       // 0 south
    kButtonA,       // 1 east
    kButtonY,       // 2 west
    kButtonX,       // 3 north
    kButtonL,       // 4 left shoulder
    kButtonR,       // 5 right shoulder
    kSelect,        // 6 back
    kStart,         // 7 start
    kNoButton,      // 8 guide: a desktop's own, so it does nothing here
};

constexpr int16_t kDeadZone = 16384;  // half-way: a resting or worn stick moves nothing

}  // namespace

Gp2xButton PadButton(uint8_t index) {
    return index < sizeof kPadButtons / sizeof kPadButtons[0] ? kPadButtons[index] : kNoButton;
}

uint8_t HatDirections(Uint8 hat) {
    uint8_t held = 0;
    if (hat & SDL_HAT_UP) held |= kHeldUp;
    if (hat & SDL_HAT_DOWN) held |= kHeldDown;
    if (hat & SDL_HAT_LEFT) held |= kHeldLeft;
    if (hat & SDL_HAT_RIGHT) held |= kHeldRight;
    return held;
}

uint8_t AxisDirections(uint8_t axis, int16_t value) {
    const bool low = value <= -kDeadZone, high = value >= kDeadZone;
    if (axis == 0) return low ? kHeldLeft : high ? kHeldRight : 0;
    if (axis == 1) return low ? kHeldUp : high ? kHeldDown : 0;
    return 0;
}

Gp2xButton DirectionButton(uint8_t bit) {
    switch (bit) {
    case kHeldUp: return kStickUp;
    case kHeldDown: return kStickDown;
    case kHeldLeft: return kStickLeft;
    case kHeldRight: return kStickRight;
    default: return kNoButton;
    }
}
