#pragma once
#include <cstdint>
#include <vector>

// A PNG file of 8-bit RGB pixels (row after row, three bytes a pixel) in memory.
// The image data is stored in uncompressed deflate blocks: the picture is small,
// and the encoder needs no compression library.
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb);
