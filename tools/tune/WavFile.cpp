#include "tools/tune/WavFile.h"

#include <cstring>

#include "library/WholeFile.h"
#include "tools/InputLimit.h"
#include "tools/tune/TuneError.h"

namespace {

constexpr uint16_t kPcmFormat = 1;
constexpr uint16_t kExtensibleFormat = 0xFFFE;  // the real format is the subformat GUID
constexpr size_t kPlainFormatBytes = 16;        // format, channels, rate, byte rate, block, bits
constexpr size_t kExtensibleFormatBytes = 40;   // the plain 16, the extension's size, 22 more
constexpr size_t kSubformatAt = 24;             // in the format chunk's body
// The PCM subformat GUID 00000001-0000-0010-8000-00AA00389B71 as the file stores it.
constexpr uint8_t kPcmSubformat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint32_t Little32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Little16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::vector<int8_t> WavFile::Read(const std::string& path) {
    std::vector<uint8_t> file;
    std::string why;
    if (!ReadWholeFile(path, kMaxInputBytes, file, why)) throw TuneError(0, "cannot read WAV file " + path + ": " + why);
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        throw TuneError(0, path + " is not a WAV file");

    uint16_t bits = 0;
    bool formatSeen = false;
    // Chunks are padded to an even size.
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint8_t* chunk = file.data() + at;
        uint32_t size = Little32(chunk + 4);
        size_t body = at + 8;
        size_t available = file.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            const uint16_t format = Little16(chunk + 8);
            const size_t needed = format == kExtensibleFormat ? kExtensibleFormatBytes : kPlainFormatBytes;
            if (size < needed || available < needed) throw TuneError(0, path + ": format chunk too short");
            const bool pcm = format == kPcmFormat ||
                             (format == kExtensibleFormat &&
                              std::memcmp(chunk + 8 + kSubformatAt, kPcmSubformat, sizeof kPcmSubformat) == 0);
            if (!pcm) throw TuneError(0, path + ": not PCM");
            if (Little16(chunk + 10) != 1) throw TuneError(0, path + ": not mono");
            bits = Little16(chunk + 22);
            if (bits != 8 && bits != 16) throw TuneError(0, path + ": only 8- or 16-bit samples are read");
            formatSeen = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!formatSeen) throw TuneError(0, path + ": data before the format chunk");
            // Most likely a copy cut short: a sample made of what is there would
            // end early without a word.
            if (size > available) {
                throw TuneError(0, path + ": the data chunk claims " + std::to_string(size) + " bytes, but only " +
                                       std::to_string(available) + " follow (is the file cut short?)");
            }
            const size_t count = size;
            std::vector<int8_t> samples;
            if (bits == 8) {
                for (size_t i = 0; i < count; ++i) samples.push_back(int8_t(file[body + i] - 128));
            } else {
                // The high byte of a little-endian 16-bit sample is its signed 8-bit value.
                for (size_t i = 1; i < count; i += 2) samples.push_back(int8_t(file[body + i]));
            }
            return samples;
        }
        if (size >= available) break;
        at = body + size + (size & 1);
    }
    throw TuneError(0, path + ": no data chunk");
}
