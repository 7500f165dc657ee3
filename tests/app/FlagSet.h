#pragma once
#include <cstdint>

#include "app/SDLFramework.h"

// The 14 button flags of a framework as one bit set, so that a test can compare all
// of them at once and name exactly the flags it expects.
namespace flags {
enum FlagBit : uint16_t {
    kQuit = 1 << 0,
    kUp = 1 << 1,
    kDown = 1 << 2,
    kLeft = 1 << 3,
    kRight = 1 << 4,
    kA = 1 << 5,
    kB = 1 << 6,
    kL = 1 << 7,
    kR = 1 << 8,
    kY = 1 << 9,
    kX = 1 << 10,
    kVolUp = 1 << 11,
    kVolDown = 1 << 12,
    kSelect = 1 << 13,
    kAllFlags = (1 << 14) - 1,
};
}  // namespace flags

inline bool SDLFramework::*const kFlagFields[14] = {
    &SDLFramework::quit,    &SDLFramework::up,       &SDLFramework::down,
    &SDLFramework::left,    &SDLFramework::right,    &SDLFramework::buttonA,
    &SDLFramework::buttonB, &SDLFramework::buttonL,  &SDLFramework::buttonR,
    &SDLFramework::buttonY, &SDLFramework::buttonX,  &SDLFramework::volumeUp,
    &SDLFramework::volumeDown, &SDLFramework::buttonSelect,
};

inline uint16_t ReadFlags(const SDLFramework& frame) {
    uint16_t set = 0;
    for (int i = 0; i < 14; ++i) {
        if (frame.*kFlagFields[i]) set |= 1 << i;
    }
    return set;
}

inline void WriteFlags(SDLFramework& frame, uint16_t set) {
    for (int i = 0; i < 14; ++i) frame.*kFlagFields[i] = (set >> i) & 1;
}
