#pragma once
#include <cstdint>
#include <vector>

// A compressed PNG file of 8-bit RGB pixels (row after row, three bytes a pixel) in
// memory, made by libpng; empty when libpng fails.
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb);
