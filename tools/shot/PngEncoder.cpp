#include "tools/shot/PngEncoder.h"

#include <array>
#include <cstddef>

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kFilterNone = 0;              // the filter byte in front of each row
constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
constexpr size_t kMaxStoredBlock = 65535;       // bytes of one stored deflate block
constexpr uint32_t kAdlerModulus = 65521;

// The CRC-32 of the PNG chunks (polynomial 0xEDB88320, reflected).
const std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

uint32_t Crc32(const uint8_t* bytes, size_t count) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const std::vector<uint8_t>& bytes) {
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % kAdlerModulus;
        b = (b + a) % kAdlerModulus;
    }
    return (b << 16) | a;
}

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutLittleEndian16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Length, type, data and the CRC over type and data.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutBigEndian32(out, static_cast<uint32_t>(data.size()));
    const size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian32(out, Crc32(out.data() + typeStart, out.size() - typeStart));
}

// A zlib stream holding `raw` in stored blocks.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out(kZlibHeader, kZlibHeader + sizeof kZlibHeader);
    size_t done = 0;
    do {
        const size_t length = raw.size() - done < kMaxStoredBlock ? raw.size() - done : kMaxStoredBlock;
        const bool last = done + length == raw.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00: stored
        PutLittleEndian16(out, static_cast<uint16_t>(length));
        PutLittleEndian16(out, static_cast<uint16_t>(~length));
        out.insert(out.end(), raw.begin() + done, raw.begin() + done + length);
        done += length;
    } while (done < raw.size());
    PutBigEndian32(out, Adler32(raw));
    return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> header;
    PutBigEndian32(header, width);
    PutBigEndian32(header, height);
    header.insert(header.end(), {kBitDepth, kColourTypeRgb, 0, 0, 0});  // deflate, adaptive filters, no interlace

    const size_t rowBytes = size_t(width) * 3;
    std::vector<uint8_t> filtered;
    filtered.reserve((rowBytes + 1) * height);
    for (uint32_t y = 0; y < height; ++y) {
        filtered.push_back(kFilterNone);
        filtered.insert(filtered.end(), rgb.begin() + y * rowBytes, rgb.begin() + (y + 1) * rowBytes);
    }

    std::vector<uint8_t> png(kSignature, kSignature + sizeof kSignature);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(filtered));
    PutChunk(png, "IEND", {});
    return png;
}
