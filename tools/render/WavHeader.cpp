/*
 * Fills the 44-byte header of a 16-bit stereo PCM WAV file: the RIFF chunk head, the fmt chunk and
 * the data chunk head, with every number little-endian.
 */
#include "tools/render/WavHeader.h"

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint16_t kFrameBytes = kChannels * kBitsPerSample / 8;
constexpr uint32_t kFmtBytes = 16;
constexpr uint32_t kHeaderBytesAfterSize = 36;  // "WAVE", the fmt chunk, the data chunk head

void PutTag(uint8_t* at, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(tag[i]);
}

void Put16(uint8_t* at, uint16_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
    Put16(at, uint16_t(value));
    Put16(at + 2, uint16_t(value >> 16));
}

}  // namespace

std::array<uint8_t, 44> WavHeader(uint32_t dataBytes, uint32_t rate) {
    std::array<uint8_t, 44> h{};
    PutTag(&h[0], "RIFF");
    // The RIFF size counts every byte after this field: 36 header bytes plus the data. For
    // example, 1764 data bytes give 1800, in a file of 1808 bytes.
    Put32(&h[4], kHeaderBytesAfterSize + dataBytes);
    PutTag(&h[8], "WAVE");
    PutTag(&h[12], "fmt ");
    Put32(&h[16], kFmtBytes);
    Put16(&h[20], kPcm);
    Put16(&h[22], kChannels);
    Put32(&h[24], rate);
    // This is the byte rate: at 22050 frames a second and 4 bytes a frame it is 88200.
    Put32(&h[28], rate * kFrameBytes);
    Put16(&h[32], kFrameBytes);
    Put16(&h[34], kBitsPerSample);
    PutTag(&h[36], "data");
    Put32(&h[40], dataBytes);
    return h;
}
