#pragma once
#include <cstdint>

// The 8×8 font: a strip of 71 cells of 8×8 RGB565 pixels, cell k holding the glyph
// of character code 32 + k (space to Z, then 12 block tiles for the codes 91..102).
// Black is the background. Generated from Font8x8Image.txt by pixelart.py.
constexpr int kFont8x8Width = 568;   // pixels per line
constexpr int kFont8x8Height = 8;    // lines
constexpr int kFont8x8FirstCode = 32;  // character code of cell 0
constexpr int kFont8x8LastCode = 102;  // character code of the last cell

extern const uint16_t Font8x8Image[kFont8x8Width * kFont8x8Height];
