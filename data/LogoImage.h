#pragma once
#include <cstdint>

// The title logo, 272 × 56 RGB565 pixels row after row: QUADWAVE in chrome letters
// with a dark outline on black, which is the transparent colour. Its non-black
// pixels lie in columns 5 … 266 and rows 1 … 53. Generated from the sheet
// data/LogoImage.txt by data/pixelart.py.
extern const uint16_t LogoImage[272 * 56];
