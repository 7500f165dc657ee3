#pragma once
#include <cstdint>

// RGB565 colour of each line of the menu's highlight bar, top to bottom: dark red
// rising to pure red in the middle and falling again.
constexpr int kMenuBarLines = 7;
extern const uint16_t MenuBarColours[kMenuBarLines];
