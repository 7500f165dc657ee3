#pragma once
#include <array>
#include <cstdint>

// The 44-byte header of a RIFF WAV file of 16-bit stereo PCM at `rate` frames per
// second (the mixer's own 22050 unless told otherwise), whose data that follows
// are `dataBytes` long.
std::array<uint8_t, 44> WavHeader(uint32_t dataBytes, uint32_t rate = 22050);
