#pragma once
#include <cstdint>

// The scroller's font: 60 cells of 32×32 RGB565 pixels, 10 per row from the top
// left, cell i showing character i of ScrollCharset; lines 192..199 belong to no
// cell. Black is the background. Generated from ScrollFontImage.txt by pixelart.py.
constexpr int kScrollFontWidth = 320;   // pixels per line
constexpr int kScrollFontHeight = 200;  // lines
constexpr int kScrollGlyphSize = 32;    // width and height of one cell, pixels

extern const uint16_t ScrollFontImage[kScrollFontWidth * kScrollFontHeight];
