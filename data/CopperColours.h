#pragma once
#include <cstdint>

// Seven ramps of eight RGB565 colours, one per copper bar: entry 8·bar + row is the
// colour of that row of the bar. Each ramp rises in four steps to the full colour
// and falls back, so a bar looks like a lit cylinder.
constexpr int kCopperBarCount = 7;
constexpr int kCopperBarHeight = 8;
extern const uint16_t CopperColours[kCopperBarCount * kCopperBarHeight];
